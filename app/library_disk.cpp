#include "library_disk.h"

namespace app {

ReadLibrary LibraryDisk::open()
{
    if (nothing_at(path_)) {
        ReadLibrary made;
        made.records = example_snippets();
        made.index = LibraryIndex(made.records);
        made.stamp = write_library(path_, made.records, made.header, made.error);
        readable_ = made.error.isEmpty();
        known_ = made.stamp;
        return made;
    }
    ReadLibrary read = read_library(path_);
    readable_ = read.error.isEmpty();
    if (readable_)
        known_ = read.stamp;
    return read;
}

LibraryDisk::Reload LibraryDisk::reload()
{
    Reload reload;
    reload.version = version_;
    const FileStamp now = stamp_of(path_);
    if (now.exists && now == known_) {
        // The version known, also when it comes back after a spell missing or not a library (moved
        // away and back, a half-written copy put right): nobody else wrote, edits go on to it.
        reload.back = !readable_;
        readable_ = true;
        return reload;
    }
    reload.changed = true;
    ReadLibrary read = read_library(path_);
    readable_ = read.error.isEmpty();
    if (!readable_) {
        reload.error = read.error;
        return reload;
    }
    known_ = read.stamp;
    reload.version = ++version_;
    reload.index = std::move(read.index);
    reload.records = std::move(read.records);
    reload.header = std::move(read.header);
    return reload;
}

LibraryDisk::Write LibraryDisk::write(const SnippetRecords &records, const LibraryHeader &header, int version)
{
    Write write;
    if (version != version_) {
        write.stale = true;
        return write;
    }
    // A file that is not a library is written over only once it is the version known again.
    if (!readable_) {
        write.reload = reload();
        if (write.reload.changed) {
            write.error = write.reload.error;
            return write;
        }
    }
    // Only a library read whole is written over, and only while it is the version known; the file
    // is looked at just before the new one takes its place, as turning a large library into text
    // takes a while and someone else may write the file meanwhile.
    bool moved_on = false;
    const FileStamp stamp = write_library(path_, records, header, write.error, [&] {
        moved_on = stamp_of(path_) != known_;
        return !moved_on;
    });
    if (moved_on) {
        write.reload = reload();
        write.error = write.reload.error;
        return write;
    }
    // A failed write leaves the file as it was (it is written atomically): the version known.
    if (!write.error.isEmpty())
        return write;
    known_ = stamp;
    write.written = true;
    return write;
}

LibraryDisk::Write LibraryDisk::write_in_place_of_missing(const SnippetRecords &records, const LibraryHeader &header)
{
    Write write;
    const auto missing = [this] { return nothing_at(path_); };
    if (!missing())
        return write;
    // A file put there while the library is turned into text is someone else's: it stays.
    const FileStamp stamp = write_library(path_, records, header, write.error, missing);
    if (!stamp.exists)
        return write;
    known_ = stamp;
    readable_ = true;
    write.written = true;
    return write;
}

} // namespace app
