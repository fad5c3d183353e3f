#pragma once
// The library file as this program last read or wrote it. Each write hands over the whole library
// as the program holds it and is done only when the file is still the version the program knows:
// a file someone else has written since is read instead, and never written over.

#include "library_file.h"
#include "library_index.h"
#include "library_records.h"

#include <QString>

namespace app {

class LibraryDisk {
public:
    explicit LibraryDisk(QString path) : path_(std::move(path)) {}

    const QString &path() const { return path_; }

    // The file at start-up: read, or written with the examples when there is none.
    ReadLibrary open();

    // A version of the file someone else wrote, read with its index.
    struct Reload {
        bool changed = false;   // the file is not the version this program knows
        SnippetRecords records; // when changed and readable
        LibraryHeader header;
        LibraryIndex index;
        int version = 0;   // counts the versions read from someone else's writing
        QString error;     // when changed and not a library: nothing is written until it is
        bool back = false; // the version known is a library again: what waited can be written
    };
    // Reads the file again when it is not the version this program knows.
    Reload reload();

    struct Write {
        bool written = false;
        // The library handed over was made from an older version than one read since: nothing
        // was written, and that version has been handed back already.
        bool stale = false;
        Reload reload; // when someone else wrote the file since: read, nothing written
        QString error; // when it could not be read or written
    };
    // Writes the library made from the version counted by version (the Reload's count, 0 for the
    // one opened) in place of the file, unless the file or the version has moved on since.
    Write write(const SnippetRecords &records, const LibraryHeader &header, int version);
    // Writes the library where the file was when there is no file there any more (deleted, or moved
    // away and not back), and leaves a file that is there alone. For the last write at exit, after
    // which the program's copy is gone too.
    Write write_in_place_of_missing(const SnippetRecords &records, const LibraryHeader &header);

private:
    QString path_;
    FileStamp known_;       // of the version last read whole or written
    bool readable_ = false; // only a library read whole, or made here, is written
    int version_ = 0;
};

} // namespace app
