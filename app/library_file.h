#pragma once
// The snippet library file on disk: read whole, written whole and atomically, and told apart from
// a copy that someone else has written since (by hand, a sync tool, another copy of the program).

#include "library_index.h"
#include "library_records.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace app {

// What identifies one version of the file: it changes whenever the file is written.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t modified = 0; // the file clock's ticks
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp stamp_of(const QString &path);

// Whether nothing is at path: no file, and no folder, pipe or device in a file's place either.
bool nothing_at(const QString &path);

struct ReadLibrary {
    SnippetRecords records;
    LibraryHeader header;
    LibraryIndex index; // of records
    FileStamp stamp;
    QString error; // empty when read; the file is then never written over
};

// Reads the library and indexes it; error names the file and why it cannot be used.
ReadLibrary read_library(const QString &path);

// Writes records atomically (the old file stays whole until the new one is complete). Returns the
// new file's stamp; on failure an empty stamp and error set. may_replace, when given, is asked
// once the new file is complete, just before it takes the old one's place: false leaves the old
// file as it is and returns an empty stamp with no error.
FileStamp write_library(const QString &path, const SnippetRecords &records, const LibraryHeader &header, QString &error,
                        const std::function<bool()> &may_replace = {});

} // namespace app
