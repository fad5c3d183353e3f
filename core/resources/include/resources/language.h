#pragma once
// The interface language: the language files under data/ and the one the user chose at sign-in.

#include "resources/resources_export.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace resources {

// The language files by code: "en", "es", "dk" (Danish), "fr" and "it". Any other code gives the
// English file. The path is relative to the resource root.
RESOURCES_EXPORT QString language_file(const QString &code);

// The language dictionary (sections "titles", "labels", "buttons", "alerts") stored at path, or
// none when it cannot be opened, read or parsed as a JSON object; then one line "Error loading
// language file <path>: <reason>" goes to standard output first.
RESOURCES_EXPORT std::optional<QJsonObject> load_language(const QString &path);

// The sign-in settings file, data/settings.json under the resource root: its "language" is the
// code the user chose at sign-in. The sign-in windows write it.
RESOURCES_EXPORT QString language_settings_file();
// The most of it that is read: the sign-in windows write it indented, and the deepest file they
// take comes to about 2 MiB that way.
inline constexpr qint64 LANGUAGE_SETTINGS_LIMIT = 16 * 1024 * 1024;

// The code the user chose at sign-in: "language" of the sign-in settings file, "en" when the file
// or the key is missing or unreadable.
RESOURCES_EXPORT QString current_language_code();

} // namespace resources
