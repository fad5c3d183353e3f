#pragma once
// Word paragraph spacing carried through Qt's HTML import. Before the import every paragraph
// start tag gets its effective spacing in a form the import keeps exactly:
//
//   written on the start tag                 block format after import    read back
//   margin-top:T px                          topMargin T                  before T/100 (auto >= 500000)
//   margin-bottom:B px                       bottomMargin B               after B/100 (auto >= 500000)
//   line-height:N%                           proportional, N              line N
//   line-height:L px;text-indent:X px        fixed/minimum, L, indent X   line_pt L/100, exact X > 0.5
//   (no rewritten tag)                       single height                no spec
//
// T, B and L are hundredths of a point; an automatic margin is written as 1000000 px.

#include "common/html_scan.h"
#include "paste/html_tables.h"
#include "shellview/shellview_export.h"

#include <QJsonObject>
#include <QString>
#include <QTextBlockFormat>

#include <optional>

namespace shellview {

// A CSS length in points (never negative), or none when it cannot be read.
SHELLVIEW_TEST_EXPORT std::optional<double> css_length_pt(const QString &value);

// The spacing declarations of a CSS text: margin-top, margin-bottom (also from "margin"),
// line-height, mso-line-height-rule, mso-margin-top-alt, mso-margin-bottom-alt.
CssDecls spacing_decls(const QString &css);

// The tags whose start tag word_spacing_for_qt writes the spacing on: p, li, hr and h1-h6.
detail::TagScanner::NameTest spaced_tag_names();

// The HTML with each rule div's spacing moved onto its hr, every p, li, hr and h1-h6 start tag
// carrying its encoded spacing (its style attribute without Office's own declarations, read for
// the spacing and of no use to the import) and every ul and ol start tag zero margins.
SHELLVIEW_TEST_EXPORT QString word_spacing_for_qt(const QString &html);

// The ParaSpec encoded in an imported block's format, or none.
SHELLVIEW_TEST_EXPORT std::optional<QJsonObject> measured_para_spec(const QTextBlockFormat &fmt);

} // namespace shellview
