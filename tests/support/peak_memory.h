#pragma once
// How high the process's resident memory rose over a stretch of a test, even where it was freed
// again before the end: the kernel's high-water mark is reset when the stretch starts (Linux).

#include <QByteArray>
#include <QFile>

// What a request may take beyond the part of a reply it reads: the network layer's own buffers and
// threads, what the sanitizers keep of the memory freed meanwhile, and what arrives while a busy
// machine holds the reading thread back.
inline constexpr qint64 REQUEST_MEMORY_SLACK = 24 * 1024 * 1024;

class PeakMemory {
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            qFatal("the peak of the resident memory cannot be reset");
        reset.close();
        start_ = status_bytes("VmRSS:");
    }

    // How far the resident memory rose above where it stood at the start, in bytes.
    qint64 growth() const { return status_bytes("VmHWM:") - start_; }

private:
    static qint64 status_bytes(const QByteArray &field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            qFatal("/proc/self/status cannot be read");
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        qFatal("/proc/self/status has no %s", field.constData());
    }

    qint64 start_ = 0;
};
