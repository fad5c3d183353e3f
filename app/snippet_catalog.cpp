#include "snippet_catalog.h"

#include <hotkeys/command_table.h>

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace app {

namespace {

// The listener compares the last 50 typed characters with a trigger, "+" included.
constexpr qsizetype LONGEST_TRIGGER = 50;

QString text_of(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

QJsonArray runs_of(const QJsonObject &record, const char *key)
{
    return record.value(QLatin1String(key)).toArray();
}

bool contains_ignoring_case(const QStringList &names, const QString &name, const QString &except = {})
{
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &other) {
        return other.compare(name, Qt::CaseInsensitive) == 0 && other != except;
    });
}

} // namespace

QString group_of(const QJsonObject &record)
{
    const QString group = text_of(record, "group").trimmed();
    return group.isEmpty() ? DEFAULT_GROUP : group;
}

QStringList group_names(const QStringList &stored_groups, const SnippetRecords &records)
{
    QStringList names;
    QSet<QString> seen;
    const auto add = [&](const QString &name) {
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    };
    for (const QString &group : stored_groups)
        add(group.trimmed());
    for (const QJsonObject &record : records)
        add(group_of(record));
    return names;
}

QList<qsizetype> snippets_in(const QString &group, const SnippetRecords &records)
{
    QList<qsizetype> indexes;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (group_of(records[i]) == group)
            indexes.append(i);
    }
    return indexes;
}

