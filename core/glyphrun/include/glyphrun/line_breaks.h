#pragma once
// A snippet body's line breaks in the form that survives other programs' paste filters:
// blank lines become no-break-space and soft-break gaps, trailing no-break spaces go,
// and (optionally) breaks between ordinary lines become soft breaks. Runs move along.

#include <glyphrun/glyphrun_export.h>
#include <glyphrun/types.h>

#include <QJsonArray>
#include <QList>
#include <QString>

namespace glyphrun {

// Whether the soft-break pass turns Enter between ordinary lines into U+2028.
inline constexpr bool ENTER_AS_SOFT_BREAK = true;

// The protected body. spaced_lines, one flag per line of the text, stands in for the
// paragraph runs where only the flags are known; a list of another length is ignored.
// Run lists that no step moved come back as they were; moved ones may hold empty runs.
// Run items that are not well formed are passed through unchanged.
GLYPHRUN_EXPORT SnippetBody protect_line_breaks_ex(const SnippetBody &body, bool enter_as_soft = true,
                                                   const QList<bool> &spaced_lines = {});

// The same without paragraph runs: the result's para_runs is always empty.
GLYPHRUN_EXPORT SnippetBody protect_line_breaks(const QString &text, const QJsonArray &font_runs = {},
                                                const QJsonArray &size_runs = {},
                                                const QJsonArray &link_runs = {},
                                                bool enter_as_soft = true);

} // namespace glyphrun
