/*
 * Gives a sign-in window the user's theme, its style sheet and a placeholder colour suited to that
 * theme.
 */
#include "window_style.h"

#include "logging.h"

#include <commonwidgets/placeholder_colour.h>
#include <resources/resource_root.h>
#include <resources/user_theme.h>

#include <QColor>
#include <QFile>
#include <QWidget>

namespace gatehouse {

void apply_window_style(QWidget *window)
{
    const resources::Theme theme = resources::user_theme();
    window->setProperty("theme", resources::theme_name(theme));
    QFile file(resources::resource_path(QStringLiteral("styles/qss/global.qss")));
    // The theme property is already set, so it stays in place even when there is no style sheet.
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lc_gatehouse) << "no style sheet:" << file.fileName() << file.errorString();
        return;
    }
    // The sheet is set on this window alone, so other windows of the program keep their own look.
    window->setStyleSheet(QString::fromUtf8(file.readAll()));
    // The placeholders are the fields' only labels: a style sheet would leave them too faint.
    commonwidgets::set_placeholder_colour(
        window, theme == resources::Theme::Dark ? commonwidgets::DARK_PLACEHOLDER_COLOUR : QColor(0x6B, 0x6B, 0x7E));
}

} // namespace gatehouse