bool matches_filter(const QJsonObject &record, const QString &filter)
{
    const QString wanted = filter.trimmed();
    if (wanted.isEmpty())
        return true;
    for (const char *key : {"name", "command", "description"}) {
        if (text_of(record, key).contains(wanted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

SnippetFields fields_of(const QJsonObject &record)
{
    SnippetFields fields;
    fields.name = text_of(record, "name");
    fields.description = text_of(record, "description");
    fields.group = group_of(record);
    fields.command = text_of(record, "command");
    fields.body.encoded_text = text_of(record, "encoded_text");
    fields.body.font_runs = runs_of(record, "font_runs");
    fields.body.size_runs = runs_of(record, "size_runs");
    fields.body.link_runs = runs_of(record, "link_runs");
    fields.body.para_runs = runs_of(record, "para_runs");
    return fields;
}

SnippetFields with_edits(SnippetFields stored, const SnippetFields &before, const SnippetFields &after)
{
    const auto take = [](auto &field, const auto &was, const auto &now) {
        if (now != was)
            field = now;
    };
    take(stored.name, before.name, after.name);
    take(stored.description, before.description, after.description);
    take(stored.group, before.group, after.group);
    take(stored.command, before.command, after.command);
    take(stored.body, before.body, after.body);
    return stored;
}

QJsonObject with_fields(QJsonObject record, const SnippetFields &fields)
{
    record["name"] = fields.name;
    record["description"] = fields.description;
    record["group"] = fields.group;
    record["command"] = fields.command;
    record["encoded_text"] = fields.body.encoded_text;
    record["font_runs"] = fields.body.font_runs;
    record["size_runs"] = fields.body.size_runs;
    record["link_runs"] = fields.body.link_runs;
    record["para_runs"] = fields.body.para_runs;
    return record;
}

QJsonObject new_record(const SnippetFields &fields)
{
    QJsonObject record = with_fields({}, fields);
    record["uses"] = 0;
    return record;
}

QString full_command(const QString &typed)
{
    const QString command = typed.trimmed();
    if (command.isEmpty())
        return {};
    return command.startsWith(QLatin1Char('+')) ? command : QLatin1Char('+') + command;
}

std::optional<QString> fields_problem(const SnippetFields &fields, const SnippetRecords &records, qsizetype except)
{
    if (fields.name.trimmed().isEmpty())
        return QStringLiteral("Give the snippet a name.");
    if (fields.command.isEmpty())
        return std::nullopt;
    if (fields.command.size() < 2)
        return QStringLiteral("A command needs at least one character after the +.");
    if (std::any_of(fields.command.cbegin(), fields.command.cend(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("A command cannot hold a space: typing a space is what inserts the snippet.");
    if (fields.command.toUcs4().size() > LONGEST_TRIGGER)
        return QStringLiteral("A command can be at most %1 characters long, the + included.").arg(LONGEST_TRIGGER);
    const QString trigger = hotkeys::trigger_for(fields.command);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString other = text_of(records[i], "command");
        if (i != except && !other.isEmpty() && hotkeys::trigger_for(other) == trigger) {
            return QStringLiteral(
                       "The command %1 is already used by the snippet \u201C%2\u201D. Choose another command.")
                .arg(fields.command, text_of(records[i], "name"));
        }
    }
    return std::nullopt;
}

std::optional<QString> group_name_problem(const QString &name, const QStringList &groups, const QString &renaming)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return QStringLiteral("Give the group a name.");
    if (contains_ignoring_case(groups, wanted, renaming))
        return QStringLiteral("There is already a group named \u201C%1\u201D.").arg(wanted);
    return std::nullopt;
}

LibraryEdit add_group(LibraryEdit library, const QString &name)
{
    library.groups = group_names(library.groups, library.records);
    library.groups.append(name.trimmed());
    return library;
}

LibraryEdit rename_group(LibraryEdit library, const QString &from, const QString &to)
{
    const QString name = to.trimmed();
    library.groups = group_names(library.groups, library.records);
    std::replace(library.groups.begin(), library.groups.end(), from, name);
    for (QJsonObject &record : library.records) {
        if (group_of(record) == from)
            record["group"] = name;
    }
    return library;
}

LibraryEdit delete_groups(LibraryEdit library, const QStringList &names)
{
    library.groups = group_names(library.groups, library.records);
    library.groups.removeIf([&](const QString &group) { return names.contains(group); });
    library.records.removeIf([&](const QJsonObject &record) { return names.contains(group_of(record)); });
    return library;
}

qsizetype find_snippet(const SnippetRecords &records, const SnippetFields &loaded)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!loaded.command.isEmpty() && text_of(records[i], "command") == loaded.command)
            return i;
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (!loaded.name.isEmpty() && text_of(records[i], "name") == loaded.name
            && group_of(records[i]) == loaded.group)
            return i;
    }
    return -1;
}

LibraryEdit delete_snippets(LibraryEdit library, QList<qsizetype> indexes)
{
    library.groups = group_names(library.groups, library.records);
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (const qsizetype index : indexes) {
        if (index >= 0 && index < library.records.size())
            library.records.removeAt(index);
    }
    return library;
}

} // namespace app

namespace app {

namespace {

constexpr double CHARACTERS_PER_SECOND = 200.0 / 60.0;
// Counts near the largest number would overflow the seconds: the figure stops here.
constexpr double MOST_SECONDS = 1e15;

// The characters a use puts in place: the body's characters, without underline marks.
qint64 inserted_characters(const QJsonObject &record)
{
    qint64 count = 0;
    for (const char32_t unit : text_of(record, "encoded_text").toUcs4()) {
        if (unit != 0x332)
            ++count;
    }
    return std::max<qint64>(0, count - text_of(record, "command").size() - 1);
}

// A stored count that is no whole number counts as none here.
qint64 uses_of(const QJsonObject &record)
{
    const QJsonValue uses = record.value(QLatin1String("uses"));
    return uses.isDouble() ? std::max<qint64>(0, uses.toInteger()) : 0;
}

} // namespace

QString time_saved_text(const SnippetRecords &records)
{
    double characters = 0;
    for (const QJsonObject &record : records)
        characters += double(uses_of(record)) * double(inserted_characters(record));
    const auto seconds = qint64(std::min(characters / CHARACTERS_PER_SECOND, MOST_SECONDS));
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
    if (seconds >= 60)
        return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1s").arg(seconds);
}

} // namespace app
