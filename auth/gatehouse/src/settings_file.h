#pragma once
// The sign-in settings file, data/settings.json under the resource root: the interface language
// the user chose ("language") beside the theme and any other keys, which are kept in their order.

#include "gatehouse/gatehouse_export.h"

#include <nlohmann/json.hpp>

#include <QString>

namespace gatehouse {

using Settings = nlohmann::ordered_json;

// The settings when there is no file: "theme" "light", then "language" "en".
GATEHOUSE_TEST_EXPORT Settings default_settings();

// What the file holds, unchanged; a fresh copy of the defaults when there is no file. A file that
// cannot be read or does not hold a JSON object (nested at most 1024 levels deep, as Qt reads it)
// gives the defaults too (and a warning), and is left as it is. Read afresh on every call.
GATEHOUSE_TEST_EXPORT Settings load_language_settings();

// The file's text for settings: keys in their order, two-space indentation, every character
// outside ASCII as a \u escape, no line break at the end.
QByteArray settings_text(const Settings &settings);

// Writes settings_text(settings) in place of the file, whole or not at all. Writes nothing when
// the file would not change: it holds those bytes already, or it is missing and settings are the
// defaults. Never creates the data folder, and never replaces a file that does not hold a JSON
// object. False, with the reason in error, when it does not write.
GATEHOUSE_TEST_EXPORT bool save_settings(const Settings &settings, QString *error = nullptr);

// The "language" of settings, or "en" when it is missing or not a text.
GATEHOUSE_TEST_EXPORT QString settings_language(const Settings &settings);

// Loads the settings, sets "language" to code and saves them; a failure is logged and goes no
// further, since a read-only install must never keep the user from signing in.
GATEHOUSE_TEST_EXPORT void remember_language(const QString &code);

} // namespace gatehouse
