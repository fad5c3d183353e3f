#include "single_instance.h"

#include <resources/user_folder.h>

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

#include <chrono>
#include <memory>

namespace app {

namespace {

// A program that takes the lock writes its process into the file within moments of making it.
constexpr std::chrono::seconds TAKING_THE_LOCK{10};

std::unique_ptr<QLockFile> &held_lock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// A lock file that names no process (empty or garbled: the machine went down while a program
// took the lock) would keep every later start out. It is left by a program that is gone once it
// is older than a start takes to write it, and unless a running program holds it, which the lock
// file's own removal checks.
bool take_over_nameless_lock(QLockFile &lock, const QString &path)
{
    if (lock.getLockInfo(nullptr, nullptr, nullptr))
        return false;
    const QDateTime made = QFileInfo(path).lastModified();
    if (!made.isValid() || made.secsTo(QDateTime::currentDateTime()) < TAKING_THE_LOCK.count())
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

} // namespace

InstanceClaim claim_single_instance()
{
    if (held_lock())
        return {true, false, {}};
    const QString path = resources::user_file(QStringLiteral("zub-snippets.lock"));
    if (!resources::ensure_user_folder())
        return {false, false,
                QString("Zub Snippets cannot create its folder %1, which holds its lock file, snippets and "
                        "settings: something else may be in its place, or this user may not write there.")
                    .arg(resources::user_folder())};
    auto lock = std::make_unique<QLockFile>(path);
    // The lock is held for as long as the program runs: it is stale only when its program is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0) || (lock->error() == QLockFile::LockFailedError && take_over_nameless_lock(*lock, path))) {
        held_lock() = std::move(lock);
        return {true, false, {}};
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString name;
        lock->getLockInfo(&pid, &host, &name);
        return {false, true,
                QString("Zub Snippets is already running for this user (process %1): this start ends. "
                        "Use the program that is running.")
                    .arg(pid)};
    }
    return {
        false, false,
        QString("Zub Snippets cannot create its lock file %1, so it cannot make sure it runs only once.").arg(path)};
}

void release_single_instance()
{
    held_lock().reset();
}

} // namespace app
