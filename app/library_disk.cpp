#include "library_disk.h"

namespace app {

ReadLibrary LibraryDisk::open()
{
    if (!stamp_of(path_).exists) {
        ReadLibrary made;
        made.records = example_snippets();
        made.stamp = write_library(path_, made.records, made.header, made.error);
        if (made.error.isEmpty()) {
            records_ = made.records;
            known_ = made.stamp;
            readable_ = true;
        }
        return made;
    }
    ReadLibrary read = read_library(path_);
    readable_ = read.error.isEmpty();
    if (readable_) {
        records_ = read.records;
        header_ = read.header;
        known_ = read.stamp;
    }
    return read;
}

bool LibraryDisk::read(QString &error)
{
    ReadLibrary read = read_library(path_);
    known_ = read.stamp;
    readable_ = read.error.isEmpty();
    if (!readable_) {
        error = read.error;
        return false;
    }
    records_ = std::move(read.records);
    header_ = std::move(read.header);
    return true;
}

LibraryDisk::Reload LibraryDisk::reload()
{
    Reload reload;
    if (readable_ && stamp_of(path_) == known_)
        return reload;
    reload.changed = true;
    if (read(reload.error)) {
        reload.records = records_;
        reload.header = header_;
    }
    return reload;
}

LibraryDisk::Write LibraryDisk::write_uses(const UseCounts &uses)
{
    Write write;
    if (!readable_ || stamp_of(path_) != known_) {
        QString error;
        if (!read(error)) {
            write.problems << error;
            write.retry = true;
            return write;
        }
        write.reloaded = true;
    }
    bool counted = false;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
        switch (record_uses(records_, use.key(), use.value())) {
        case UseResult::Counted:
            counted = true;
            break;
        case UseResult::NoSnippet:
            write.problems << QString("A use of a snippet was not counted: %1 no longer holds it.").arg(path_);
            break;
        case UseResult::NotANumber:
            write.problems << QString("A use of a snippet was not counted: its count in %1 is not a number and "
                                      "was left as it is.")
                                  .arg(path_);
            break;
        }
    }
    write.records = records_;
    write.header = header_;
    if (!counted)
        return write;  // nothing new for the file
    QString error;
    const FileStamp stamp = write_library(path_, records_, header_, error);
    if (!error.isEmpty()) {
        write.problems << error;
        write.retry = true;
        // The uses are counted in the version known but not in the file: read it before the
        // next write, which counts them again.
        readable_ = false;
        return write;
    }
    known_ = stamp;
    write.written = true;
    return write;
}

LibraryDisk::Replace LibraryDisk::replace(const SnippetRecords &records, const LibraryHeader &header)
{
    Replace replace;
    if (!readable_ || stamp_of(path_) != known_) {
        replace.reload = reload();
        if (replace.reload.error.isEmpty())
            return replace;
        replace.error = replace.reload.error;
        return replace;
    }
    QString error;
    const FileStamp stamp = write_library(path_, records, header, error);
    if (!error.isEmpty()) {
        replace.error = error;
        return replace;
    }
    records_ = records;
    header_ = header;
    known_ = stamp;
    replace.written = true;
    return replace;
}

} // namespace app
