#pragma once
// The library file as this program last read or wrote it, and the uses it writes into it. A
// use is always written into the file's current version: when someone else has written the
// file since, that version is read first and the use counted there, so no outside edit is lost.

#include "library_file.h"
#include "library_records.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace app {

// Uses not yet in the file, by trigger.
using UseCounts = QHash<QString, qint64>;

class LibraryDisk {
public:
    explicit LibraryDisk(QString path) : path_(std::move(path)) {}

    const QString &path() const { return path_; }

    // The file at start-up: read, or written with the examples when there is none.
    ReadLibrary open();

    struct Reload {
        bool changed = false;   // the file is not the version this program knows
        SnippetRecords records; // when changed and readable
        LibraryHeader header;
        QString error;          // when changed and not a library: nothing is written until it is
    };
    // Reads the file again when it is not the version this program knows.
    Reload reload();

    struct Write {
        bool written = false;
        bool retry = false;      // the file could not be read or written: the uses are still to write
        bool reloaded = false;   // the uses went into a version someone else wrote
        SnippetRecords records;  // the file's content now, when written
        LibraryHeader header;
        QStringList problems;    // uses that could not be counted, and why the file was not written
    };
    // Counts the uses into the file's current version and writes it.
    Write write_uses(const UseCounts &uses);

    struct Replace {
        bool written = false;
        Reload reload;  // when someone else wrote the file since: read again, nothing written
        QString error;  // when it could not be read or written
    };
    // Writes an edited library in place of the version known, with every use it counts. When the
    // file is not that version any more, it is read again instead and nothing is written, so an
    // outside edit is never thrown away.
    Replace replace(const SnippetRecords &records, const LibraryHeader &header);

private:
    bool read(QString &error);

    QString path_;
    SnippetRecords records_;  // the version known
    LibraryHeader header_;
    FileStamp known_;
    bool readable_ = false;   // only a library read whole, or made here, is written
};

} // namespace app
