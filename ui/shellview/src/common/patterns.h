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
SHELLVIEW_TEST_EXPORT extern const QRegularExpression INLINE_FONT_SIZE_RE; // 1: number with "pt"

// Word paragraph spacing.
SHELLVIEW_TEST_EXPORT extern const QRegularExpression CSS_LENGTH_RE; // 1: number, 2: unit
extern const QRegularExpression STYLE_ATTR_RE;                       // 1: "value", 2: 'value'

// Border rules.
extern const QRegularExpression BORDER_BOTTOM_RE;

// Plain-text list markers.
SHELLVIEW_TEST_EXPORT extern const QRegularExpression ORPHAN_BULLET_LINE_RE;
SHELLVIEW_TEST_EXPORT extern const QRegularExpression ORPHAN_NUM_LINE_RE; // 1: the number

} // namespace shellview::detail
