#pragma once
// The application's look in a light and a dark theme: the style sheet of the main window, the AI
// panel and the themed dialogs, and the theme's colours by token name.

#include "resources/resources_export.h"

#include <QHash>
#include <QString>

namespace resources {

// The theme's colours ("#RRGGBB" by token name) from styles/qss/palette-light.json or
// styles/qss/palette-dark.json. Empty, with a warning in the "zub.resources" logging category,
// when the file is missing, unreadable or not an object of texts.
RESOURCES_EXPORT QHash<QString, QString> theme_colours(bool dark);

// styles/qss/app.qss followed by styles/qss/dialogs.qss, every token (an at sign and a name)
// replaced by the theme's colour of that name. Empty, with a warning, when a file cannot be read
// or a token has no colour.
RESOURCES_EXPORT QString app_style_sheet(bool dark);

} // namespace resources
