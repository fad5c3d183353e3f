// The snippet library without the running program: counting a use in the records, writing uses
// into the file's current version so that outside edits survive, and the library object that
// counts at once, writes later on its own thread and reads the file again when someone else
// changes it.

#include "library_disk.h"
#include "library_records.h"
#include "snippet_library.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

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
        QTest::addColumn<QJsonValue>("counted");  // undefined: left as it was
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
        QTest::newRow("boolean: not a number") << QJsonValue(true) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("list: not a number") << QJsonValue(QJsonArray{1}) << QJsonValue(QJsonValue::Undefined);
    }
    void count()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, counted);
        SnippetRecords records{record("+sig", "Best", stored)};
        const UseResult result = record_uses(records, "+sig");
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
        SnippetRecords records{record("Sig", "first"), record("+SIG", "second"), record("+sig", ""),
                               record("+other", "x")};
        QCOMPARE(record_uses(records, "+sig", 3), UseResult::Counted);
        QCOMPARE(records[0]["uses"].toInteger(), 0);
        QCOMPARE(records[1]["uses"].toInteger(), 3);
        QCOMPARE(records[2]["uses"].toInteger(), 0);
        QCOMPARE(records[3]["uses"].toInteger(), 0);
        QCOMPARE(record_uses(records, "+gone"), UseResult::NoSnippet);
        // The command table agrees on the body.
        const auto entries = command_entries(records);
        QCOMPARE(entries.size(), 4);
    }

    void examples_written_when_missing()
    {
        LibraryDisk disk(path());
        const ReadLibrary opened = disk.open();
        QVERIFY(opened.error.isEmpty());
        QCOMPARE(read_file(path()), example_snippets());
    }

    // Someone else writes the file between two uses: the second use goes into their version.
    void use_written_into_an_outside_edit()
    {
        write_file(path(), file_text({record("+sig", "Best", 5)}));
        LibraryDisk disk(path());
        QVERIFY(disk.open().error.isEmpty());
        QVERIFY(disk.write_uses({{"+sig", 1}}).written);

        SnippetRecords edited = read_file(path());
        edited[0]["description"] = "edited by hand";
        edited.append(record("+new", "New", 0));
        QTest::qWait(20);  // a later modification time, on file systems with a coarse clock
        write_file(path(), file_text(edited) + "\n");

        const LibraryDisk::Write write = disk.write_uses({{"+sig", 2}});
        QVERIFY(write.written);
        QVERIFY(write.reloaded);
        const SnippetRecords now = read_file(path());
        QCOMPARE(now.size(), 2);
        QCOMPARE(now[0]["description"].toString(), "edited by hand");
        QCOMPARE(now[0]["uses"].toInteger(), 8);
        QCOMPARE(now[1]["command"].toString(), "+new");
        QVERIFY(!disk.reload().changed);  // its own write is the version it knows
    }

    // A file someone broke is never written over; the uses wait for a readable file.
    void broken_file_left_alone()
    {
        write_file(path(), file_text({record("+sig", "Best", 5)}));
        LibraryDisk disk(path());
        QVERIFY(disk.open().error.isEmpty());
        QTest::qWait(20);
        write_file(path(), "{ broken");
        const LibraryDisk::Write write = disk.write_uses({{"+sig", 1}});
        QVERIFY(!write.written);
        QVERIFY(write.retry);
        QVERIFY(!write.problems.isEmpty());
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "{ broken");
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
            QCOMPARE(library.records()[0]["uses"].toInteger(), 2);
            QCOMPARE(read_file(path())[0]["uses"].toInteger(), 0);  // not yet written
            QTRY_COMPARE_WITH_TIMEOUT(read_file(path())[0]["uses"].toInteger(), 2, 10000);
            QVERIFY(library.record_use("+sig"));
            library.close();
            QCOMPARE(read_file(path())[0]["uses"].toInteger(), 3);
        }
        QCOMPARE(read_file(path())[0]["uses"].toInteger(), 3);
    }

    // An outside change is read again and announced; a use not yet written is kept in it.
    void outside_change_is_read_again()
    {
        write_file(path(), file_text({record("+sig", "Best", 0)}));
        SnippetLibrary library(path());
        QVERIFY(library.load());
        QSignalSpy changed(&library, &SnippetLibrary::snippets_changed);
        QVERIFY(library.record_use("+sig"));
        QTest::qWait(20);
        write_file(path(), file_text({record("+sig", "Best", 10), record("+new", "New", 0)}));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 1, 10000);
        QCOMPARE(library.records().size(), 2);
        QCOMPARE(library.records()[0]["uses"].toInteger(), 11);
        library.close();
        QCOMPARE(read_file(path())[0]["uses"].toInteger(), 11);
        QCOMPARE(read_file(path())[1]["command"].toString(), "+new");
    }
};

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
