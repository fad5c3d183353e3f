#pragma once
// The user's settings file, settings.json in the per-user folder ("theme", "language").

#include "resources/resources_export.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace resources {

// The path of the user's settings file; it need not exist.
RESOURCES_EXPORT QString user_settings_file();

// The user's settings object as stored now: the file is read again on every call, so a change
// made by another window shows at once. A missing file gives an empty object; so does one that
// cannot be read or does not hold a JSON object, with a warning naming the file and the reason
// (the file is left as it is). A value that store_setting could not write in this run takes the
// place of the file's until the file takes a value for that key again.
RESOURCES_EXPORT QJsonObject load_user_settings();

// Sets one key of the settings file and keeps every other key, writing the file whole or not at
// all (the per-user folder is made when missing). A file that exists but does not hold a JSON
// object is the user's and is left as it is. False, with the reason in error, when nothing was
// written; this run then reads the value from load_user_settings all the same.
RESOURCES_EXPORT bool store_setting(const QString &key, const QJsonValue &value, QString *error = nullptr);

} // namespace resources
