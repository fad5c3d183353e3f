#pragma once
// Rules collected from the style blocks of clipboard HTML, shared by the table and spacing rewrites.

#include <QHash>
#include <QString>

#include <functional>

#include "paste/html_tables.h"

namespace shellview::detail {

struct StyleRuleReader {
    std::function<CssDecls(const QString &body)> decls;  // the declarations kept of a rule body
    std::function<bool(const QString &selector)> accept; // a trimmed, lower-cased selector
    bool drop_css_comments = false;
};

// Selector -> declarations, merged over every rule of every style block in document order. HTML
// comment markers inside the blocks are ignored; a rule without kept declarations adds nothing.
QHash<QString, CssDecls> collect_style_rules(const QString &html, const StyleRuleReader &reader);

} // namespace shellview::detail
