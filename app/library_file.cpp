#include "library_file.h"

#include "parse_heaps.h"

#include <resources/regular_file.h>
#include <resources/whole_file.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace app {

namespace {

// From this size the text's buffer is asked for in huge pages: a large library's text fills tens
// of thousands of fresh 4 KB pages, and taking each one costs more than reading into it.
constexpr qint64 HUGE_PAGES_FROM = 4 * 1024 * 1024;

// The file's whole text, as readAll() gives it.
QByteArray read_whole(QFile &file)
{
    const qint64 expected = file.size();
    if (expected < HUGE_PAGES_FROM)
        return file.readAll();
    QByteArray text(expected, Qt::Uninitialized);
    prefer_huge_pages(text.data(), expected);
    const qint64 read = file.read(text.data(), expected);
    if (read < 0)
        return {};
    text.truncate(read);
    // A file that grew since its size was taken is read to its end, as readAll() does.
    if (const QByteArray rest = file.readAll(); !rest.isEmpty())
        text += rest;
    return text;
}

// The indexes of a large library's shares, each built on the thread that parsed its share while
// the others are still parsed.
class ShareIndexes {
public:
    void add(qsizetype share, std::span<const SnippetRecord> records)
    {
        LibraryIndex index(records);
        const std::lock_guard lock(mutex_);
        shares_.emplace(share, std::move(index));
    }

    // The index of records: the shares' indexes joined when they hold every record, in order;
    // otherwise (a text parsed whole) built here.
    LibraryIndex take(const SnippetRecords &records)
    {
        LibraryIndex joined;
        qsizetype expected = 0;
        for (auto &[share, index] : shares_) {
            if (share != expected++)
                return LibraryIndex(records);
            joined.follow_with(std::move(index));
        }
        if (joined.size() != records.size())
            return LibraryIndex(records);
        return joined;
    }

private:
    std::mutex mutex_;
    std::map<qsizetype, LibraryIndex> shares_;
};

} // namespace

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

bool nothing_at(const QString &path)
{
    return !QFileInfo::exists(path);
}

ReadLibrary read_library(const QString &path)
{
    ReadLibrary read;
    // Stamped before reading: a change while reading shows as a change later.
    read.stamp = stamp_of(path);
    QFile file(path);
    if (QString reason; !resources::open_regular_file(file, &reason)) {
        read.error = QString("Cannot open the snippet library %1: %2").arg(path, reason);
        return read;
    }
    ShareIndexes share_indexes;
    ParsedLibrary parsed =
        parse_library(read_whole(file), [&share_indexes](qsizetype share, std::span<const SnippetRecord> records) {
            share_indexes.add(share, records);
        });
    if (!parsed.error.isEmpty()) {
        read.error = QString("The snippet library %1 %2; it was left unchanged.").arg(path, parsed.error);
        return read;
    }
    read.index = share_indexes.take(parsed.records);
    read.records = std::move(parsed.records);
    read.header = std::move(parsed.header);
    return read;
}

FileStamp write_library(const QString &path, const SnippetRecords &records, const LibraryHeader &header, QString &error,
                        const std::function<bool()> &may_replace)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QString("Cannot create the folder of %1").arg(path);
        return {};
    }
    QSaveFile file(path);
    const bool complete =
        file.open(QIODevice::WriteOnly) && resources::write_whole(file, library_json(records, header));
    if (complete && may_replace && !may_replace())
        return {}; // the new file is thrown away, the old one stays
    if (!complete || !file.commit()) {
        error = QString("Cannot write the snippet library %1: %2").arg(path, file.errorString());
        return {};
    }
    return stamp_of(path);
}

} // namespace app
