#include "library_disk.h"

namespace app {

ReadLibrary LibraryDisk::open()
{
    if (!stamp_of(path_).exists) {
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
    known_ = read.stamp;
    return read;
}

LibraryDisk::Reload LibraryDisk::reload()
{
    Reload reload;
    reload.version = version_;
    if (readable_ && stamp_of(path_) == known_)
        return reload;
    reload.changed = true;
    ReadLibrary read = read_library(path_);
    known_ = read.stamp;
    readable_ = read.error.isEmpty();
    if (!readable_) {
        reload.error = read.error;
        return reload;
    }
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
    // Only a library read whole is written over, and only while it is the version known; the file
    // is looked at just before the new one takes its place, as turning a large library into text
    // takes a while and someone else may write the file meanwhile.
    bool moved_on = !readable_;
    const FileStamp stamp = moved_on ? FileStamp{} : write_library(path_, records, header, write.error, [&] {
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

} // namespace app
