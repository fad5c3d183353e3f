#include "single_instance.h"

#include <resources/user_folder.h>

#include <QLockFile>

#include <memory>

namespace app {

namespace {

std::unique_ptr<QLockFile> &held_lock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

} // namespace

InstanceClaim claim_single_instance()
{
    if (held_lock())
        return {true, {}};
    const QString path = resources::user_file(QStringLiteral("zub-snippets.lock"));
    if (!resources::ensure_user_folder())
        return {false, QString("Zub Snippets cannot create its folder for %1.").arg(path)};
    auto lock = std::make_unique<QLockFile>(path);
    // The lock is held for as long as the program runs: it is stale only when its program is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        held_lock() = std::move(lock);
        return {true, {}};
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString name;
        lock->getLockInfo(&pid, &host, &name);
        return {false, QString("Zub Snippets is already running for this user (process %1): this start ends. "
                               "Use the program that is running.")
                           .arg(pid)};
    }
    return {false, QString("Zub Snippets cannot create its lock file %1, so it cannot make sure it runs only once.")
                       .arg(path)};
}

void release_single_instance()
{
    held_lock().reset();
}

} // namespace app
