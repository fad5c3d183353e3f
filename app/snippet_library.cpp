#include "snippet_library.h"

#include "logging.h"

#include <resources/user_folder.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

namespace {

void merge(UseCounts &into, const UseCounts &uses)
{
    for (auto use = uses.cbegin(); use != uses.cend(); ++use)
        into[use.key()] += use.value();
}

void warn(const QStringList &problems)
{
    for (const QString &problem : problems)
        qCWarning(lc_app).noquote() << problem;
}

} // namespace

QString SnippetLibrary::default_path()
{
    return resources::user_file(QStringLiteral("library.json"));
}

SnippetLibrary::SnippetLibrary(QString path, QObject *parent) : QObject(parent), disk_(std::move(path))
{
    write_timer_.setSingleShot(true);
    write_timer_.setInterval(WRITE_DELAY);
    connect(&write_timer_, &QTimer::timeout, this, &SnippetLibrary::start_write);
    reload_timer_.setSingleShot(true);
    reload_timer_.setInterval(RELOAD_DELAY);
    connect(&reload_timer_, &QTimer::timeout, this, &SnippetLibrary::start_reload);
    // Any change of the file or of its folder (an editor or QSaveFile replaces the file) makes
    // the library look again; its own writes are recognised by their stamp.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { reload_timer_.start(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reload_timer_.start(); });
}

SnippetLibrary::~SnippetLibrary()
{
    close();
    stop_disk_thread();
}

bool SnippetLibrary::load()
{
    return start(disk_.open());
}

bool SnippetLibrary::start(const ReadLibrary &read)
{
    if (!read.error.isEmpty()) {
        error_ = read.error;
        return false;
    }
    records_ = read.records;
    header_ = read.header;
    disk_context_.moveToThread(&disk_thread_);
    disk_thread_.start();
    watch();
    return true;
}

void SnippetLibrary::watch()
{
    const QFileInfo file(disk_.path());
    if (!watcher_.directories().contains(file.absolutePath()))
        watcher_.addPath(file.absolutePath());
    if (file.exists() && !watcher_.files().contains(file.absoluteFilePath()))
        watcher_.addPath(file.absoluteFilePath());
}

bool SnippetLibrary::record_use(const QString &trigger)
{
    switch (record_uses(records_, trigger)) {
    case UseResult::NoSnippet:
        qCWarning(lc_app) << "a use was not counted: no snippet in the library has that command any more";
        return false;
    case UseResult::NotANumber:
        qCWarning(lc_app).noquote() << QString("a use was not counted: the snippet's count in %1 is not a number "
                                               "and was left as it is")
                                           .arg(disk_.path());
        return false;
    case UseResult::Counted:
        break;
    }
    ++unwritten_[trigger];
    write_timer_.start();
    return true;
}

void SnippetLibrary::start_write()
{
    if (writing_ || unwritten_.isEmpty() || !disk_thread_.isRunning())
        return;
    writing_ = true;
    in_flight_ = std::exchange(unwritten_, {});
    QMetaObject::invokeMethod(&disk_context_, [this, uses = in_flight_] {
        const LibraryDisk::Write write = disk_.write_uses(uses);
        QMetaObject::invokeMethod(this, [this, write] { write_done(write); }, Qt::QueuedConnection);
    });
}

void SnippetLibrary::write_done(const LibraryDisk::Write &write)
{
    writing_ = false;
    warn(write.problems);
    const UseCounts written = std::exchange(in_flight_, {});
    if (write.retry) {
        // Kept for the next write, once the file can be read again (the watcher says when).
        merge(unwritten_, written);
        return;
    }
    if (write.reloaded)
        take_records(write.records, write.header);
    if (!unwritten_.isEmpty() && !closing_)
        write_timer_.start();
}

void SnippetLibrary::start_reload()
{
    watch();  // a replaced file needs watching anew
    if (!disk_thread_.isRunning())
        return;
    QMetaObject::invokeMethod(&disk_context_, [this] {
        const LibraryDisk::Reload reload = disk_.reload();
        if (reload.changed)
            QMetaObject::invokeMethod(this, [this, reload] { reload_done(reload); }, Qt::QueuedConnection);
    });
}

void SnippetLibrary::reload_done(const LibraryDisk::Reload &reload)
{
    if (closing_)
        return;
    if (!reload.error.isEmpty()) {
        qCWarning(lc_app).noquote() << reload.error
                                    << "The program keeps its copy and writes nothing until the file is a library again.";
        return;
    }
    take_records(reload.records, reload.header);
    qCDebug(lc_app) << "the library file was changed by someone else; it was read again";
    if (!unwritten_.isEmpty())
        write_timer_.start();
}

// The file's version, with the uses counted here that it does not hold yet.
void SnippetLibrary::take_records(SnippetRecords records, LibraryHeader header)
{
    records_ = std::move(records);
    header_ = std::move(header);
    ++version_;
    for (const UseCounts &uses : {in_flight_, unwritten_}) {
        for (auto use = uses.cbegin(); use != uses.cend(); ++use)
            record_uses(records_, use.key(), use.value());
    }
    emit snippets_changed();
}

void SnippetLibrary::close()
{
    closing_ = true;
    write_timer_.stop();
    reload_timer_.stop();
    stop_disk_thread();
    // The writer's last answer, if it gave one; a job it never started leaves its uses in flight.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    merge(unwritten_, std::exchange(in_flight_, {}));
    writing_ = false;
    if (unwritten_.isEmpty())
        return;
    // The writer's thread has ended: the disk is this thread's now.
    const LibraryDisk::Write write = disk_.write_uses(std::exchange(unwritten_, {}));
    warn(write.problems);
}

void SnippetLibrary::stop_disk_thread()
{
    disk_thread_.quit();
    disk_thread_.wait();
}

} // namespace app
