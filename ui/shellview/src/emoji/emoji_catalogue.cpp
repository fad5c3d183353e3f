/*
 * Reads the emoji catalogue from a raw file grouped by group and subgroup, or from a flat file
 * already in the in-memory shape when the raw one yields no category, and then trims the result to
 * the header's limits. read_raw and read_fallback each build an EmojiCategories list.
 * read_emoji_categories picks between them and passes the choice through within_limits, which
 * first drops overlong texts and then cuts categories and entries. load_emoji_categories and
 * known_emoji_chars keep their results in function-local statics, so the distinct longest-first
 * list is always derived from the one cached catalogue.
 */
#include "emoji/emoji_catalogue.h"

#include "common/constants.h"
#include "common/logging.h"

#include <glyphrun/code_points.h>
#include <nlohmann/json.hpp>
#include <resources/resource_root.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>

namespace shellview {
namespace {

// The raw file's groups and subgroups are read in file order, which QJsonObject would sort.
using OrderedJson = nlohmann::ordered_json;

std::optional<QByteArray> read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives an empty array here, not nullopt; the parse step below then turns it
    // away.
    return file.readAll();
}

QString string_member(const OrderedJson &entry, const char *key)
{
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_string())
        return {};
    // A missing member and a value of another JSON type both give an empty string.
    return QString::fromStdString(found->get<std::string>());
}

// Categories of the raw file; stops silently at the first malformed part and keeps what was
// completed before it. Component (skin tones, hair) and Flags are never offered.
EmojiCategories read_raw(const QString &path)
{
    EmojiCategories categories;
    const auto bytes = read_file(path);
    if (!bytes)
        return categories;
    // With no callback and exceptions off, malformed JSON yields a discarded value, which is not
    // an object, so the read ends empty instead of throwing.
    const OrderedJson top = OrderedJson::parse(bytes->cbegin(), bytes->cend(), nullptr, false);
    if (!top.is_object())
        return categories;
    const auto groups = top.find("emojis");
    if (groups == top.end() || !groups->is_object())
        return categories;
    for (const auto &[group_name, group] : groups->items()) {
        const QString name = QString::fromStdString(group_name);
        // These two groups are skipped before their shape is checked, so a malformed one does not
        // end the read.
        if (name == QLatin1String("Component") || name == QLatin1String("Flags"))
            continue;
        // Categories appended so far are kept; this group's entries are lost with it.
        if (!group.is_object())
            return categories;
        QList<EmojiEntry> entries;
        for (const auto &[subgroup_name, subgroup] : group.items()) {
            if (!subgroup.is_array())
                return categories;
            for (const auto &entry : subgroup) {
                if (!entry.is_object())
                    return categories;
                const QString emoji = string_member(entry, "emoji");
                // An entry without an emoji string is skipped; one without a name keeps an empty
                // k.
                if (!emoji.isEmpty())
                    entries.append({emoji, string_member(entry, "name")});
            }
        }
        // A group with no usable emoji is not added, so its table icon is never shown.
        if (entries.isEmpty())
            continue;
        // The table's icon for the group name, otherwise the group's first emoji.
        const QString icon = detail::EMOJI_CAT_ICONS.value(name, entries.first().c);
        categories.append({name, icon, entries});
    }
    return categories;
}

// The fallback file holds the catalogue as it is kept in memory and is taken as it stands;
// only items that are not objects cannot be represented and are left out.
EmojiCategories read_fallback(const QString &path)
{
    EmojiCategories categories;
    const auto bytes = read_file(path);
    if (!bytes)
        return categories;
    // Invalid bytes give a null document, whose object has no "categories", so the loop below runs
    // zero times.
    const QJsonValue list = QJsonDocument::fromJson(*bytes).object().value(QLatin1String("categories"));
    for (const QJsonValue &item : list.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject category = item.toObject();
        // Missing name or icon reads as empty, and a category is appended even with no emoji.
        EmojiCategory read{
            category.value(QLatin1String("name")).toString(), category.value(QLatin1String("icon")).toString(), {}};
        for (const QJsonValue &entry : category.value(QLatin1String("emojis")).toArray()) {
            if (entry.isObject())
                read.emojis.append({entry[QLatin1String("c")].toString(), entry[QLatin1String("k")].toString()});
        }
        categories.append(read);
    }
    return categories;
}

