#include "library_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace app {

FileStamp stamp_of(const QString &path)
{
    const std::filesystem::path file = path.toStdU16String();
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error)
        return {};
    stamp.exists = true;
    stamp.modified = modified.time_since_epoch().count();
    return stamp;
}

ReadLibrary read_library(const QString &path)
{
    ReadLibrary read;
    // Stamped before reading: a change while reading shows as a change later.
    read.stamp = stamp_of(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QString("Cannot open the snippet library %1: %2").arg(path, file.errorString());
        return read;
    }
    ParsedLibrary parsed = parse_library(file.readAll());
    if (!parsed.error.isEmpty()) {
        read.error = QString("The snippet library %1 %2; it was left unchanged.").arg(path, parsed.error);
        return read;
    }
    read.records = std::move(parsed.records);
    read.header = std::move(parsed.header);
    return read;
}

FileStamp write_library(const QString &path, const SnippetRecords &records, const LibraryHeader &header,
                        QString &error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QString("Cannot create the folder of %1").arg(path);
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(library_json(records, header)) < 0 || !file.commit()) {
        error = QString("Cannot write the snippet library %1: %2").arg(path, file.errorString());
        return {};
    }
    return stamp_of(path);
}

} // namespace app
