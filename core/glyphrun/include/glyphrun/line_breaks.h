#pragma once
// A snippet body's line breaks in the form that survives other programs' paste filters:
// blank lines become no-break-space and soft-break gaps, trailing no-break spaces go,
// and (optionally) breaks between ordinary lines become soft breaks. Runs move along.

#include <glyphrun/glyphrun_export.h>
#include <glyphrun/types.h>

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace glyphrun {

// Whether the soft-break pass turns Enter between ordinary lines into U+2028.
inline constexpr bool ENTER_AS_SOFT_BREAK = true;

// The protected body. spaced_lines, one flag per line of the text, stands in for the
// paragraph runs where only the flags are known; a list of another length is ignored.
// Run lists that no step moved come back as they were; moved ones may hold empty runs.
// Nothing when the runs must move and an item of a run list is not (integer, integer,
// value): such an item cannot be moved with the text.
GLYPHRUN_EXPORT std::optional<SnippetBody> protect_line_breaks_ex(const SnippetBody &body,
                                                                  bool enter_as_soft = true,
                                                                  const QList<bool> &spaced_lines = {});

// The same without paragraph runs: the result's para_runs is always empty.
GLYPHRUN_EXPORT std::optional<SnippetBody> protect_line_breaks(const QString &text, const QJsonArray &font_runs = {},
                                                               const QJsonArray &size_runs = {},
                                                               const QJsonArray &link_runs = {},
                                                               bool enter_as_soft = true);

// The body with only the run items that can move with its text, (integer, integer, value).
// Every reader of run lists skips the other items, so a caller whose body protection refused
// can insert this one instead and lose nothing that would have shown.
GLYPHRUN_EXPORT SnippetBody with_well_formed_runs(const SnippetBody &body);

} // namespace glyphrun
