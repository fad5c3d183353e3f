// The snippet library's edits from the main window: the group list, a whole library (deletions,
// group changes) or one snippet, and the start from a file opened while the loading screen showed.

#include "snippet_library.h"

#include <QJsonArray>

namespace app {

namespace {

const QString GROUPS_KEY = QStringLiteral("groups");

} // namespace

bool SnippetLibrary::load(LibraryDisk opened, const ReadLibrary &read, LibraryIndex index)
{
    disk_ = std::move(opened);
    return start(read, std::move(index));
}

QStringList SnippetLibrary::groups() const
{
    QStringList names;
    for (const QJsonValue &name : header_.value(GROUPS_KEY).toArray()) {
        if (name.isString())
            names.append(name.toString());
    }
    return names;
}

bool SnippetLibrary::store(const QStringList &groups, const SnippetRecords &records)
{
    if (!disk_thread_.isRunning() || closing_)
        return false;
    records_ = records;
    index_ = LibraryIndex(records_);
    // A list the user wrote by hand (a name twice, spaces, entries of another kind) is kept
    // through an edit that leaves the groups as they read.
    if (index_.group_names(this->groups()) != groups)
        header_.insert(GROUPS_KEY, QJsonArray::fromStringList(groups));
    edited();
    return true;
}

bool SnippetLibrary::store_snippet(qsizetype index, const SnippetRecord &record)
{
    if (!disk_thread_.isRunning() || closing_ || index < 0 || index > records_.size())
        return false;
    if (index == records_.size()) {
        records_.append(record);
        index_.append(record);
    } else {
        const SnippetRecord before = std::exchange(records_[index], record);
        index_.replace(index, before, record);
    }
    edited();
    return true;
}

} // namespace app
