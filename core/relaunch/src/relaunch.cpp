/*
 * Keeps the single-instance release in a function-local static and starts the next run of the
 * program's own executable. set_single_instance_release stores the release.
 * release_single_instance calls it and logs any exception it throws. start_new_run starts a
 * detached copy. replace_run runs execv elsewhere, and on Windows it starts a detached copy and
 * exits.
 */
#include "relaunch/relaunch.h"

#include "logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace relaunch {
namespace {

std::function<void()> &registered_release()
{
    // A function-local static is built on first use, so it does not depend on static
    // initialisation order.
    static std::function<void()> release;
    return release;
}

QString cannot_start(const QString &reason)
{
    return QStringLiteral("The program cannot be started again: %1").arg(reason);
}

} // namespace

void set_single_instance_release(std::function<void()> release)
{
    registered_release() = std::move(release);
}

void release_single_instance()
{
    const std::function<void()> &release = registered_release();
    // An empty function, for example after set_single_instance_release({}), counts as nothing
    // registered.
    if (!release)
        return;
    try {
        release();
    } catch (const std::exception &error) {
        qCWarning(lc_relaunch) << "releasing the single-instance lock failed:" << error.what();
    } catch (...) {
        qCWarning(lc_relaunch) << "releasing the single-instance lock failed";
    }
}

bool start_new_run(QString *error)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // startDetached does not wait for the child, and the child outlives this process. The QProcess
    // object only carries the program path and the error text.
    if (process.startDetached()) {
        qCDebug(lc_relaunch) << "started a new run of" << process.program();
        return true;
    }
    if (error)
        *error = cannot_start(process.errorString());
    return false;
}

QString replace_run(const QStringList &arguments)
{
    const QString program = QCoreApplication::applicationFilePath();
    // Flushes every C output stream first, because execv drops unwritten stdio buffers and _Exit
    // skips flushing.
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    // Windows cannot replace a running process: the new run starts beside this one, which ends.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!process.startDetached())
        return cannot_start(process.errorString());
    // _Exit ends the process at once, without static destructors or atexit handlers.
    std::_Exit(0);
#else
    // The byte arrays own the argument bytes and argv only points into them. Storage is complete
    // before any pointer is taken, so no later growth moves them.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    // execv needs a null pointer to end the list. For example, arguments {"--x"} give {path,
    // "--x", nullptr}.
    argv.push_back(nullptr);
    ::execv(argv.front(), argv.data());
    // execv returns only on failure, with errno set.
    return cannot_start(QString::fromLocal8Bit(std::strerror(errno)));
#endif
}

} // namespace relaunch
