#pragma once
// A program that restarts itself hands over to a detached new run, which no test started. While
// this object lives the test process adopts the processes its children leave behind (it becomes
// their "child subreaper"), so such a run of the program stays within reach: found, ended and
// reaped, also when the test fails half-way. Linux only.

#include "process_stat.h"

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <unistd.h>

class AdoptedRuns {
public:
    explicit AdoptedRuns(const QString &executable) : executable_(QFileInfo(executable).canonicalFilePath())
    {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    // Whatever the test left running ends with it.
    ~AdoptedRuns()
    {
        for (const pid_t pid : running())
            end(pid);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    AdoptedRuns(const AdoptedRuns &) = delete;
    AdoptedRuns &operator=(const AdoptedRuns &) = delete;

    // The running children of this process that run the executable, except the one a QProcess
    // started (QProcess ends and reaps its own).
    QList<pid_t> running(qint64 started_by_qprocess = 0) const
    {
        QList<pid_t> found;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (number && pid != started_by_qprocess && parent_of(pid) == ::getpid()
                && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == executable_)
                found << pid;
        }
        return found;
    }

    // The arguments a process was started with, its executable first.
    static QStringList arguments_of(pid_t pid)
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        for (const QByteArray &argument : cmdline.readAll().split('\0'))
            arguments << QString::fromLocal8Bit(argument);
        arguments.removeLast(); // what follows the last terminating zero
        return arguments;
    }

    // Asks an adopted process to end, kills it when it has not ended within a while, and reaps
    // it. Its exit status when it ended by itself, else -1.
    static int end(pid_t pid)
    {
        ::kill(pid, SIGTERM);
        int status = 0;
        if (QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 20000))
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }

private:
    static pid_t parent_of(pid_t pid)
    {
        const QList<QByteArray> fields = process_stat_fields(pid);
        return fields.size() > 1 ? fields[1].toInt() : 0;
    }

    QString executable_;
};
