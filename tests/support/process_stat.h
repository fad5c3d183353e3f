#pragma once
// What /proc/PID/stat tells of another process: its parent, and the processor time it has used.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// The fields after the process's name, which may hold anything ("pid (name) state ppid ..."): the
// first is its state, field 3 of proc(5). None once the process is gone.
inline QList<QByteArray> process_stat_fields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The processor time the process has used, user and system, in clock ticks; -1 once it is gone.
inline qint64 processor_ticks(qint64 pid)
{
    const QList<QByteArray> fields = process_stat_fields(pid);
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}
