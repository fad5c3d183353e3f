#pragma once
// The snippet library as the program holds it: read from the file in the per-user folder at
// start, read again whenever someone else changes the file, and each snippet use counted at once
// and written shortly after, on a thread of its own, whatever the library's size.

#include "library_disk.h"
#include "library_records.h"

#include <hotkeys/command_table.h>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace app {

class SnippetLibrary final : public QObject {
    Q_OBJECT

public:
    // Uses are written this long after the last one, so that a burst is written once and never
    // while an expansion still runs.
    static constexpr std::chrono::milliseconds WRITE_DELAY{1000};
    // An outside change is read once the writer has been quiet this long.
    static constexpr std::chrono::milliseconds RELOAD_DELAY{200};

    // The library file: <per-user data folder>/ZubDesk/library.json.
    static QString default_path();

    explicit SnippetLibrary(QString path, QObject *parent = nullptr);
    // Writes the uses not yet written.
    ~SnippetLibrary() override;

    // Reads the file, or writes the example library when there is none, and starts watching it.
    // False with error() set when the file cannot be read or is not a library; such a file is
    // never written over.
    bool load();
    // The same for a file the disk has opened already (on another thread, while the loading
    // screen shows); the disk moves into the library.
    bool load(LibraryDisk opened, const ReadLibrary &read);
    QString error() const { return error_; }
    QString path() const { return disk_.path(); }

    const SnippetRecords &records() const { return records_; }
    // The groups in the order the user gave them (the file's "groups"); groups that only the
    // snippets name may be missing.
    QStringList groups() const;
    // Writes an edited library (made from records(), so with every use counted) in place of the
    // file. False, with error() set, when it could not be written, or when someone else changed
    // the file since: that version is read again (snippets_changed) and nothing is written.
    bool store(const QStringList &groups, const SnippetRecords &records);
    QList<hotkeys::CommandEntry> command_entries() const { return app::command_entries(records_); }

    // Counts one use of the snippet that trigger expands (the one the command table chose).
    // False, with a warning logged, when there is no such snippet or its count is not a number.
    bool record_use(const QString &trigger);
    // Writes the uses not yet written, waiting until they are, and stops reading and writing the
    // file (at exit; the destructor does it too).
    void close();

signals:
    // The file was changed by someone else and read again: the commands need rebuilding.
    void snippets_changed();

private:
    void start_write();
    void write_done(const LibraryDisk::Write &write);
    void start_reload();
    void reload_done(const LibraryDisk::Reload &reload);
    bool start(const ReadLibrary &read);
    void take_records(SnippetRecords records, LibraryHeader header);
    // Waits until the writer has answered the job it may be running.
    void settle_writer();
    void watch();
    void stop_disk_thread();

    QString error_;
    SnippetRecords records_;  // with every use counted, written or not
    LibraryHeader header_;
    int version_ = 0;         // counts the versions read from someone else's writing
    UseCounts unwritten_;     // uses not yet handed to the writer
    UseCounts in_flight_;     // uses the writer is writing now
    bool writing_ = false;
    bool closing_ = false;

    QTimer write_timer_;
    QTimer reload_timer_;
    QFileSystemWatcher watcher_;
    // Used on disk_thread_ only, once load() has returned, through jobs run in disk_context_.
    LibraryDisk disk_;
    QThread disk_thread_;
    QObject disk_context_;
};

} // namespace app
