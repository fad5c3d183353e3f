/*
 * Reads the user's theme name and logs it, maps exactly "dark" to a stronger shadow alpha, and
 * puts a drop shadow of that alpha on a widget.
 */
#include "theme.h"

#include "logging.h"
#include "resources/user_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace dialogs::detail {

QString current_theme()
{
    const QString name = resources::theme_name(resources::user_theme());
    qCDebug(lcDialogs) << "theme" << name;
    return name;
}

int shadow_alpha(const QString &theme) { return theme == QStringLiteral("dark") ? 150 : 50; }

void apply_shadow(QWidget *widget, int alpha)
{
    // The effect is parented to the widget, and setGraphicsEffect deletes any effect the widget
    // already had.
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, alpha));
    widget->setGraphicsEffect(shadow);
}

} // namespace dialogs::detail
