#pragma once
// The HTML flavour of a snippet body for the clipboard, in the forms the receiving
// programs accept: Word-marked, unmarked, and line breaks only.

#include <glyphrun/glyphrun_export.h>
#include <glyphrun/types.h>

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace glyphrun {

struct HtmlOptions {
    // Fills every character no font run covers and is written on the body; empty: none.
    QString default_font;
    // An integer or real point size for the characters no size run covers, written as given
    // (11 stays "11", 11.0 stays "11.0"); invalid, non-numeric or not finite: none.
    QVariant default_size;
    // One paragraph with <br> between the lines; list markers and rules stay literal text.
    bool line_breaks_only = false;
    QJsonArray para_runs;
    // Word's namespaces and ProgId in the head; false for new Outlook, Outlook on the web, Teams.
    bool word_html = true;
};

// The CSS declarations of one paragraph spec: margins, then the line height. A spec
// without a numeric "before" and "after" gives the empty string.
GLYPHRUN_EXPORT QString para_spacing_css(const ParaSpec &spec, bool word_html = true);

// The whole HTML document for plain with its style runs and stored run lists. Malformed
// run items are ignored; style runs are clipped to the text.
GLYPHRUN_EXPORT QString build_html_for_clipboard(const QString &plain, const QList<StyleRun> &style_runs,
                                                 const QJsonArray &font_runs = {}, const QJsonArray &size_runs = {},
                                                 const QJsonArray &link_runs = {}, const HtmlOptions &options = {});

// html with the clipboard's fragment markers around the body's content, as both the insertion
// and the editor's copy put it on the clipboard: Windows' HTML format then takes the head and its
// styles along as context instead of pasting them as content. Other systems ignore the two
// comments. HTML that holds a start marker already is returned as it is; HTML without a body is
// wrapped whole.
GLYPHRUN_EXPORT QString with_fragment_markers(const QString &html);

// The clipboard flavour that marks a snippet put there to be pasted in place of its command, so
// that the program's own fields paste it as any other program would. What it holds is no matter,
// but some clipboards drop a flavour that holds nothing.
inline constexpr char EXPANSION_FLAVOUR[] = "application/x-zub-snippets-expansion";

} // namespace glyphrun
