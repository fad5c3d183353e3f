/*
 * Sets dynamic properties that style sheets select on, then re-polishes, so a property selector
 * takes effect at once.
 */
#include "commonwidgets/style_hooks.h"

#include <QStyle>
#include <QWidget>

namespace commonwidgets {
namespace {

void repolish(QWidget *widget)
{
    // Unpolishing before polishing makes the style read the property selectors again.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

void set_style_hook(QWidget *widget, const char *property, const QVariant &value)
{
    widget->setProperty(property, value);
    repolish(widget);
}

void repolish_tree(QWidget *widget)
{
    repolish(widget);
    for (QWidget *child : widget->findChildren<QWidget *>())
        repolish(child);
}

} // namespace commonwidgets
