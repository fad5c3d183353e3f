#pragma once
// Style rules cut down to what Qt's import of pasted HTML can still use: Qt applies every
// declaration of a matching rule to every element it matches, however little the result is read.

#include "shellview/shellview_export.h"

#include <QString>

namespace shellview {

// The HTML with every style block's rules stripped of Office's own declarations (mso-*, page),
// which Qt does not know, and, when the paragraph spacing has been written on each paragraph tag
// (spacing_inline), of the margins and line heights that rules give those tags: the tags' own
// spacing overrides them. A selector list that names paragraph tags beside other elements is
// split so that the others keep their spacing; a rule left without declarations goes.
SHELLVIEW_TEST_EXPORT QString without_unused_style_declarations(const QString &html, bool spacing_inline);

// The declarations of a style attribute without Office's own (mso-*, page), which Qt's import
// reads only to throw away; unchanged when a quote is left open, where Qt's reading may differ.
QString without_office_declarations(const QString &css);

} // namespace shellview
