// Reading and writing the user's settings file in the per-user folder.
#include "resources/settings.h"
#include "resources/user_folder.h"
#include "resources/user_theme.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each test function and each data row starts from a per-user folder that init has just removed,
// under the data_home_ temporary directory, so no row sees another's files.
class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir data_home_;

    // Creates the folder first, since opening a file for writing makes no missing folders.
    // Truncate matters when a shorter text follows a longer one: {"theme": "dark"} written over
    // {"theme": "light"} would otherwise leave the old final brace behind, and the file would be
    // invalid JSON. A failing QVERIFY here returns from this helper only.
    void write_settings(const QByteArray &content)
    {
        QVERIFY(resources::ensure_user_folder());
        // Tests reach this file through both user_file("settings.json") and user_settings_file(),
        // and compare or remove it by either, so they rely on the two naming one path.
        QFile file(resources::user_file(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // The content as the settings file; null content puts a folder in the file's place, "fifo" a
    // named pipe that nobody writes to.
    void place_settings(const QByteArray &content)
    {
        // A null QByteArray() becomes a folder. An empty QByteArray("") is not null and goes to
        // write_settings, giving a zero-byte file. The "empty file" rows rely on that difference.
        if (content.isNull()) {
            QVERIFY(QDir().mkpath(resources::user_settings_file()));
        } else if (content == "fifo") {
            QVERIFY(resources::ensure_user_folder());
            // With no writer, opening the pipe for reading would wait. The rows that use it expect
            // the loader to refuse it as not a regular file instead.
            QCOMPARE(::mkfifo(QFile::encodeName(resources::user_settings_file()).constData(), 0600), 0);
        } else {
            write_settings(content);
        }
    }

private slots:
    void init()
    {
        // The data home is set before the folder is resolved and removed, so every test starts
        // with neither folder nor file under the temporary directory.
        qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
        QDir(resources::user_folder()).removeRecursively();
    }

    void file_content_data()
    {
        // An object comes back whole, keys the loader has no use for included. Anything unparsable
        // or not an object gives an empty object.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject dark{{"theme", "dark"}, {"language", "dk"}};
        QTest::newRow("object") << QByteArray(R"({"theme": "dark", "language": "dk"})") << dark;
        QTest::newRow("unknown keys kept") << QByteArray(R"({"zoom": 2})") << QJsonObject{{"zoom", 2}};
        QTest::newRow("non-ASCII text") << QByteArray("{\"name\": \"Søren\"}") << QJsonObject{{"name", u"Søren"_qs}};
        QTest::newRow("empty file") << QByteArray() << QJsonObject{};
        QTest::newRow("broken JSON") << QByteArray(R"({"theme": "dark")") << QJsonObject{};
        QTest::newRow("array") << QByteArray(R"(["theme", "dark"])") << QJsonObject{};
        QTest::newRow("string") << QByteArray(R"("dark")") << QJsonObject{};
        // Bytes that are not valid UTF-8 make the whole file unusable, rather than being read with
        // substitute characters.
        QTest::newRow("not UTF-8") << QByteArray("{\"theme\": \"d\xff\xfe\"}") << QJsonObject{};
    }

    void file_content()
    {
        QFETCH(QByteArray, content);
        QFETCH(QJsonObject, expected);
        write_settings(content);
        QCOMPARE(resources::load_user_settings(), expected);
    }

    void missing_file_gives_an_empty_object()
    {
        // Checked first with no per-user folder at all, as init leaves it, then with the folder
        // present but still no file.
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
        QVERIFY(resources::ensure_user_folder());
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
    }

    void unreadable_file_gives_an_empty_object()
    {
        // A folder where the file should be cannot be read as a file.
        QVERIFY(QDir().mkpath(resources::user_file(QStringLiteral("settings.json"))));
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
    }

    void an_unusable_file_is_reported_and_left_alone_data()
    {
        QTest::addColumn<QByteArray>("content"); // see place_settings
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken JSON") << QByteArray(R"({"theme": "dark")") << "is not valid JSON";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "is not valid JSON";
        QTest::newRow("not UTF-8") << QByteArray("{\"theme\": \"d\xff\xfe\"}") << "is not valid JSON";
        // Empty but not null, so place_settings writes a zero-byte file. Unlike in file_content,
        // the warning here must also call it invalid JSON.
        QTest::newRow("empty file") << QByteArray("") << "is not valid JSON";
        QTest::newRow("a list") << QByteArray(R"(["theme", "dark"])") << "does not hold a JSON object";
        QTest::newRow("a folder") << QByteArray() << "cannot be read";
        QTest::newRow("a named pipe") << QByteArray("fifo") << "is not a regular file";
        // The 2 * 1024 * 1024 = 2097152 'x' characters sit inside a valid JSON string, making the
        // file about 2 MiB, twice the 1024 KiB named in the reason, so only its size can make it
        // unusable.
        QTest::newRow("too large") << QByteArray(R"({"theme": "dark", "notes": ")" + QByteArray(2 * 1024 * 1024, 'x')
                                                 + R"("})")
                                   << "is larger than 1024 KiB";
    }

    void an_unusable_file_is_reported_and_left_alone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = resources::user_settings_file();
        place_settings(content);
        // Both parts are escaped and must appear in this order, path first, with anything between.
        // If no such warning is emitted the test fails, and a matching one is not printed.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QRegularExpression::escape(path) + ".*" + QRegularExpression::escape(reason)));
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
        // Each kind must still be what place_settings made: the folder is still a folder, the pipe
        // has not been replaced by a regular file, and a written file keeps its exact bytes.
        if (content.isNull()) {
            QVERIFY(QFileInfo(path).isDir());
        } else if (content == "fifo") {
            QVERIFY(!QFileInfo(path).isFile());
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    void a_missing_or_usable_file_is_not_reported()
    {
        // Any warning at all, for the missing file or for the valid one, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
        write_settings(R"({"theme": "dark"})");
        QCOMPARE(resources::load_user_settings(), QJsonObject({{"theme", "dark"}}));
    }

    // Each load reads the disk, so the new value shows at once. After removal, the earlier value
    // does not come back.
    void every_call_reads_the_file_again()
    {
        write_settings(R"({"theme": "light"})");
        QCOMPARE(resources::load_user_settings().value("theme"), QJsonValue("light"));
        write_settings(R"({"theme": "dark"})");
        QCOMPARE(resources::load_user_settings().value("theme"), QJsonValue("dark"));
        QVERIFY(QFile::remove(resources::user_file(QStringLiteral("settings.json"))));
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
    }

    void stored_setting_keeps_the_other_keys_data()
    {
        // A file is written only for non-empty content, so both null and "" mean that no file
        // exists.
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("no file yet") << QByteArray() << QJsonObject{{"theme", "dark"}};
        QTest::newRow("other keys kept") << QByteArray(R"({"language": "dk", "zoom": 2, "theme": "light"})")
                                         << QJsonObject{{"language", "dk"}, {"zoom", 2}, {"theme", "dark"}};
    }
    void stored_setting_keeps_the_other_keys()
    {
        QFETCH(QByteArray, content);
        QFETCH(QJsonObject, expected);
        if (!content.isEmpty())
            write_settings(content);
        QString error;
        QVERIFY2(resources::store_setting("theme", "dark", &error), qPrintable(error));
        QCOMPARE(resources::load_user_settings(), expected);
    }

    // Choosing what the file already holds does not write it again: the user's own layout stays.
    void a_value_the_file_holds_leaves_the_file_as_it_is()
    {
        // Compact, with zoom before theme. QJsonDocument writes keys sorted and indented by
        // default, so a rewrite of the same object through it would not give these bytes back, and
        // the comparison below would catch it.
        const QByteArray content(R"({"zoom":2,"theme":"dark"})");
        write_settings(content);
        QString error;
        QVERIFY2(resources::store_setting("theme", "dark", &error), qPrintable(error));
        QFile file(resources::user_settings_file());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void a_file_that_is_no_object_is_left_alone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken JSON") << QByteArray(R"({"theme": "dark")");
        QTest::newRow("array") << QByteArray(R"(["theme"])");
    }
    void a_file_that_is_no_object_is_left_alone()
    {
        QFETCH(QByteArray, content);
        write_settings(content);
        QString error;
        QVERIFY(!resources::store_setting("theme", "dark", &error));
        // The message must say that the file is kept, and the byte comparison below checks that it
        // was.
        QVERIFY(error.contains("left as it is"));
        QFile file(resources::user_file(QStringLiteral("settings.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    // A choice the file cannot take (it is the user's and left alone, or cannot be written) is
    // still what the windows of this run read; once the file takes a value again, the file counts.
    void a_value_the_file_did_not_take_is_read_until_the_file_takes_one_data()
    {
        QTest::addColumn<QByteArray>("content"); // see place_settings
        QTest::newRow("broken JSON") << QByteArray(R"({"theme": "light",})");
        QTest::newRow("a list") << QByteArray(R"(["theme"])");
        QTest::newRow("a folder") << QByteArray();
        QTest::newRow("a named pipe") << QByteArray("fifo");
    }
    void a_value_the_file_did_not_take_is_read_until_the_file_takes_one()
    {
        QFETCH(QByteArray, content);
        const QString path = resources::user_settings_file();
        place_settings(content);
        // The same pattern is registered twice, so two warnings naming the path from the calls
        // below are absorbed. Fewer than two fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path)));
        QVERIFY(!resources::store_setting("theme", "dark"));
        // The unwritten choice is what this run reads, and user_theme agrees with it.
        QCOMPARE(resources::load_user_settings(), QJsonObject({{"theme", "dark"}}));
        QCOMPARE(resources::user_theme(), resources::Theme::Dark);

        // The user mends the file; the next choice is written and the file is read as it is.
        if (content.isNull())
            QVERIFY(QDir(path).removeRecursively());
        else if (content == "fifo")
            QVERIFY(QFile::remove(path));
        // For the broken JSON and list rows, the bad file is simply overwritten. Once
        // store_setting succeeds, the hand-written "dark" is read as it is, not the "light" just
        // stored. Removing the file then gives an empty object, so the earlier unwritten "dark" no
        // longer counts.
        write_settings(R"({"language": "dk"})");
        QVERIFY(resources::store_setting("theme", "light"));
        write_settings(R"({"theme": "dark"})");
        QCOMPARE(resources::load_user_settings(), QJsonObject({{"theme", "dark"}}));
        QVERIFY(QFile::remove(path));
        QCOMPARE(resources::load_user_settings(), QJsonObject{});
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
