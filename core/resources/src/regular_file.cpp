/*
 * Opens only paths that are regular files or do not exist, refusing folders, pipes and devices
 * before open() is tried. read_regular_file opens through open_regular_file and then checks the
 * limit twice: once against the size, and once against a read of one byte past the limit.
 */
#include "resources/regular_file.h"

#include <QFileInfo>

namespace resources {

bool open_regular_file(QFile &file, QString *error)
{
    const QFileInfo info(file.fileName());
    // A missing path passes this test, and file.open then reports its own error. isFile follows
    // links, so a link to a regular file is opened.
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = info.isDir() ? QStringLiteral("it is a folder, not a file")
                                  : QStringLiteral("it is not a regular file (a pipe or a device)");
        return false;
    }
    if (file.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

std::optional<QByteArray> read_regular_file(const QString &path, qint64 limit, QString *error)
{
    QFile file(path);
    if (!open_regular_file(file, error))
        return std::nullopt;
    const auto too_large = [limit, error] {
        if (error)
            *error = QStringLiteral("it is larger than %1 KiB").arg(limit / 1024);
        return std::nullopt;
    };
    if (file.size() > limit)
        return too_large();
    // One byte past the limit is asked for: a file that grew since its size was taken is caught.
    QByteArray text = file.read(limit + 1);
    if (text.size() > limit)
        return too_large();
    // A read that stopped on an error counts as a failure, and no partial text is returned.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return text;
}

} // namespace resources
