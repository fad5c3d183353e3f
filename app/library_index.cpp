/*
 * Keeps record positions sorted in lists: for each trigger, all records and those with a text; for
 * each group, its records. It also keeps a 128-bit sum of saved characters. The constructor and
 * append add each record at the next position. replace drops the record under its old keys and
 * adds it under its new ones. follow_with takes in another index by shifting its positions past
 * this one's. The lookups read these lists directly.
 */
#include "library_index.h"

#include "snippet_catalog.h"

#include <hotkeys/command_table.h>

#include <QSet>

#include <algorithm>

namespace app {

namespace {

QString trigger_of(const SnippetRecord &record)
{
    // A record with no listened command gets no trigger, so it is kept out of by_trigger_ and is
    // only listed under its group.
    const QString command = listened_command(record);
    return command.isEmpty() ? QString() : hotkeys::trigger_for(command);
}

bool has_text(const SnippetRecord &record)
{
    return !record.text(SnippetRecord::Text::EncodedText).isEmpty();
}

// Keeps the indexes sorted: records are mostly added at the end.
template <typename Indexes>
void insert_sorted(Indexes &indexes, qsizetype index)
{
    // When index is larger than every entry, lower_bound returns end, so an append adds at the
    // tail without moving anything.
    indexes.insert(std::lower_bound(indexes.begin(), indexes.end(), index), index);
}

template <typename Indexes>
void remove_sorted(Indexes &indexes, qsizetype index)
{
    const auto at = std::lower_bound(indexes.begin(), indexes.end(), index);
    // An index that is not in the list is ignored rather than erasing a neighbour.
    if (at != indexes.end() && *at == index)
        indexes.erase(at);
}

void remove_sorted(QHash<QString, QList<qsizetype>> &lists, const QString &key, qsizetype index)
{
    const auto list = lists.find(key);
    if (list == lists.end())
        return;
    remove_sorted(*list, index);
    // An empty list is dropped, so in_group and group_names never report a group that has no
    // records left.
    if (list->isEmpty())
        lists.erase(list);
}

} // namespace

LibraryIndex::LibraryIndex(std::span<const SnippetRecord> records)
{
    // Nearly every snippet has a trigger of its own: room for all of them at once spares the
    // tables growing and rehashing as they fill.
    by_trigger_.reserve(records.size());
    for (const SnippetRecord &record : records)
        append(record);
}

qsizetype LibraryIndex::chosen(const QString &trigger) const
{
    const auto found = by_trigger_.constFind(trigger);
    // with_text is sorted ascending, so last() is the highest position. For example, if records 3
    // and 7 have this trigger and a text, the result is 7.
    return found == by_trigger_.cend() || found->with_text.isEmpty() ? -1 : found->with_text.last();
}

QList<qsizetype> LibraryIndex::with_trigger(const QString &trigger) const
{
    const auto found = by_trigger_.constFind(trigger);
    return found == by_trigger_.cend() ? QList<qsizetype>() : QList<qsizetype>(found->all.cbegin(), found->all.cend());
}

QStringList LibraryIndex::group_names(const QStringList &stored_groups) const
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &group : stored_groups) {
        // Names are trimmed, and empty or repeated names are skipped. For example, [" A", "A", ""]
        // gives ["A"].
        const QString name = group.trimmed();
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    // Only the groups the stored list misses are ordered here, by their first snippet.
    QList<std::pair<qsizetype, QString>> further;
    for (auto group = by_group_.cbegin(); group != by_group_.cend(); ++group) {
        if (!seen.contains(group.key()))
            further.append({group->first(), group.key()});
    }
    std::sort(further.begin(), further.end());
    for (const auto &group : further)
        names.append(group.second);
    return names;
}

qint64 LibraryIndex::characters_saved() const
{
    // The cap applies whenever the 128-bit sum reaches it: either a nonzero high word or a low
    // word at or above the cap.
    return saved_high_ > 0 || saved_low_ >= quint64(SAVED_CHARACTERS_CAP) ? SAVED_CHARACTERS_CAP : qint64(saved_low_);
}

void LibraryIndex::replace(qsizetype index, const SnippetRecord &before, const SnippetRecord &after)
{
    remove(index, before);
    add(index, after);
}

void LibraryIndex::append(const SnippetRecord &record)
{
    add(size_++, record);
}

void LibraryIndex::follow_with(LibraryIndex &&next)
{
    if (size_ == 0) {
        *this = std::move(next);
        return;
    }
    // Every index of next is past this one's: appended in order, each list stays sorted.
    const auto shifted = [this](auto &into, const auto &from) {
        for (const qsizetype index : from)
            into.append(size_ + index);
    };
    by_trigger_.reserve(by_trigger_.size() + next.by_trigger_.size());
    for (auto trigger = next.by_trigger_.cbegin(); trigger != next.by_trigger_.cend(); ++trigger) {
        Trigger &records = by_trigger_[trigger.key()];
        shifted(records.all, trigger->all);
        shifted(records.with_text, trigger->with_text);
    }
    for (auto group = next.by_group_.cbegin(); group != next.by_group_.cend(); ++group)
        shifted(by_group_[group.key()], *group);
    add_saved(next.saved_low_, next.saved_high_);
    size_ += next.size_;
}

void LibraryIndex::add(qsizetype index, const SnippetRecord &record)
{
    if (const QString trigger = trigger_of(record); !trigger.isEmpty()) {
        Trigger &records = by_trigger_[trigger];
        insert_sorted(records.all, index);
        if (has_text(record))
            insert_sorted(records.with_text, index);
    }
    insert_sorted(by_group_[group_of(record)], index);
    add_saved(saved_characters(record));
}

void LibraryIndex::remove(qsizetype index, const SnippetRecord &record)
{
    if (const QString trigger = trigger_of(record); !trigger.isEmpty()) {
        if (const auto records = by_trigger_.find(trigger); records != by_trigger_.end()) {
            remove_sorted(records->all, index);
            remove_sorted(records->with_text, index);
            if (records->all.isEmpty())
                by_trigger_.erase(records);
        }
    }
    remove_sorted(by_group_, group_of(record), index);
    remove_saved(saved_characters(record));
}

void LibraryIndex::recount(const SnippetRecord &before, const SnippetRecord &after)
{
    remove_saved(saved_characters(before));
    add_saved(saved_characters(after));
}

void LibraryIndex::add_saved(qint64 characters)
{
    add_saved(quint64(characters), 0);
}

void LibraryIndex::add_saved(quint64 low, quint64 high)
{
    saved_low_ += low;
    // An unsigned sum is smaller than an addend only when it wrapped. For example, a low of 2^64-1
    // plus 2 gives 1, which is below 2, so 1 is carried.
    saved_high_ += high + (saved_low_ < low ? 1 : 0);
}

void LibraryIndex::remove_saved(qint64 characters)
{
    const auto saved = quint64(characters);
    // A borrow occurs when the subtraction wraps. For example, low 1 and high 1, minus 2, gives
    // low 2^64-1 and high 0.
    if (saved_low_ < saved)
        --saved_high_;
    saved_low_ -= saved;
}

} // namespace app
