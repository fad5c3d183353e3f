#pragma once
// Clean-ups that make Word and PowerPoint clipboard HTML fit for Qt's HTML import: commented
// style blocks, @page rules, fragment markers, gaps between blocks, Word's literal list markers,
// the size of bold and italic text inside sized spans, and comments. Pure string functions; what
// does not match is copied unchanged, and each runs in time linear in the HTML.

#include "shellview/shellview_export.h"

#include <QString>

namespace shellview {

// True when the trimmed, lower-cased family is a generic CSS family ("serif", "sans serif"...).
SHELLVIEW_TEST_EXPORT bool is_generic_css_font(const QString &family);

// The list-line prefix for the HTML inside one Word list-marker block: "N. ", "• ", the marker
// text and a space, or "" when the block holds no text.
SHELLVIEW_TEST_EXPORT QString mso_marker_text(const QString &inner_html);

// Every Word list-marker block ("<![if !supportLists]>...<![endif]>") replaced by its prefix,
// which goes inside a span that directly follows the block.
SHELLVIEW_TEST_EXPORT QString replace_mso_markers(const QString &html);

// An opening b or i tag inside a span with a point size carries that size itself. Qt's import
// applies the style rules of every ancestor to each element again, so that without its own size
// a b or i inside a sized span would take the size a rule gives the paragraph.
SHELLVIEW_TEST_EXPORT QString fix_nested_bold_italic_size(const QString &html);

// Every empty paragraph holds "&nbsp;", so that Qt's import keeps it.
SHELLVIEW_TEST_EXPORT QString keep_empty_paragraphs(const QString &html);

// Style blocks uncommented and without @page rules, fragment markers and block gaps removed,
// an empty paragraph before "</body>", list markers replaced.
SHELLVIEW_TEST_EXPORT QString fix_word_style_comments(const QString &html);

// The HTML without Word's second line break for programs that show no line after a break at the
// end of a paragraph ("<![if !supportLineBreakNewLine]><br><![endif]>"). Qt shows that line, so
// with the second break a line break at the end of a Word paragraph gave two blank lines.
SHELLVIEW_TEST_EXPORT QString without_line_break_fallbacks(const QString &html);

// The HTML without its comments and Word's conditional marks ("<![if ...]>", "<![endif]>"), run
// after the clean-ups that read them. Qt's import drops the white space after each, so the space
// after a field that Word wraps in conditional comments ("3<!--[if supportFields]>...--> of 5")
// was lost.
SHELLVIEW_TEST_EXPORT QString without_comments(const QString &html);

} // namespace shellview
