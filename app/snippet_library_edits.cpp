// The snippet library's edits from the main window: the group list and whole-library writes,
// taken in turn with the writer of uses on its thread, and the start from a file opened while
// the loading screen showed.

#include "snippet_library.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace app {

namespace {

const QString GROUPS_KEY = QStringLiteral("groups");

QString changed_outside(const QString &path)
{
    return QStringLiteral("The snippet library %1 was changed outside Zub Snippets and has been read again, so "
                          "this change was not saved. Check it and save again.")
        .arg(path);
}

} // namespace

bool SnippetLibrary::load(LibraryDisk opened, const ReadLibrary &read)
{
    disk_ = std::move(opened);
    return start(read);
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

void SnippetLibrary::settle_writer()
{
    QMetaObject::invokeMethod(&disk_context_, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool SnippetLibrary::store(const QStringList &groups, const SnippetRecords &records)
{
    if (!disk_thread_.isRunning() || closing_) {
        error_ = QStringLiteral("The snippet library %1 is not open for writing.").arg(path());
        return false;
    }
    write_timer_.stop();
    const int seen = version_;
    settle_writer();
    if (version_ != seen) {
        error_ = changed_outside(path());
        return false;
    }
    LibraryHeader header = header_;
    header.insert(GROUPS_KEY, QJsonArray::fromStringList(groups));
    LibraryDisk::Replace replace;
    QMetaObject::invokeMethod(
        &disk_context_, [&] { replace = disk_.replace(records, header); }, Qt::BlockingQueuedConnection);
    if (!replace.written) {
        if (replace.error.isEmpty()) {
            take_records(replace.reload.records, replace.reload.header);
            error_ = changed_outside(path());
        } else {
            error_ = replace.error;
        }
        if (!unwritten_.isEmpty())
            write_timer_.start();
        return false;
    }
    // The edited records came from records(), so they hold every use counted so far.
    records_ = records;
    header_ = std::move(header);
    unwritten_.clear();
    return true;
}

} // namespace app
