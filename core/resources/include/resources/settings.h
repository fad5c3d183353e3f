#pragma once
// The user's settings file, settings.json in the per-user folder ("theme", "language").

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "resources/resources_export.h"

namespace resources {

// The settings object as stored now: the file is read again on every call, so a change made by
// another window shows at once. A missing or unreadable file, or one that does not hold a JSON
// object, gives an empty object.
RESOURCES_EXPORT QJsonObject load_settings();

// Sets one key of the settings file and keeps every other key, writing the file whole or not at
// all (the per-user folder is made when missing). A file that exists but does not hold a JSON
// object is the user's and is left as it is. False, with the reason in error, when nothing was
// written.
RESOURCES_EXPORT bool store_setting(const QString &key, const QJsonValue &value, QString *error = nullptr);

} // namespace resources
