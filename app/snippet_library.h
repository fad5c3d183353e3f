#pragma once
// The snippet library as the program holds it: read from the file in the per-user folder at
// start, read again whenever someone else changes the file, edited from the window and each
// snippet use counted at once, and written on a thread of its own, so that neither an edit nor a
// use ever waits for the disk, whatever the library's size.

#include "library_disk.h"
#include "library_index.h"
#include "library_records.h"

#include <hotkeys/command_table.h>

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace app {

// Uses not yet in the file, by trigger.
using UseCounts = QHash<QString, qint64>;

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

    // Takes every version of the library whose commands may have changed, as the window shows it
    // (the one loaded, each edit as it is stored, each outside change as it is taken), on a
    // thread of its own: neither the window nor a write under way waits for it. A version
    // overtaken by a newer one before its turn is skipped.
    using CommandSink = std::function<void(const SnippetRecords &)>;

    explicit SnippetLibrary(QString path, QObject *parent = nullptr);
    // Writes the edits and uses not yet written.
    ~SnippetLibrary() override;

    // Set before load().
    void set_command_sink(CommandSink sink) { command_sink_ = std::move(sink); }

    // Reads the file, or writes the example library when there is none, and starts watching it.
    // False with error() set when the file cannot be read or is not a library; such a file is
    // never written over.
    bool load();
    // The same for a file the disk has opened already, with its index (on another thread, while
    // the loading screen shows); the disk moves into the library.
    bool load(LibraryDisk opened, const ReadLibrary &read, LibraryIndex index);
    QString error() const { return error_; }
    QString path() const { return disk_.path(); }

    const SnippetRecords &records() const { return records_; }
    const LibraryIndex &index() const { return index_; }
    // The groups in the order the user gave them (the file's "groups"); groups that only the
    // snippets name may be missing.
    QStringList groups() const;
    QList<hotkeys::CommandEntry> command_entries() const { return app::command_entries(records_); }

    // Edits, made from records() (so with every use counted): they hold at once and are written
    // right after. When someone else changed the file before they were written, they are not:
    // edits_not_saved is said, and that version is read (snippets_changed). False when the
    // library is not open for writing.
    bool store(const QStringList &groups, const SnippetRecords &records);
    // The record at index replaced, or a record added when index is the number of records.
    bool store_snippet(qsizetype index, const SnippetRecord &record);
    // Whether an edit is not in the file yet.
    bool edits_unwritten() const { return edits_unwritten_ || (in_flight_ && in_flight_->edits); }
    // How many edits were stored so far: the number of the last one, which edits_written names.
    qint64 edits_stored() const { return edits_stored_; }

    // Counts one use of the snippet that trigger expands (the one the command table chose).
    // False, with a warning logged, when there is no such snippet or its count is not a number.
    bool record_use(const QString &trigger);
    // Writes the edits and uses not yet written now, waiting until they are, and stays open (before
    // the window closes, or logout replaces the program, which no destructor outlives). False when
    // edits are still not in the file: edits_not_saved has said why.
    bool flush();
    // Writes the edits and uses not yet written, waiting until they are, and stops reading and
    // writing the file (at exit; the destructor does it too).
    void close();

signals:
    // The file was changed by someone else and read again.
    void snippets_changed();
    // The edits since the last write are not in the file, and why: someone else changed the file
    // (taken_back: records() lost them, and snippets_changed follows with that version) or it
    // could not be written (they stay, and are written with the next edit).
    void edits_not_saved(const QString &why, bool taken_back);
    // The file took every edit up to the one numbered last (edits_stored()).
    void edits_written(qint64 last);

private:
    // A write on its way: what it takes into the file.
    struct Write {
        UseCounts uses;
        bool edits = false;
        qint64 last_edit = 0; // the number of the last edit it takes
    };

    bool start(const ReadLibrary &read, LibraryIndex index);
    void edited();
    // Hands the library to the writer, unless a write is on its way (its answer sends the next).
    void start_write();
    // Waits for the write on its way to end on the writer's thread and takes its answer.
    void take_write_on_its_way();
    void write_done(const LibraryDisk::Write &write);
    void start_reload();
    void reload_done(LibraryDisk::Reload reload);
    // Takes a version someone else wrote, with the uses counted here that it does not hold yet.
    void take_version(LibraryDisk::Reload reload, bool edits_lost);
    void count_unwritten_uses();
    void watch();
    void stop_disk_thread();
    // Hands records_ to the command sink.
    void commands_may_have_changed();

    QString error_;
    SnippetRecords records_; // with every edit and use, written or not
    LibraryHeader header_;
    LibraryIndex index_;
    int version_ = 0; // the disk's count of the version records_ was made from
    UseCounts unwritten_uses_;
    std::optional<Write> in_flight_;
    bool edits_unwritten_ = false;
    qint64 edits_stored_ = 0;
    bool closing_ = false;
    CommandSink command_sink_;
    // The number of the last version handed to the command sink, read on its thread.
    std::atomic<qint64> commands_version_{0};

    QTimer write_timer_;
    QTimer reload_timer_;
    QFileSystemWatcher watcher_;
    // Used on disk_thread_ only, once load() has returned, through jobs run in disk_context_.
    LibraryDisk disk_;
    QThread disk_thread_;
    QObject disk_context_;
    // Where the command sink runs.
    QThread commands_thread_;
    QObject commands_context_;
};

} // namespace app
