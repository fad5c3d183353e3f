// The snippet library without the running program: counting a use in the records, writing only
// over the version of the file known, and the library object that counts at once, writes edits and
// uses on its own thread and reads the file again when someone else changes it.

#include "full_disk.h"
#include "library_disk.h"
#include "library_index.h"
#include "library_records.h"
#include "snippet_library.h"

#include <hotkeys/command_table.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

using namespace app;

namespace {

constexpr qint64 MOST = std::numeric_limits<qint64>::max();

QJsonObject record(const QString &command, const QString &text, const QJsonValue &uses = 0)
{
    QJsonObject snippet{{"name", command}, {"command", command}, {"encoded_text", text}};
    if (!uses.isUndefined())
        snippet["uses"] = uses;
    return snippet;
}

QByteArray file_text(const SnippetRecords &records)
{
    return library_json(records);
}

void write_file(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

// Whether this process has a file open in the folder of path other than path itself.
bool writing_beside(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    for (const QFileInfo &open : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System)) {
        const QString target = open.symLinkTarget();
        if (target.startsWith(folder) && target != path)
            return true;
    }
    return false;
}

SnippetRecords read_file(const QString &path)
{
    return read_library(path).records;
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString path() const { return folder.filePath("library.json"); }

private slots:
    void init() { QFile::remove(path()); }

    // What the stored count becomes after one use.
    void count_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QJsonValue>("counted"); // undefined: left as it was
        QTest::newRow("zero") << QJsonValue(0) << QJsonValue(1);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QJsonValue(1);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue(1);
        QTest::newRow("largest: saturates") << QJsonValue(MOST) << QJsonValue(MOST);
        QTest::newRow("one below the largest") << QJsonValue(MOST - 1) << QJsonValue(MOST);
        QTest::newRow("real: counts on from its whole part") << QJsonValue(4.7) << QJsonValue(5);
        QTest::newRow("huge real") << QJsonValue(1e300) << QJsonValue(MOST);
        QTest::newRow("whole number as text") << QJsonValue("12") << QJsonValue(13);
        QTest::newRow("real as text") << QJsonValue(" 7.5 ") << QJsonValue(8);
        QTest::newRow("negative counts on") << QJsonValue(-3) << QJsonValue(-2);
        QTest::newRow("words: not a number") << QJsonValue("many") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("nan: not a number") << QJsonValue("NaN") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("infinity: not a number") << QJsonValue("inf") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("boolean: not a number") << QJsonValue(true) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("list: not a number") << QJsonValue(QJsonArray{1}) << QJsonValue(QJsonValue::Undefined);
    }
    void count()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, counted);
        SnippetRecords records{record("+sig", "Best", stored)};
        const UseResult result = count_uses(records[0]);
        if (counted.isUndefined()) {
            QCOMPARE(result, UseResult::NotANumber);
            QCOMPARE(records[0].value("uses"), stored);
        } else {
            QCOMPARE(result, UseResult::Counted);
            QCOMPARE(records[0].value("uses").toInteger(), counted.toInteger());
        }
    }

    // The snippet the command table chose: the last one with the trigger and a text.
    void one_use_for_the_chosen_snippet()
    {
        const SnippetRecords records{record("Sig", "first"), record("+SIG", "second"), record("+sig", ""),
                                     record("+other", "x")};
        const LibraryIndex index(records);
        QCOMPARE(index.chosen("+sig"), 1);
        QCOMPARE(index.chosen("+gone"), -1);
        const auto table = hotkeys::build_command_table(command_entries(records));
        QCOMPARE(table->value("+sig").encoded_text, records[index.chosen("+sig")].value("encoded_text").toString());
    }

    // A large file is cut into runs of items parsed on several threads: together they are what
    // the whole text holds, and a text that cannot be cut so is parsed whole, unchanged.
    void a_text_cut_in_pieces_holds_the_whole_library_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("cut");
        const QJsonObject library{{"groups", QJsonArray{"Mail"}},
                                  {"snippets",
                                   QJsonArray{record("+a", "one"), record("+b", "two [three], \"four\""),
                                              record("+c", "back\\slash {"), record("+d", "five")}},
                                  {"sync", QJsonObject{{"devices", QJsonArray{QJsonArray{1, 2}, "]"}}}}};
        QTest::newRow("indented") << QJsonDocument(library).toJson(QJsonDocument::Indented) << true;
        QTest::newRow("compact") << QJsonDocument(library).toJson(QJsonDocument::Compact) << true;
        QTest::newRow("list first, spaces around")
            << QByteArray(" { \"snippets\" : [ {\"command\":\"+x\"} , {} ,{\"a\":[]} ] , \"k\" : 1 } ") << true;
        QTest::newRow("one snippet") << QByteArray("{\"snippets\": [{\"command\": \"+x\"}]}") << true;
        QTest::newRow("no list") << QByteArray("{\"groups\": []}") << false;
        QTest::newRow("empty list") << QByteArray("{\"snippets\": []}") << true;
        QTest::newRow("list twice") << QByteArray("{\"snippets\": [{}], \"snippets\": [{}, {}]}") << false;
        QTest::newRow("trailing comma") << QByteArray("{\"snippets\": [{}, ]}") << false;
        QTest::newRow("cut short") << QByteArray("{\"snippets\": [{\"a\": \"b}]}") << false;
        QTest::newRow("not an object") << QByteArray("[{\"snippets\": [{}]}]") << false;
    }
    void a_text_cut_in_pieces_holds_the_whole_library()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, cut);
        const ParsedLibrary whole = parse_library(text);
        for (const int runs : {1, 2, 3, 8}) {
            QByteArray cut_text = text;
            cut_text.detach();
            const std::optional<LibraryPieces> pieces = split_library(cut_text, runs);
            QCOMPARE(pieces.has_value(), cut);
            if (!pieces)
                continue;
            QVERIFY(pieces->item_runs.size() <= runs);
            const std::optional<ParsedLibrary> parsed = parse_pieces(*pieces);
            QVERIFY(parsed);
            QCOMPARE(parsed->records, whole.records);
            QCOMPARE(parsed->header, whole.header);
            join_library(cut_text, *pieces);
            QCOMPARE(cut_text, text);
        }
    }

    // A large file is read into a buffer made for it: it holds every byte of the file, indexed
    // as a whole; and a large file that is not a library is still refused and left as it is.
    void large_file_read_whole_data()
    {
        QTest::addColumn<bool>("cut_short");
        QTest::newRow("whole") << false;
        QTest::newRow("its last brace missing") << true;
    }
    void large_file_read_whole()
    {
        QFETCH(bool, cut_short);
        SnippetRecords records;
        // Each command four times, in runs parsed (and indexed) on different threads.
        for (int i = 0; i < 6000; ++i)
            records.append(record(QString("+s%1").arg(i % 1500), QString(1000, QChar(u'a' + i % 26)), i % 3));
        QByteArray text = file_text(records);
        QVERIFY(text.size() > 5 * 1024 * 1024);
        if (cut_short)
            text.chop(text.size() - text.lastIndexOf('}'));
        write_file(path(), text);
        const ReadLibrary read = read_library(path());
        if (!cut_short) {
            QVERIFY(read.error.isEmpty());
            QCOMPARE(read.records, records);
            const LibraryIndex whole(records);
            QCOMPARE(read.index.size(), records.size());
            for (const QString trigger : {"+s0", "+s749", "+s1499"})
                QCOMPARE(read.index.with_trigger(trigger), whole.with_trigger(trigger));
            QCOMPARE(read.index.characters_saved(), whole.characters_saved());
            return;
        }
        QVERIFY(read.error.contains("not valid JSON"));
        QVERIFY(read.records.isEmpty());
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), text);
    }

    void examples_written_when_missing()
    {
        LibraryDisk disk(path());
        const ReadLibrary opened = disk.open();
        QVERIFY(opened.error.isEmpty());
        QCOMPARE(read_file(path()), example_snippets());
    }

    // Someone else writes the file between two writes: the second is not done, their version is
    // read instead, and a write made from the version before it is refused as well.
    void never_written_over_an_outside_edit()
    {
        write_file(path(), file_text({record("+sig", "Best", 5)}));
        LibraryDisk disk(path());
        const ReadLibrary opened = disk.open();
        QVERIFY(opened.error.isEmpty());
        QVERIFY(disk.write({record("+sig", "Best", 6)}, opened.header, 0).written);

        SnippetRecords edited = read_file(path());
        edited[0].set_text(SnippetRecord::Text::Description, "edited by hand");
        // A size of its own gives it a stamp of its own, however coarse the file system's clock.
        write_file(path(), file_text(edited) + "\n");

        const LibraryDisk::Write refused = disk.write({record("+sig", "Best", 7)}, opened.header, 0);
        QVERIFY(!refused.written);
        QVERIFY(refused.reload.changed);
        QCOMPARE(refused.reload.version, 1);
        QCOMPARE(refused.reload.records, edited);
        QVERIFY(disk.write({record("+sig", "Best", 7)}, opened.header, 0).stale);
        QCOMPARE(read_file(path()), edited);

        edited[0].set_uses(7);
        QVERIFY(disk.write(edited, opened.header, 1).written);
        QCOMPARE(read_file(path()), edited);
        QVERIFY(!disk.reload().changed); // its own write is the version it knows
    }
    // Someone else writes the file while a large library is turned into text: the new file is
    // thrown away, and their version is read instead.
    void never_written_over_an_edit_made_during_the_write()
    {
        QTemporaryDir own_folder;
        const QString path = own_folder.filePath("library.json");
        write_file(path, file_text({record("+sig", "Best", 5)}));
        LibraryDisk disk(path);
        const ReadLibrary opened = disk.open();
        QVERIFY(opened.error.isEmpty());
        SnippetRecords large;
        for (int i = 0; i < 50000; ++i)
            large.append(record(QString("+s%1").arg(i), QString(200, QChar(u'a' + i % 26))));
        const QByteArray theirs = file_text({record("+sig", "edited by hand", 5)});

        // Once the new file is open (it may have no name until it takes the old one's place),
        // someone else writes. The file is looked for now and then rather than without a pause:
        // the write takes seconds, and on a loaded machine a look that never pauses takes the
        // processor from the write it waits for.
        std::atomic<bool> done = false;
        std::thread outside([&] {
            while (!done && !writing_beside(path))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!done)
                write_file(path, theirs);
        });
        const LibraryDisk::Write write = disk.write(large, opened.header, 0);
        done = true;
        outside.join();

        QVERIFY(!write.written);
        QVERIFY(write.reload.changed);
        QCOMPARE(write.reload.records, read_file(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), theirs);
        QCOMPARE(QDir(own_folder.path()).entryList(QDir::Files), QStringList{"library.json"});
    }

    // The disk is full when an edit is saved: the user is told, the file keeps its last version
    // whole (no temporary file left beside it), and the edit waits to be written once there is room.
    void a_full_disk_keeps_the_file_and_the_edit_data()
    {
        QTest::addColumn<int>("snippets");
        QTest::newRow("small: the text waits in a buffer") << 1;
        QTest::newRow("large: the text goes to the disk at once") << 2000;
    }
    void a_full_disk_keeps_the_file_and_the_edit()
    {
        QFETCH(int, snippets);
        SnippetRecords records;
        for (int i = 0; i < snippets; ++i)
            records.append(record(QString("+s%1").arg(i), "Best regards"));
        const QByteArray before = file_text(records);
        write_file(path(), before);
        SnippetLibrary library(path());
        QVERIFY(library.load());
        QSignalSpy not_saved(&library, &SnippetLibrary::edits_not_saved);
        {
            const FullDisk full(before.size() / 2);
            QVERIFY(library.store_snippet(snippets, record("+new", "New")));
            QVERIFY(!library.flush());
        }
        QCOMPARE(not_saved.size(), 1);
        QVERIFY(not_saved[0][0].toString().contains(path()));
        // Why, as the disk says it: a full disk here is a file size limit.
        QVERIFY2(not_saved[0][0].toString().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(not_saved[0][0].toString()));
        QCOMPARE(not_saved[0][1].toBool(), false); // the edit is kept, not taken back
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"library.json"});

        QVERIFY(library.flush());
        QCOMPARE(library.records().size(), snippets + 1);
        QCOMPARE(read_file(path()), library.records());
    }

    // The file is not a library for a while (moved away, or half written by someone) and then
    // comes back as the version this program last wrote: nobody else wrote it, so the edit saved
    // meanwhile is written into it as soon as it is back, not thrown away as someone else's change.
    void an_edit_waits_for_the_known_version_to_come_back_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("moved away and back") << true;
        QTest::newRow("half written and put right") << false;
    }
    void an_edit_waits_for_the_known_version_to_come_back()
    {
        QFETCH(bool, moved);
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        SnippetLibrary library(path());
        QVERIFY(library.load());
        QSignalSpy not_saved(&library, &SnippetLibrary::edits_not_saved);
        const std::filesystem::path file = path().toStdU16String();
        const auto modified = std::filesystem::last_write_time(file);
        QFile known(path());
        QVERIFY(known.open(QIODevice::ReadOnly));
        const QByteArray known_text = known.readAll();
        known.close();

        const QString away = path() + ".away";
        if (moved)
            QVERIFY(QFile::rename(path(), away));
        else
            write_file(path(), known_text.left(known_text.size() / 2));
        QVERIFY(library.store_snippet(0, record("+sig", "Edited", 0)));
        QVERIFY(!library.flush());
        QCOMPARE(not_saved.size(), 1);
        QCOMPARE(not_saved[0][1].toBool(), false); // the edit is kept

        if (moved) {
            QVERIFY(QFile::rename(away, path()));
        } else {
            write_file(path(), known_text);
            std::filesystem::last_write_time(file, modified);
        }
        QTRY_COMPARE_WITH_TIMEOUT(read_file(path()).value(0).value("encoded_text").toString(), "Edited", 10000);
        QCOMPARE(not_saved.size(), 1);
        QCOMPARE(library.records()[0].value("encoded_text").toString(), "Edited");
    }

    // The file is gone while the program runs (deleted by hand or by a tool) and does not come back:
    // at exit the library with the edits saved since is written where it was, as nothing is there
    // to write over; otherwise the whole library ended with the program. Uses alone do not bring
    // back a file someone deleted, and a file that came back as someone else's is left alone.
    void a_library_gone_at_exit_is_written_with_the_edits_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("folder_gone");
        QTest::addColumn<bool>("other_file_back");
        QTest::addColumn<QStringList>("expected"); // the file's texts after exit, none: no file
        QTest::newRow("an edit saved") << true << false << false << QStringList{"Best", "New"};
        QTest::newRow("its folder gone too") << true << true << false << QStringList{"Best", "New"};
        QTest::newRow("a use alone") << false << false << false << QStringList{};
        QTest::newRow("another file there by exit") << true << false << true << QStringList{"Other"};
    }
    void a_library_gone_at_exit_is_written_with_the_edits()
    {
        QFETCH(bool, edit);
        QFETCH(bool, folder_gone);
        QFETCH(bool, other_file_back);
        QFETCH(QStringList, expected);
        const QString inner = folder.filePath("ZubDesk/library.json");
        QVERIFY(QDir().mkpath(QFileInfo(inner).absolutePath()));
        const auto cleanup = qScopeGuard([&] { QDir(QFileInfo(inner).absolutePath()).removeRecursively(); });
        write_file(inner, file_text({record("+sig", "Best", 0)}));
        {
            SnippetLibrary library(inner);
            QVERIFY(library.load());
            if (folder_gone)
                QVERIFY(QDir(QFileInfo(inner).absolutePath()).removeRecursively());
            else
                QVERIFY(QFile::remove(inner));
            if (edit) {
                QVERIFY(library.store_snippet(1, record("+new", "New")));
                QVERIFY(!library.flush()); // while the program runs it waits for the file to come back
            } else {
                QVERIFY(library.record_use("+sig"));
            }
            if (other_file_back)
                write_file(inner, file_text({record("+other", "Other")}));
            library.close();
        }
        QStringList texts;
        for (const SnippetRecord &snippet : read_file(inner))
            texts << snippet.value("encoded_text").toString();
        QCOMPARE(texts, expected);
        QCOMPARE(QFileInfo::exists(inner), !expected.isEmpty());
    }

    // The listener's commands follow an edit without waiting for the file to take it, so that a
    // command typed right after a save expands as saved; an outside change read instead wins. Each
    // version reaches them once at most (one overtaken before its turn is skipped): a rebuild
    // empties what the user is typing, so a write tried again (the next use's, on a full disk)
    // hands nothing over again.
    void commands_follow_an_edit_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<int>("versions"); // handed to the commands at most, the one loaded included
        QTest::newRow("the file takes the edit") << "takes"
                                                 << "New" << 2;
        QTest::newRow("the disk is full") << "full"
                                          << "New" << 2;
        QTest::newRow("changed outside meanwhile") << "outside"
                                                   << "By hand" << 3;
    }
    void commands_follow_an_edit()
    {
        QFETCH(QString, file);
        QFETCH(QString, expanded);
        QFETCH(int, versions);
        const QByteArray before = file_text({record("+sig", "Best")});
        write_file(path(), before);
        SnippetLibrary library(path());
        std::mutex mutex;
        hotkeys::CommandTable commands;
        int handed = 0;
        library.set_command_sink([&](const SnippetRecords &records) {
            const std::shared_ptr<const hotkeys::CommandTable> table =
                hotkeys::build_command_table(command_entries(records));
            const std::lock_guard lock(mutex);
            commands = *table;
            ++handed;
        });
        const auto handed_so_far = [&] {
            const std::lock_guard lock(mutex);
            return handed;
        };
        const auto expanded_now = [&] {
            const std::lock_guard lock(mutex);
            return commands.value("+sig").encoded_text;
        };
        QVERIFY(library.load());
        QTRY_COMPARE_WITH_TIMEOUT(handed_so_far(), 1, 10000);
        if (file == "outside")
            write_file(path(), file_text({record("+sig", "By hand")}));
        {
            std::optional<FullDisk> full;
            if (file == "full")
                full.emplace(before.size() / 2);
            QVERIFY(library.store_snippet(0, record("+sig", "New")));
            library.flush();
            QVERIFY(library.record_use("+sig"));
            library.flush();
        }
        // The last version handed over is the last one built: none is handed after it.
        QTRY_COMPARE_WITH_TIMEOUT(expanded_now(), expanded, 10000);
        QVERIFY(handed_so_far() <= versions);
    }

    // A save made while the write of the one before is still on its way (a large library takes a
    // while) reaches the commands at once, not when that write ends: the new command expands
    // and the old one no longer does. Nothing here runs this thread's events, which the write's
    // end would need.
    void commands_follow_an_edit_while_a_write_runs()
    {
        write_file(path(), file_text({record("+sig", "Best")}));
        SnippetLibrary library(path());
        std::mutex mutex;
        std::condition_variable handed;
        QStringList triggers;
        library.set_command_sink([&](const SnippetRecords &records) {
            const std::shared_ptr<const hotkeys::CommandTable> table =
                hotkeys::build_command_table(command_entries(records));
            {
                const std::lock_guard lock(mutex);
                triggers = table->keys();
                triggers.sort();
            }
            handed.notify_all();
        });
        QVERIFY(library.load());
        QVERIFY(library.store_snippet(1, record("+first", "First")));
        QVERIFY(library.store_snippet(0, record("+renamed", "Best")));
        const QStringList expected{"+first", "+renamed"};
        std::unique_lock lock(mutex);
        QVERIFY(handed.wait_for(lock, std::chrono::seconds(10), [&] { return triggers == expected; }));
    }

    // A use is counted at once but written later, off the GUI thread; closing writes the rest.
    void uses_written_after_the_expansion()
    {
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        {
            SnippetLibrary library(path());
            QVERIFY(library.load());
            QVERIFY(library.record_use("+sig"));
            QVERIFY(library.record_use("+sig"));
            QCOMPARE(library.records()[0].value("uses").toInteger(), 2);
            QCOMPARE(read_file(path())[0].value("uses").toInteger(), 0); // not yet written
            QTRY_COMPARE_WITH_TIMEOUT(read_file(path())[0].value("uses").toInteger(), 2, 10000);
            QVERIFY(library.record_use("+sig"));
            library.close();
            QCOMPARE(read_file(path())[0].value("uses").toInteger(), 3);
        }
        QCOMPARE(read_file(path())[0].value("uses").toInteger(), 3);
    }

    // Before logout replaces the program: an edit and a use are in the file when flush returns,
    // and the library still takes the next ones.
    void flush_writes_at_once_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("use");
        QTest::newRow("an edit") << true << false;
        QTest::newRow("a use") << false << true;
        QTest::newRow("both") << true << true;
    }
    void flush_writes_at_once()
    {
        QFETCH(bool, edit);
        QFETCH(bool, use);
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        SnippetLibrary library(path());
        QVERIFY(library.load());
        if (use)
            QVERIFY(library.record_use("+sig"));
        if (edit)
            QVERIFY(library.store_snippet(1, record("+new", "New")));
        QVERIFY(library.flush());
        QCOMPARE(read_file(path()), library.records());
        QVERIFY(library.store_snippet(0, record("+sig", "Best regards", use ? 1 : 0)));
        QVERIFY(library.flush());
        QCOMPARE(read_file(path())[0].value("encoded_text").toString(), "Best regards");
    }

    // An outside change is read again, announced and logged, whether the file watch finds it or
    // a write of the uses meets it first; a use not yet written is kept in it.
    void outside_change_is_read_again_data()
    {
        QTest::addColumn<bool>("met_by_a_write");
        QTest::newRow("found by the file watch") << false;
        QTest::newRow("met by a write") << true;
    }
    void outside_change_is_read_again()
    {
        QFETCH(bool, met_by_a_write);
        QLoggingCategory::setFilterRules(QStringLiteral("zub.app.debug=true"));
        const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
        QTest::ignoreMessage(QtDebugMsg, "the library file was changed by someone else; it was read again");
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        SnippetLibrary library(path());
        QVERIFY(library.load());
        QSignalSpy changed(&library, &SnippetLibrary::snippets_changed);
        QVERIFY(library.record_use("+sig"));
        write_file(path(), file_text({record("+sig", "Best", 10), record("+new", "New", 0)}));
        // The write runs before the event loop can hand this thread the file watch's news.
        if (met_by_a_write)
            QVERIFY(library.flush());
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 10000);
        QCOMPARE(library.records().size(), 2);
        QCOMPARE(library.records()[0].value("uses").toInteger(), 11);
        library.close();
        QCOMPARE(read_file(path())[0].value("uses").toInteger(), 11);
        QCOMPARE(read_file(path())[1].value("command").toString(), "+new");
    }

    // An edit holds at once and is written on the writer's thread; one that meets an outside
    // change not read yet is not written, and that version is taken with the uses counted here.
    void edits_written_after_the_call_data()
    {
        QTest::addColumn<bool>("changed_outside");
        QTest::newRow("file as known") << false;
        QTest::newRow("file changed outside") << true;
    }
    void edits_written_after_the_call()
    {
        QFETCH(bool, changed_outside);
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        SnippetLibrary library(path());
        QVERIFY(library.load());
        QSignalSpy not_saved(&library, &SnippetLibrary::edits_not_saved);
        QSignalSpy changed(&library, &SnippetLibrary::snippets_changed);
        QVERIFY(library.record_use("+sig"));
        if (changed_outside)
            write_file(path(), file_text({record("+sig", "Best by hand", 10)}));
        SnippetRecord edited = library.records()[0];
        edited.set_text(SnippetRecord::Text::Description, "edited");
        QVERIFY(library.store_snippet(0, edited));
        QVERIFY(library.store_snippet(1, record("+new", "New")));
        QCOMPARE(library.records().size(), 2);
        QCOMPARE(library.index().chosen("+new"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!library.edits_unwritten(), 10000);
        if (changed_outside) {
            QCOMPARE(not_saved.count(), 1);
            QCOMPARE(not_saved.first().at(1).toBool(), true);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(library.records().size(), 1);
            QCOMPARE(library.records()[0].value("encoded_text").toString(), "Best by hand");
            QCOMPARE(library.records()[0].value("uses").toInteger(), 11);
            QCOMPARE(read_file(path())[0].value("encoded_text").toString(), "Best by hand");
        } else {
            QCOMPARE(not_saved.count(), 0);
            QCOMPARE(read_file(path()), library.records());
            QCOMPARE(read_file(path())[0].value("uses").toInteger(), 1);
        }
        library.close();
        QCOMPARE(read_file(path())[0].value("uses").toInteger(), changed_outside ? 11 : 1);
    }
};

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
