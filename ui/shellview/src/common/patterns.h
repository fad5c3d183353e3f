#pragma once
// The editor module's named regular expressions. \s, \d, \w and \b follow Unicode in all of them;
// "^" and "$" anchor at the ends of the searched text. How each is applied (searched, matched at
// the start, replaced) is up to its user.

#include "shellview/shellview_export.h"

#include <QRegularExpression>

namespace shellview::detail {

// Links and Word HTML.
SHELLVIEW_TEST_EXPORT extern const QRegularExpression URL_RE;       // http(s)://... or www.a.b[/...]
SHELLVIEW_TEST_EXPORT extern const QRegularExpression WORD_HTML_RE; // HTML written by Word

// Clipboard HTML clean-up.
extern const QRegularExpression CF_FRAGMENT_MARKER_RE;
extern const QRegularExpression CSS_PAGE_RULE_RE;
extern const QRegularExpression BLOCK_GAP_RE;       // 1: block end tag
extern const QRegularExpression MSO_LIST_MARKER_RE; // 1: marker text
extern const QRegularExpression MSO_FOLLOWING_SPAN_RE;
extern const QRegularExpression ANY_TAG_RE;
extern const QRegularExpression EMPTY_P_RE;                                // 1: start tag, 2: end tag
extern const QRegularExpression SPAN_B_I_TAG_RE;                           // 1: "/", 2: name, 3: attrs
SHELLVIEW_TEST_EXPORT extern const QRegularExpression INLINE_FONT_SIZE_RE; // 1: number with "pt"

// Word paragraph spacing.
extern const QRegularExpression PARA_TAG_RE;                         // 1: tag name, 2: attrs
extern const QRegularExpression RULE_DIV_RE;                         // 1: div attrs, 2: gap, 3: hr attrs
SHELLVIEW_TEST_EXPORT extern const QRegularExpression CSS_LENGTH_RE; // 1: number, 2: unit
extern const QRegularExpression CSS_COMMENT_RE;
extern const QRegularExpression STYLE_ATTR_RE; // 1: "value", 2: 'value'

// Style sheets, tables and border rules.
extern const QRegularExpression STYLE_BLOCK_RE;     // 1: style text
extern const QRegularExpression CSS_RULE_RE;        // 1: selector, 2: body
extern const QRegularExpression HTML_TABLE_RE;      // 1: inner HTML
extern const QRegularExpression HTML_TR_RE;         // 1: inner HTML
extern const QRegularExpression HTML_CELL_RE;       // 1: attrs, 2: inner HTML
extern const QRegularExpression WORD_BORDER_DIV_RE; // 1: start tag, 2: content
extern const QRegularExpression BORDER_BOTTOM_RE;

// Plain-text list markers.
SHELLVIEW_TEST_EXPORT extern const QRegularExpression ORPHAN_BULLET_LINE_RE;
SHELLVIEW_TEST_EXPORT extern const QRegularExpression ORPHAN_NUM_LINE_RE; // 1: the number

} // namespace shellview::detail
