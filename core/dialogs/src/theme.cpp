#include "theme.h"

#include <QGraphicsDropShadowEffect>
#include <QJsonObject>
#include <QWidget>

#include "logging.h"
#include "resources/settings.h"

namespace dialogs::detail {

QString current_theme()
{
    const QJsonValue theme = resources::load_settings().value(QStringLiteral("theme"));
    const QString name = theme.isString() ? theme.toString() : QStringLiteral("light");
    qCDebug(lcDialogs) << "theme" << name;
    return name;
}

int shadow_alpha(const QString &theme) { return theme == QStringLiteral("dark") ? 150 : 50; }

void apply_shadow(QWidget *widget, int alpha)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, alpha));
    widget->setGraphicsEffect(shadow);
}

} // namespace dialogs::detail
