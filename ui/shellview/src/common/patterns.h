#pragma once
// The editor module's named regular expressions. \s, \d, \w and \b follow Unicode in all of them;
// "^" and "$" anchor at the ends of the searched text. How each is applied (searched, matched at
// the start, replaced) is up to its user.

#include <QRegularExpression>

#include "shellview/shellview_export.h"

namespace shellview::detail {

// Links and Word HTML.
SHELLVIEW_EXPORT extern const QRegularExpression URL_RE;        // http(s)://... or www.a.b[/...]
SHELLVIEW_EXPORT extern const QRegularExpression WORD_HTML_RE;  // HTML written by Word

// Clipboard HTML clean-up.
SHELLVIEW_EXPORT extern const QRegularExpression CF_FRAGMENT_MARKER_RE;
SHELLVIEW_EXPORT extern const QRegularExpression CSS_PAGE_RULE_RE;
SHELLVIEW_EXPORT extern const QRegularExpression BLOCK_GAP_RE;          // 1: block end tag
SHELLVIEW_EXPORT extern const QRegularExpression MSO_LIST_MARKER_RE;    // 1: marker text
SHELLVIEW_EXPORT extern const QRegularExpression MSO_FOLLOWING_SPAN_RE;
SHELLVIEW_EXPORT extern const QRegularExpression ANY_TAG_RE;
SHELLVIEW_EXPORT extern const QRegularExpression EMPTY_P_RE;            // 1: start tag, 2: end tag
SHELLVIEW_EXPORT extern const QRegularExpression SPAN_B_I_TAG_RE;       // 1: "/", 2: name, 3: attrs
SHELLVIEW_EXPORT extern const QRegularExpression INLINE_FONT_SIZE_RE;   // 1: number with "pt"

// Word paragraph spacing.
SHELLVIEW_EXPORT extern const QRegularExpression PARA_TAG_RE;     // 1: tag name, 2: attrs
SHELLVIEW_EXPORT extern const QRegularExpression RULE_DIV_RE;     // 1: div attrs, 2: gap, 3: hr attrs
SHELLVIEW_EXPORT extern const QRegularExpression CSS_LENGTH_RE;   // 1: number, 2: unit
SHELLVIEW_EXPORT extern const QRegularExpression CSS_COMMENT_RE;
SHELLVIEW_EXPORT extern const QRegularExpression STYLE_ATTR_RE;   // 1: "value", 2: 'value'

// Style sheets, tables and border rules.
SHELLVIEW_EXPORT extern const QRegularExpression STYLE_BLOCK_RE;  // 1: style text
SHELLVIEW_EXPORT extern const QRegularExpression CSS_RULE_RE;     // 1: selector, 2: body
SHELLVIEW_EXPORT extern const QRegularExpression HTML_TABLE_RE;   // 1: inner HTML
SHELLVIEW_EXPORT extern const QRegularExpression HTML_TR_RE;      // 1: inner HTML
SHELLVIEW_EXPORT extern const QRegularExpression HTML_CELL_RE;    // 1: attrs, 2: inner HTML
SHELLVIEW_EXPORT extern const QRegularExpression WORD_BORDER_DIV_RE;  // 1: start tag, 2: content
SHELLVIEW_EXPORT extern const QRegularExpression BORDER_BOTTOM_RE;

// Plain-text list markers.
SHELLVIEW_EXPORT extern const QRegularExpression ORPHAN_BULLET_LINE_RE;
SHELLVIEW_EXPORT extern const QRegularExpression ORPHAN_NUM_LINE_RE;  // 1: the number

} // namespace shellview::detail
