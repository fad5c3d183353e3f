#pragma once
// The user's settings file, settings.json in the per-user folder ("theme", "language").

#include <QJsonObject>

#include "resources/resources_export.h"

namespace resources {

// The settings object as stored now: the file is read again on every call, so a change made by
// another window shows at once. A missing or unreadable file, or one that does not hold a JSON
// object, gives an empty object.
RESOURCES_EXPORT QJsonObject load_settings();

} // namespace resources