// Leaves out the texts too long to be an emoji, and the categories left without emoji by that; a
// category icon too long takes its first emoji's place.
EmojiCategories without_overlong(EmojiCategories categories, const QString &path)
{
    const auto overlong = [](const QString &text) {
        return glyphrun::code_point_count(text) > detail::MAX_EMOJI_CODE_POINTS;
    };
    qsizetype left_out = 0;
    // Walks backwards so that remove(i) shifts only categories already handled.
    for (qsizetype i = categories.size() - 1; i >= 0; --i) {
        EmojiCategory &category = categories[i];
        const qsizetype removed = category.emojis.removeIf([&](const EmojiEntry &entry) { return overlong(entry.c); });
        left_out += removed;
        // Only a category emptied by this pass is removed; one that was already empty stays.
        if (removed > 0 && category.emojis.isEmpty())
            categories.remove(i);
        else if (overlong(category.icon))
            category.icon = category.emojis.isEmpty() ? QString() : category.emojis.first().c;
    }
    if (left_out > 0)
        qCWarning(lc_shellview).noquote() << QStringLiteral("%1: %2 emoji longer than %3 characters left out")
                                                 .arg(path)
                                                 .arg(left_out)
                                                 .arg(detail::MAX_EMOJI_CODE_POINTS);
    return categories;
}

// The catalogue without overlong texts; of one too large to be an emoji list, the first
// categories and emoji in file order.
EmojiCategories within_limits(EmojiCategories categories, const QString &path)
{
    categories = without_overlong(std::move(categories), path);
    qsizetype total = 0;
    for (const EmojiCategory &category : std::as_const(categories))
        total += category.emojis.size();
    // Example: 40 categories holding 3,000 emoji fail the first test and are cut below.
    if (categories.size() <= detail::MAX_EMOJI_CATEGORIES && total <= detail::MAX_EMOJI_ENTRIES)
        return categories;
    qCWarning(lc_shellview).noquote()
        << QStringLiteral("%1 is too large for an emoji list (emoji: %2, categories: %3): the editor takes the "
                          "first %4 emoji of at most %5 categories")
               .arg(path)
               .arg(total)
               .arg(categories.size())
               .arg(detail::MAX_EMOJI_ENTRIES)
               .arg(detail::MAX_EMOJI_CATEGORIES);
    categories.resize(std::min(categories.size(), detail::MAX_EMOJI_CATEGORIES));
    qsizetype room = detail::MAX_EMOJI_ENTRIES;
    // Example with 5,000 as the bound: categories of 3,000, 2,500 and 100 keep 3,000 (room 2,000),
    // then 2,000 (room 0), and the third is dropped at the top of the next turn.
    for (qsizetype i = 0; i < categories.size(); ++i) {
        if (room == 0) {
            categories.resize(i);
            break;
        }
        QList<EmojiEntry> &emojis = categories[i].emojis;
        // std::min keeps a category smaller than the room whole.
        emojis.resize(std::min(emojis.size(), room));
        room -= emojis.size();
    }
    return categories;
}

} // namespace

namespace detail {

EmojiCategories read_emoji_categories(const QString &raw_path, const QString &fallback_path)
{
    EmojiCategories categories = read_raw(raw_path);
    // The fallback is read only when the raw file gives nothing; the limits are applied after that
    // choice.
    if (!categories.isEmpty())
        return within_limits(std::move(categories), raw_path);
    qCDebug(lc_shellview).noquote()
        << QStringLiteral("no emoji category in %1; reading %2").arg(raw_path, fallback_path);
    categories = read_fallback(fallback_path);
    if (categories.isEmpty())
        qCWarning(lc_shellview).noquote()
            << QStringLiteral("no emoji could be read from %1 or %2: the editor shows no emoji pictures")
                   .arg(raw_path, fallback_path);
    // An empty list passes through within_limits unchanged and without a warning, as its total and
    // size are both zero.
    return within_limits(std::move(categories), fallback_path);
}

QStringList emoji_chars_of(const EmojiCategories &categories)
{
    QStringList chars;
    QSet<QString> seen;
    for (const EmojiCategory &category : categories) {
        for (const EmojiEntry &entry : category.emojis) {
            // Empty and excluded texts are skipped, and a repeat keeps the place of its first
            // occurrence.
            if (entry.c.isEmpty() || EMOJI_AUTOCONVERT_EXCLUDE.contains(entry.c) || seen.contains(entry.c))
                continue;
            seen.insert(entry.c);
            chars.append(entry.c);
        }
    }
    // Stable, so emoji of equal code point count keep catalogue order; a two-code-point flag comes
    // before any one-code-point emoji.
    std::stable_sort(chars.begin(), chars.end(), [](const QString &a, const QString &b) {
        return glyphrun::code_point_count(a) > glyphrun::code_point_count(b);
    });
    return chars;
}

} // namespace detail

const EmojiCategories &load_emoji_categories()
{
    // Initialised on the first call only; an empty result is kept as well, so a failed read is not
    // tried again.
    static const EmojiCategories categories =
        detail::read_emoji_categories(resources::resource_path(QStringLiteral("data/emojis_raw.json")),
                                      resources::resource_path(QStringLiteral("data/emojis.json")));
    return categories;
}

const QStringList &known_emoji_chars()
{
    // Built from the cached catalogue, which this call loads if no earlier call has.
    static const QStringList chars = detail::emoji_chars_of(load_emoji_categories());
    return chars;
}

} // namespace shellview
