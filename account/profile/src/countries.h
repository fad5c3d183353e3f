#pragma once
// The countries the user can choose, data/countries.json under the resource root: one JSON object
// whose members are the countries in the order the chooser lists them. A member's key is what the
// profile stores; its value is {"name": ..., "vat_patterns": [...], "vat_hint": ...} or just the
// name as text (a country without VAT numbers).

#include "profile/profile_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace profile::detail {

struct Country {
    QString key;
    QString name;             // as the chooser shows it; the key when the file gives none
    QStringList vat_patterns; // empty: the country has no VAT numbers
    QString vat_hint;         // read, shown nowhere
};

using Countries = std::vector<Country>;

// data/countries.json under the resource root.
PROFILE_TEST_EXPORT QString countries_file();

// The countries of the file, read anew at every call, in file order. A file that is missing or
// cannot be read, or does not hold a JSON object, gives no countries; no failure is reported.
PROFILE_TEST_EXPORT Countries load_countries();

// The same from the file's bytes.
PROFILE_TEST_EXPORT Countries parse_countries(const QByteArray &json);

// The country under key, or nullptr.
const Country *find_country(const Countries &countries, const QString &key);

} // namespace profile::detail
