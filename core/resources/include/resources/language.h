#pragma once
// The interface language: the language files under data/ and the one the user chose at sign-in.

#include <QJsonObject>
#include <QString>

#include <optional>

#include "resources/resources_export.h"

namespace resources {

// The language files by code: "en", "es", "dk" (Danish), "fr" and "it". Any other code gives the
// English file. The path is relative to the resource root.
RESOURCES_EXPORT QString language_file(const QString &code);

// The language dictionary (sections "titles", "labels", "buttons", "alerts") stored at path, or
// none when it cannot be opened, read or parsed as a JSON object; then one line "Error loading
// language file <path>: <reason>" goes to standard output first.
RESOURCES_EXPORT std::optional<QJsonObject> load_language(const QString &path);

// The code the user chose at sign-in: "language" of the sign-in settings file data/settings.json
// under the resource root, "en" when the file or the key is missing or unreadable.
RESOURCES_EXPORT QString current_language_code();

// The dictionary of the current language, or an empty object when its file cannot be loaded.
// Windows that look texts up with an English default fall back to it key by key.
RESOURCES_EXPORT QJsonObject load_current_language();

} // namespace resources
