/*
 * Reads data/countries.json with nlohmann's ordered_json, so members keep their file order and the
 * chooser lists them that way. country_of turns each member into a Country, and parse_countries
 * collects them. load_countries adds the file read and treats a missing or unreadable file as no
 * countries. find_country searches by key.
 */
#include "countries.h"

#include <nlohmann/json.hpp>
#include <resources/resource_root.h>

#include <QFile>

#include <algorithm>

namespace profile::detail {
namespace {

using Json = nlohmann::ordered_json;

QString text_of(const Json &value)
{
    // get<std::string> throws on a non-string, so every caller checks is_string() before calling.
    return QString::fromStdString(value.get<std::string>());
}

// "vat_patterns" counts only when present and not empty: a list of texts (items of another kind
// are skipped), or one non-empty text. An empty list or text, false and null mean no VAT numbers.
QStringList patterns_of(const Json &member)
{
    const auto found = member.find("vat_patterns");
    if (found == member.end())
        return {};
    if (found->is_string())
        return found->get<std::string>().empty() ? QStringList() : QStringList{text_of(*found)};
    QStringList patterns;
    if (found->is_array())
        for (const Json &pattern : *found)
            if (pattern.is_string())
                patterns << text_of(pattern);
    return patterns;
}

Country country_of(const std::string &key, const Json &member)
{
    Country country{QString::fromStdString(key), {}, {}, {}};
    if (member.is_object()) {
        const auto name = member.find("name");
        if (name != member.end() && name->is_string())
            country.name = text_of(*name);
        country.vat_patterns = patterns_of(member);
        const auto hint = member.find("vat_hint");
        if (hint != member.end() && hint->is_string())
            country.vat_hint = text_of(*hint);
    } else if (member.is_string()) {
        country.name = text_of(member);
    } else if (member.is_number()) {
        // A bare number member becomes its JSON text, e.g. 44 gives the name "44".
        country.name = QString::fromStdString(member.dump());
    }
    // Whatever shape the member has, the chooser never shows a blank entry: an empty or missing
    // name falls back to the key.
    if (country.name.isEmpty())
        country.name = country.key;
    return country;
}

} // namespace

QString countries_file()
{
    return resources::resource_path(QStringLiteral("data/countries.json"));
}

Countries parse_countries(const QByteArray &json)
{
    // With exceptions off, malformed input gives a discarded value rather than throwing. That
    // value is not an object, so bad JSON yields an empty list.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (!root.is_object())
        return {};
    Countries countries;
    countries.reserve(root.size());
    for (const auto &[key, member] : root.items())
        countries.push_back(country_of(key, member));
    return countries;
}

Countries load_countries()
{
    QFile file(countries_file());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse_countries(file.readAll());
}

const Country *find_country(const Countries &countries, const QString &key)
{
    const auto found =
        std::find_if(countries.begin(), countries.end(), [&](const Country &country) { return country.key == key; });
    // Returns the first match by key. The pointer points into countries and is valid only while
    // that vector lives unchanged.
    return found == countries.end() ? nullptr : &*found;
}

} // namespace profile::detail
