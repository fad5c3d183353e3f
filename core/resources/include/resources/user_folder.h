#pragma once
// The per-user folder "ZubDesk" that holds the snippet library, the session and the user's settings.

#include "resources/resources_export.h"

#include <QString>

namespace resources {

// Windows: %LOCALAPPDATA%\ZubDesk; elsewhere $XDG_DATA_HOME/ZubDesk (by default
// ~/.local/share/ZubDesk, also when XDG_DATA_HOME is a relative path). The folder need not exist
// yet.
RESOURCES_EXPORT QString user_folder();

// The absolute path of a file in the per-user folder; neither need exist.
RESOURCES_EXPORT QString user_file(const QString &name);

// Creates the per-user folder when it is missing; false when it cannot be made.
RESOURCES_EXPORT bool ensure_user_folder();

} // namespace resources
