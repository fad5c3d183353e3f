/*
 * Theme-dependent colours for the form: any theme name other than "dark" gets the light values.
 */
#include "palettes.h"

#include <commonwidgets/placeholder_colour.h>

namespace profile::detail {

QColor placeholder_colour(const QString &theme)
{
    return theme == QStringLiteral("dark") ? commonwidgets::DARK_PLACEHOLDER_COLOUR : QColor(0x62, 0x62, 0x75);
}

QString small_notice_style(const QString &theme, const QString &extra)
{
    const QString red = theme == QStringLiteral("dark") ? QStringLiteral("#FF8A80") : QStringLiteral("#C62828");
    QString style = QStringLiteral("font-size: 11px; color: %1; background: transparent;").arg(red);
    // The extra declarations go after a space, so a later declaration such as margin-top can add
    // to or override the base style.
    if (!extra.isEmpty())
        style += QLatin1Char(' ') + extra;
    return style;
}

} // namespace profile::detail
