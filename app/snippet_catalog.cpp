#include "snippet_catalog.h"

#include "shown_names.h"

#include <glyphrun/code_points.h>
#include <hotkeys/command_table.h>

#include <QHash>
#include <QJsonArray>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace app {

namespace {

// The listener compares the last 50 typed characters with a trigger, "+" included.
constexpr qsizetype LONGEST_TRIGGER = 50;

using Text = SnippetRecord::Text;
using Runs = SnippetRecord::Runs;

// The text without the marks that draw nothing (zero-width spaces and joiners, direction marks):
// a name holding one reads as the name without it, and the filter finds it so. Always a copy.
QString without_invisible_marks(const QString &text)
{
    QString copy(text.constData(), text.size());
    copy.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return copy;
}

bool contains_ignoring_case(const QStringList &names, const QString &name, const QString &except = {})
{
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &other) {
        return other.compare(name, Qt::CaseInsensitive) == 0 && other != except;
    });
}

} // namespace

QString group_of(const SnippetRecord &record)
{
    const QString group = record.text(Text::Group).trimmed();
    return group.isEmpty() ? DEFAULT_GROUP : group;
}

FilterTexts filter_texts(const SnippetRecord &record)
{
    // Copies, not shared with the record: a group's texts are then read side by side in memory
    // at each filter keystroke, not from wherever the library's records lie.
    const auto copy = [](const QString &text) { return without_invisible_marks(text); };
    return {copy(record.text(Text::Name)), copy(record.text(Text::Command)), copy(record.text(Text::Description))};
}

bool matches_filter(const FilterTexts &texts, const QString &filter)
{
    const QString wanted = without_invisible_marks(filter.trimmed());
    return wanted.isEmpty() || texts.name.contains(wanted, Qt::CaseInsensitive)
        || texts.command.contains(wanted, Qt::CaseInsensitive)
        || texts.description.contains(wanted, Qt::CaseInsensitive);
}

bool matches_filter(const SnippetRecord &record, const QString &filter)
{
    return matches_filter(filter_texts(record), filter);
}

