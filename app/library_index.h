#pragma once
// What the window and the listener's use report look up in the library without going through
// every snippet: the records of each trigger and of each group, and the typing that the counted
// uses have saved. Built once from the records (off the GUI thread where it can be) and then kept
// up to date one record at a time.

#include "library_records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <span>

namespace app {

class LibraryIndex {
public:
    LibraryIndex() = default;
    explicit LibraryIndex(std::span<const SnippetRecord> records);

    // The record a use of trigger is counted in: the last one with that trigger and a text, as
    // the command table chooses it; -1 when there is none.
    qsizetype chosen(const QString &trigger) const;
    // The records whose command has the trigger, in stored order.
    QList<qsizetype> with_trigger(const QString &trigger) const;
    // The group's records, in stored order.
    QList<qsizetype> in_group(const QString &group) const { return by_group_.value(group); }
    // The groups in the order the user sees them: the stored list first, then every further group
    // a snippet names, in the order the snippets name them. No name twice.
    QStringList group_names(const QStringList &stored_groups) const;
    // The characters the counted uses have put in place, at most SAVED_CHARACTERS_CAP.
    qint64 characters_saved() const;

    // The record at index changed from before to after.
    void replace(qsizetype index, const SnippetRecord &before, const SnippetRecord &after);
    // A record added after the last one.
    void append(const SnippetRecord &record);
    // The index of the records that follow this one's, taken in: a large library is indexed in
    // runs on several threads, and joined.
    void follow_with(LibraryIndex &&next);
    // How many records are indexed.
    qsizetype size() const { return size_; }
    // The record's uses changed, nothing else.
    void recount(const SnippetRecord &before, const SnippetRecord &after);

private:
    void add(qsizetype index, const SnippetRecord &record);
    void remove(qsizetype index, const SnippetRecord &record);
    void add_saved(qint64 characters);
    void add_saved(quint64 low, quint64 high);
    void remove_saved(qint64 characters);

    // A trigger's records, in stored order. Nearly every trigger has one, held in place, so that
    // indexing a large library allocates no list for each trigger.
    using TriggerRecords = QVarLengthArray<qsizetype, 1>;
    struct Trigger {
        TriggerRecords all;
        TriggerRecords with_text; // the records that have a text
    };

    qsizetype size_ = 0;
    // One table for both lists: a large library is indexed with one look-up a record.
    QHash<QString, Trigger> by_trigger_;
    QHash<QString, QList<qsizetype>> by_group_;
    // The sum of every record's saved characters, 128 bits wide so that adding and taking away
    // are exact whatever the counts.
    quint64 saved_low_ = 0;
    quint64 saved_high_ = 0;
};

} // namespace app
