#pragma once
// Rewrites of clipboard HTML before Qt's import: tables become one paragraph per row with the
// cells' text formatting kept on a span, and Word's paragraph-border divs become "<hr>".

#include "shellview/shellview_export.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace shellview {

// CSS property -> value, in the order properties were first set; setting again keeps the place.
class SHELLVIEW_TEST_EXPORT CssDecls {
public:
    void set(const QString &prop, const QString &value);
    void merge(const CssDecls &other);
    bool isEmpty() const { return items_.isEmpty(); }
    QString value(const QString &prop) const; // "" when absent
    bool contains(const QString &prop) const;
    const QList<QPair<QString, QString>> &items() const { return items_; }
    friend bool operator==(const CssDecls &, const CssDecls &) = default;

private:
    QList<QPair<QString, QString>> items_;
};

// The cell text declarations (font-family, font-size, font-weight, font-style, text-decoration).
SHELLVIEW_TEST_EXPORT CssDecls css_decls(const QString &css);

// The value of attribute name in a tag's attribute text (double-, single- or unquoted), "" when
// absent. The name is a plain attribute name, matched without regard to case.
SHELLVIEW_TEST_EXPORT QString html_attr(QStringView attrs, const QString &name);

// Cell rules from every style block: "td" and ".class" selectors (class lower-cased).
QHash<QString, CssDecls> cell_css_rules(const QString &html);

// Word's bottom-border paragraph divs turned into horizontal rules.
SHELLVIEW_TEST_EXPORT QString word_border_divs_to_hr(const QString &html);

// Every table turned into one "<p>" per row, its non-empty cells joined by " | " and the
// paragraphs inside a cell made inline. A table that holds tables is a layout: its cells become
// "<div>" blocks with their formatting, and the tables inside are flattened as above.
SHELLVIEW_TEST_EXPORT QString flatten_html_tables(const QString &html);

} // namespace shellview
