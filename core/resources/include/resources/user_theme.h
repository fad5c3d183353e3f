#pragma once
// The light or dark theme the user chose: "theme" in the user's settings, read by one rule for
// every window.

#include "resources/resources_export.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace resources {

enum class Theme { Light, Dark };

// The theme that settings choose: Dark for exactly "dark" (the value the program writes), Light
// for any other value; none when they name no theme at all (no "theme" key, which is also what a
// missing or unusable settings file gives).
RESOURCES_EXPORT std::optional<Theme> chosen_theme(const QJsonObject &settings);

// The user's theme now, read afresh from the settings file; Light while none is chosen.
RESOURCES_EXPORT Theme user_theme();

// "dark" or "light": the value kept in the settings and the style sheets' "theme" property.
RESOURCES_EXPORT QString theme_name(Theme theme);

} // namespace resources
