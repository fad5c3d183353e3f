#include "snippet_library.h"

#include "logging.h"

#include <resources/user_folder.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

namespace {

void warn(const QString &problem)
{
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
    ReadLibrary read = disk_.open();
    LibraryIndex index = std::move(read.index);
    return start(read, std::move(index));
}

bool SnippetLibrary::start(const ReadLibrary &read, LibraryIndex index)
{
    if (!read.error.isEmpty()) {
        error_ = read.error;
        return false;
    }
    records_ = read.records;
    header_ = read.header;
    index_ = std::move(index);
    disk_context_.moveToThread(&disk_thread_);
    disk_thread_.start();
    commands_context_.moveToThread(&commands_thread_);
    commands_thread_.start();
    commands_may_have_changed();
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

void SnippetLibrary::commands_may_have_changed()
{
    if (!command_sink_ || !commands_thread_.isRunning())
        return;
    // Building the commands of a large library takes a while: only the newest version waiting is
    // built.
    const qint64 version = ++commands_version_;
    QMetaObject::invokeMethod(&commands_context_, [this, records = records_, version] {
        if (commands_version_ == version)
            command_sink_(records);
    });
}

bool SnippetLibrary::record_use(const QString &trigger)
{
    const qsizetype chosen = index_.chosen(trigger);
    if (chosen < 0) {
        qCWarning(lc_app) << "a use was not counted: no snippet in the library has that command any more";
        return false;
    }
    const SnippetRecord before = records_[chosen];
    if (count_uses(records_[chosen]) == UseResult::NotANumber) {
        warn(QString("a use was not counted: the snippet's count in %1 is not a number and was left as it is")
                 .arg(disk_.path()));
        return false;
    }
    index_.recount(before, records_[chosen]);
    ++unwritten_uses_[trigger];
    write_timer_.start();
    return true;
}

void SnippetLibrary::edited()
{
    edits_unwritten_ = true;
    ++edits_stored_;
    // A command typed right after a save expands as saved, also while a write of a large library
    // is still on its way and this one waits for it.
    commands_may_have_changed();
    start_write();
    // This thread goes on with a copy of its own, made now rather than by the next use counted,
    // which must not wait for it.
    records_.detach();
}

void SnippetLibrary::start_write()
{
    if (in_flight_ || closing_ || !disk_thread_.isRunning() || (!edits_unwritten_ && unwritten_uses_.isEmpty()))
        return;
    write_timer_.stop();
    in_flight_ = Write{unwritten_uses_, edits_unwritten_, edits_stored_};
    edits_unwritten_ = false;
    // The writer takes the list as it is, and this thread goes on with a copy of its own, made
    // now rather than by the next use counted, which must not wait for it.
    SnippetRecords records = records_;
    records_.detach();
    QMetaObject::invokeMethod(&disk_context_,
                              [this, records = std::move(records), header = header_, version = version_] {
                                  const LibraryDisk::Write write = disk_.write(records, header, version);
                                  QMetaObject::invokeMethod(
                                      this, [this, write] { write_done(write); }, Qt::QueuedConnection);
                              });
}

void SnippetLibrary::write_done(const LibraryDisk::Write &write)
{
    if (!in_flight_)
        return;
    const Write done = *std::exchange(in_flight_, std::nullopt);
    if (write.written) {
        for (auto use = done.uses.cbegin(); use != done.uses.cend(); ++use) {
            if ((unwritten_uses_[use.key()] -= use.value()) <= 0)
                unwritten_uses_.remove(use.key());
        }
        if (done.edits)
            emit edits_written(done.last_edit);
    } else if (write.reload.changed && write.reload.error.isEmpty()) {
        take_version(write.reload, done.edits);
    } else if (!write.stale) {
        // The file cannot be read or written: the edits wait for the next write, the uses too.
        warn(write.error);
        if (done.edits) {
            edits_unwritten_ = true;
            emit edits_not_saved(write.error, false);
        }
        return;
    }
    // A stale write was made before a version read since, whose arrival took its edits back.
    if (edits_unwritten_)
        start_write();
    else if (!unwritten_uses_.isEmpty())
        write_timer_.start();
}

void SnippetLibrary::start_reload()
{
    watch(); // a replaced file needs watching anew
    if (!disk_thread_.isRunning())
        return;
    QMetaObject::invokeMethod(&disk_context_, [this] {
        LibraryDisk::Reload reload = disk_.reload();
        if (reload.back)
            QMetaObject::invokeMethod(this, &SnippetLibrary::start_write, Qt::QueuedConnection);
        if (!reload.changed)
            return;
        QMetaObject::invokeMethod(
            this, [this, reload = std::move(reload)]() mutable { reload_done(std::move(reload)); },
            Qt::QueuedConnection);
    });
}

void SnippetLibrary::reload_done(LibraryDisk::Reload reload)
{
    if (closing_)
        return;
    if (!reload.error.isEmpty()) {
        warn(reload.error + " The program keeps its copy and writes nothing until the file is a library again.");
        return;
    }
    take_version(std::move(reload), false);
    if (!unwritten_uses_.isEmpty())
        write_timer_.start();
}

void SnippetLibrary::take_version(LibraryDisk::Reload reload, bool edits_lost)
{
    // A write on its way now is made from the version before: its edits are lost with the rest.
    edits_lost = edits_lost || edits_unwritten_ || (in_flight_ && in_flight_->edits);
    edits_unwritten_ = false;
    if (in_flight_)
        in_flight_->edits = false;
    records_ = std::move(reload.records);
    header_ = std::move(reload.header);
    index_ = std::move(reload.index);
    version_ = reload.version;
    count_unwritten_uses();
    commands_may_have_changed();
    if (edits_lost)
        emit edits_not_saved(QStringLiteral("The snippet library %1 was changed outside Zub Snippets and has been "
                                            "read again, so your last change was not saved. Check it and make it "
                                            "again.")
                                 .arg(path()),
                             true);
    // Said whichever way the new version came, through the file watch or a write that met it.
    qCDebug(lc_app) << "the library file was changed by someone else; it was read again";
    emit snippets_changed();
}

void SnippetLibrary::count_unwritten_uses()
{
    for (auto use = unwritten_uses_.begin(); use != unwritten_uses_.end();) {
        const qsizetype chosen = index_.chosen(use.key());
        const SnippetRecord before = chosen >= 0 ? records_[chosen] : SnippetRecord();
        if (chosen >= 0 && count_uses(records_[chosen], use.value()) == UseResult::Counted) {
            index_.recount(before, records_[chosen]);
            ++use;
            continue;
        }
        warn(QString("A use of a snippet was not counted: %1 no longer holds it, or its count is not a number.")
                 .arg(path()));
        use = unwritten_uses_.erase(use);
    }
}

void SnippetLibrary::take_write_on_its_way()
{
    // The writer runs its jobs in order: once this empty one has run, the write has ended.
    QMetaObject::invokeMethod(
        &disk_context_, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool SnippetLibrary::flush()
{
    // A write that finds someone else's version takes it, and only the next one writes the uses
    // into it; a write that fails leaves its edits waiting, and trying again at once would fail too.
    for (int round = 0; round < 3; ++round) {
        start_write();
        if (!in_flight_)
            break;
        take_write_on_its_way();
        if (edits_unwritten_ && !in_flight_)
            break;
    }
    return !edits_unwritten();
}

void SnippetLibrary::close()
{
    if (closing_)
        return;
    closing_ = true;
    write_timer_.stop();
    reload_timer_.stop();
    if (disk_thread_.isRunning()) {
        take_write_on_its_way();
        stop_disk_thread();
    }
    in_flight_.reset();
    // The writer's thread has ended: the disk is this thread's now. A version someone else wrote
    // meanwhile is read once and takes the uses; the edits are lost then, and said so.
    for (int attempt = 0; attempt < 2 && (edits_unwritten_ || !unwritten_uses_.isEmpty()); ++attempt) {
        LibraryDisk::Write write = disk_.write(records_, header_, version_);
        if (write.written) {
            edits_unwritten_ = false;
            unwritten_uses_.clear();
        } else if (write.reload.changed && write.reload.error.isEmpty()) {
            take_version(std::move(write.reload), false);
        } else {
            // The file went while the program ran (deleted, or moved away and not back): the edits
            // saved since, and the library they belong to, would end with the program.
            const LibraryDisk::Write made =
                edits_unwritten_ ? disk_.write_in_place_of_missing(records_, header_) : LibraryDisk::Write{};
            if (!made.written) {
                warn(made.error.isEmpty() ? write.error : made.error);
                return;
            }
            warn(QString("The snippet library %1 was gone at exit; the library with the edits not written yet "
                         "was written in its place.")
                     .arg(path()));
            edits_unwritten_ = false;
            unwritten_uses_.clear();
        }
    }
}

void SnippetLibrary::stop_disk_thread()
{
    disk_thread_.quit();
    disk_thread_.wait();
    commands_thread_.quit();
    commands_thread_.wait();
}

} // namespace app
