/*
 * Turns the settings' "theme" member into a Theme; when no member is present, nothing counts as
 * chosen, and user_theme() then falls back to light.
 */
#include "resources/user_theme.h"

#include "resources/settings.h"

namespace resources {

std::optional<Theme> chosen_theme(const QJsonObject &settings)
{
    const auto theme = settings.constFind(QStringLiteral("theme"));
    if (theme == settings.constEnd())
        return std::nullopt;
    // Only a value equal to the text "dark" picks dark; any other value, including a number or
    // null, picks light.
    return *theme == QJsonValue(theme_name(Theme::Dark)) ? Theme::Dark : Theme::Light;
}

Theme user_theme()
{
    return chosen_theme(load_user_settings()).value_or(Theme::Light);
}

QString theme_name(Theme theme)
{
    return theme == Theme::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

} // namespace resources
