#include "window_style.h"

#include "logging.h"

#include <commonwidgets/placeholder_colour.h>
#include <resources/resource_root.h>
#include <resources/settings.h>

#include <QColor>
#include <QFile>
#include <QWidget>

namespace gatehouse {
namespace {

QString user_theme()
{
    return resources::load_settings().value(QStringLiteral("theme")).toString() == QStringLiteral("dark")
        ? QStringLiteral("dark")
        : QStringLiteral("light");
}

} // namespace

void apply_window_style(QWidget *window)
{
    const QString theme = user_theme();
    window->setProperty("theme", theme);
    QFile file(resources::resource_path(QStringLiteral("styles/qss/global.qss")));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lc_gatehouse) << "no style sheet:" << file.fileName() << file.errorString();
        return;
    }
    window->setStyleSheet(QString::fromUtf8(file.readAll()));
    // The placeholders are the fields' only labels: a style sheet would leave them too faint.
    commonwidgets::set_placeholder_colour(
        window, theme == QStringLiteral("dark") ? commonwidgets::DARK_PLACEHOLDER_COLOUR : QColor(0x6B, 0x6B, 0x7E));
}

} // namespace gatehouse