SnippetFields fields_of(const SnippetRecord &record)
{
    SnippetFields fields;
    fields.name = record.text(Text::Name);
    fields.description = record.text(Text::Description);
    fields.group = group_of(record);
    fields.command = record.text(Text::Command);
    fields.body = record.body();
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

SnippetRecord with_fields(SnippetRecord record, const SnippetFields &fields)
{
    // A field that reads as it did keeps its stored value: one of another kind (a command stored
    // as a list reads as none) would otherwise be lost to what the program made of it.
    const SnippetFields stored = fields_of(record);
    const auto put_text = [&record](Text field, const QString &was, const QString &now) {
        if (now != was)
            record.set_text(field, now);
    };
    const auto put_runs = [&record](Runs field, const QJsonArray &was, const QJsonArray &now) {
        if (now != was)
            record.set_runs(field, now);
    };
    put_text(Text::Name, stored.name, fields.name);
    put_text(Text::Description, stored.description, fields.description);
    put_text(Text::Group, stored.group, fields.group);
    put_text(Text::Command, stored.command, fields.command);
    put_text(Text::EncodedText, stored.body.encoded_text, fields.body.encoded_text);
    put_runs(Runs::Font, stored.body.font_runs, fields.body.font_runs);
    put_runs(Runs::Size, stored.body.size_runs, fields.body.size_runs);
    put_runs(Runs::Link, stored.body.link_runs, fields.body.link_runs);
    put_runs(Runs::Para, stored.body.para_runs, fields.body.para_runs);
    return record;
}

SnippetRecord new_record(const SnippetFields &fields)
{
    SnippetRecord record;
    record.set_text(Text::Name, fields.name);
    record.set_text(Text::Description, fields.description);
    record.set_text(Text::Group, fields.group);
    record.set_text(Text::Command, fields.command);
    record.set_body(fields.body);
    record.set_uses(0);
    return record;
}

QString full_command(const QString &typed)
{
    const QString command = typed.trimmed();
    if (command.isEmpty())
        return {};
    return command.startsWith(QLatin1Char('+')) ? command : QLatin1Char('+') + command;
}

QString listened_command(const SnippetRecord &record)
{
    return full_command(record.text(Text::Command));
}

std::optional<QString> fields_problem(const SnippetFields &fields, const SnippetRecords &records,
                                      const LibraryIndex &index, qsizetype except)
{
    // A field kept as stored is not the user's to mend: a file written by hand may hold a name or a
    // command this window would refuse, and an edit of another field must still be saved.
    const auto as_stored = [&records, except](Text field, const QString &text) {
        return except >= 0 && except < records.size() && text == records[except].text(field);
    };
    if (fields.name.trimmed().isEmpty() && !as_stored(Text::Name, fields.name))
        return QStringLiteral("Give the snippet a name.");
    if (fields.command.isEmpty() || as_stored(Text::Command, fields.command))
        return std::nullopt;
    if (fields.command.size() < 2)
        return QStringLiteral("A command needs at least one character after the +.");
    if (std::any_of(fields.command.cbegin(), fields.command.cend(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("A command cannot hold a space: typing a space is what inserts the snippet.");
    if (fields.command.toUcs4().size() > LONGEST_TRIGGER)
        return QStringLiteral("A command can be at most %1 characters long, the + included.").arg(LONGEST_TRIGGER);
    for (const qsizetype other : index.with_trigger(hotkeys::trigger_for(fields.command))) {
        if (other != except) {
            return QStringLiteral("The command %1 is already used by the snippet %2. Choose another command.")
                .arg(fields.command, quoted_name(records[other].text(Text::Name)));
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
        return QStringLiteral("There is already a group named %1.").arg(quoted_name(wanted));
    return std::nullopt;
}

LibraryEdit add_group(LibraryEdit library, const QString &name)
{
    library.groups.append(name.trimmed());
    return library;
}

LibraryEdit rename_group(LibraryEdit library, const QString &from, const QString &to)
{
    const QString name = to.trimmed();
    std::replace(library.groups.begin(), library.groups.end(), from, name);
    for (SnippetRecord &record : library.records) {
        if (group_of(record) == from)
            record.set_text(Text::Group, name);
    }
    return library;
}

LibraryEdit delete_groups(LibraryEdit library, const QStringList &names)
{
    library.groups.removeIf([&](const QString &group) { return names.contains(group); });
    library.records.removeIf([&](const SnippetRecord &record) { return names.contains(group_of(record)); });
    return library;
}

qsizetype find_snippet(const SnippetRecords &records, const SnippetFields &loaded, qsizetype was,
                       const QStringList &namesakes)
{
    if (was >= 0 && was < records.size() && fields_of(records[was]) == loaded)
        return was;
    const auto same_command = [&loaded](const SnippetRecord &record) {
        return !loaded.command.isEmpty() && record.text(Text::Command) == loaded.command;
    };
    const auto same_name = [&loaded, &namesakes](const SnippetRecord &record) {
        return !loaded.name.isEmpty() && record.text(Text::Name) == loaded.name && group_of(record) == loaded.group
            && !namesakes.contains(record.text(Text::Command));
    };
    // Snippets may share a name (and a file written by hand a command): among them the one still
    // as loaded is the one shown, else the one nearest its old place.
    const auto best = [&](const auto &matches) {
        qsizetype found = -1;
        bool found_unchanged = false;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (!matches(records[i]))
                continue;
            const bool unchanged = fields_of(records[i]) == loaded;
            const bool nearer = found < 0 || std::abs(i - was) < std::abs(found - was);
            if ((unchanged && !found_unchanged) || (unchanged == found_unchanged && nearer)) {
                found = i;
                found_unchanged = unchanged;
            }
        }
        return found;
    };
    const qsizetype by_command = best(same_command);
    return by_command >= 0 ? by_command : best(same_name);
}

QList<QStringList> namesake_commands(const SnippetRecords &records, const LibraryIndex &index,
                                     const QList<qsizetype> &of)
{
    const auto in_range = [&records](qsizetype record) { return record >= 0 && record < records.size(); };
    // The commands of each name, for each group asked about.
    QHash<QString, QHash<QString, QStringList>> by_group;
    for (const qsizetype record : of) {
        if (!in_range(record))
            continue;
        const QString group = group_of(records[record]);
        if (by_group.contains(group))
            continue;
        QHash<QString, QStringList> &by_name = by_group[group];
        const QList<qsizetype> members = index.in_group(group);
        for (const qsizetype member : members) {
            const QString &command = records[member].text(Text::Command);
            if (!command.isEmpty())
                by_name[records[member].text(Text::Name)].append(command);
        }
    }
    QList<QStringList> commands;
    commands.reserve(of.size());
    for (const qsizetype record : of) {
        commands.append(in_range(record)
                            ? by_group.value(group_of(records[record])).value(records[record].text(Text::Name))
                            : QStringList());
    }
    return commands;
}

LibraryEdit delete_snippets(LibraryEdit library, QList<qsizetype> indexes)
{
    // The records kept are copied over once: taking them out one by one moved every later record
    // each time, which froze the window for seconds when thousands were deleted.
    std::sort(indexes.begin(), indexes.end());
    SnippetRecords kept;
    kept.reserve(library.records.size());
    for (qsizetype index = 0; index < library.records.size(); ++index) {
        if (!std::binary_search(indexes.cbegin(), indexes.cend(), index))
            kept.append(library.records[index]);
    }
    library.records = std::move(kept);
    return library;
}

} // namespace app

namespace app {

namespace {

// The figure stops at a hundred years of typing: no one saves more, whatever a file holds.
constexpr qint64 MOST_SECONDS = qint64(100 * 365.25 * 24 * 3600);
// More uses than anyone makes (one a second for thirty years): a count beyond is no count of
// uses, whatever wrote it, and counts none here.
constexpr qint64 MOST_COUNTED_USES = 1'000'000'000;

// The characters a use puts in place: the body's characters, without underline marks.
qint64 inserted_characters(const SnippetRecord &record)
{
    // Counted on the UTF-16 text itself: a surrogate pair is one character.
    const QString &text = record.text(Text::EncodedText);
    qint64 count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].unicode() == 0x332)
            continue;
        ++count;
    }
    // What the user typed: the command, an emoji in it one character, and the space after it.
    return std::max<qint64>(0, count - glyphrun::code_point_count(listened_command(record)) - 1);
}

// The uses a use is counted on from (a count written as text or as a real number); a count below
// zero or beyond what anyone makes, or no number at all, counts as none here.
qint64 uses_of(const SnippetRecord &record)
{
    const qint64 uses = stored_uses(record).value_or(0);
    return uses >= 0 && uses <= MOST_COUNTED_USES ? uses : 0;
}

} // namespace

qint64 saved_characters(const SnippetRecord &record)
{
    const qint64 uses = uses_of(record);
    if (uses == 0)
        return 0; // the body is not read for a snippet never used
    const qint64 each = inserted_characters(record);
    return each > 0 && uses > SAVED_CHARACTERS_CAP / each ? SAVED_CHARACTERS_CAP : uses * each;
}

QString time_saved_text(qint64 characters)
{
    // 200 characters a minute: three seconds for every ten characters.
    const qint64 seconds = std::min(std::min(characters, SAVED_CHARACTERS_CAP) * 3 / 10, MOST_SECONDS);
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
    if (seconds >= 60)
        return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1s").arg(seconds);
}

} // namespace app
