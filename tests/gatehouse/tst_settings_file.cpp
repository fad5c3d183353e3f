// The sign-in settings file, data/settings.json under the resource root: read as stored, written
// byte for byte in the form other programs of the suite expect, and left alone when nothing changes.
#include "full_disk.h"
#include "settings_file.h"
#include "sign_in_fixture.h"

#include <sys/stat.h>

#include <QFileInfo>

namespace {

ino_t inode_of(const QString &path)
{
    struct stat info {};
    // A file replaced by a new one gets another inode, while one left alone keeps it. If stat
    // fails, the result is 0, which the test rules out before comparing.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Settings choosing French with levels of arrays under the object that holds them.
QByteArray nested_settings(int levels)
{
    // For example, 2 levels give {"language": "fr", "deep": [[]]}.
    return "{\"language\": \"fr\", \"deep\": " + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void without_a_file_the_defaults_and_no_file()
    {
        SignInEnvironment env;
        const gatehouse::Settings settings = gatehouse::load_language_settings();
        // dump() is compact, so the defaults compare as one line with theme first.
        QCOMPARE(QByteArray::fromStdString(settings.dump()), QByteArray(R"({"theme":"light","language":"en"})"));
        QVERIFY(gatehouse::save_settings(settings));
        gatehouse::remember_language(QStringLiteral("en"));
        // Saving the defaults and remembering "en" with no file must not create one.
        QVERIFY(!QFile::exists(env.settings_path()));
    }

    void language_is_written_in_place_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: no file
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("written");

        // Rows show the written form: two-space indentation, stored keys kept in their order and
        // form, and a new language key added after the existing ones.
        QTest::newRow("first save creates theme, then language")
            << QByteArray() << "fr" << QByteArray("{\n  \"theme\": \"light\",\n  \"language\": \"fr\"\n}");
        QTest::newRow("only a theme: language added after it")
            << QByteArray(R"({"theme": "dark"})") << "fr"
            << QByteArray("{\n  \"theme\": \"dark\",\n  \"language\": \"fr\"\n}");
        QTest::newRow("extra keys keep their place and form")
            << QByteArray(R"({"language":"en","zoom":1.5,"theme":"dark","recent":["a",{"n":null}],"on":true})") << "it"
            << QByteArray("{\n  \"language\": \"it\",\n  \"zoom\": 1.5,\n  \"theme\": \"dark\",\n  \"recent\": [\n    "
                          "\"a\",\n    {\n      \"n\": null\n    }\n  ],\n  \"on\": true\n}");
        QTest::newRow("characters outside ASCII as escapes")
            << QByteArray("{\"name\": \"Zo\xc3\xab \xf0\x9f\x98\x80\", \"tab\": \"a\\tb\"}") << "dk"
            << QByteArray(
                   "{\n  \"name\": \"Zo\\u00eb \\ud83d\\ude00\",\n  \"tab\": \"a\\tb\",\n  \"language\": \"dk\"\n}");
        QTest::newRow("empty containers")
            << QByteArray(R"({"list": [], "map": {}})") << "es"
            << QByteArray("{\n  \"list\": [],\n  \"map\": {},\n  \"language\": \"es\"\n}");
        // A language value that is not a string is replaced by the code in its own place.
        QTest::newRow("language not a text is replaced")
            << QByteArray(R"({"language": 7})") << "en" << QByteArray("{\n  \"language\": \"en\"\n}");
    }

    void language_is_written_in_place()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, code);
        QFETCH(QByteArray, written);
        SignInEnvironment env;
        if (!stored.isEmpty())
            env.write_settings(stored);
        gatehouse::remember_language(code);
        // The written bytes must match exactly, and the language read back must be the code just
        // saved.
        QCOMPARE(env.settings(), written);
        QCOMPARE(gatehouse::settings_language(gatehouse::load_language_settings()), code);
    }

    void stored_settings_are_returned_unchanged()
    {
        SignInEnvironment env;
        env.write_settings(R"({"theme": "dark"})");
        // Loading adds no missing language key, while settings_language still falls back to "en".
        QCOMPARE(QByteArray::fromStdString(gatehouse::load_language_settings().dump()),
                 QByteArray(R"({"theme":"dark"})"));
        QCOMPARE(gatehouse::settings_language(gatehouse::load_language_settings()), QStringLiteral("en"));
    }

    void unchanged_settings_are_not_rewritten()
    {
        SignInEnvironment env;
        gatehouse::remember_language(QStringLiteral("fr"));
        const ino_t before = inode_of(env.settings_path());
        QVERIFY(before != 0);
        gatehouse::remember_language(QStringLiteral("fr"));
        // Remembering the same language leaves the file as it is, so the inode is unchanged.
        QCOMPARE(inode_of(env.settings_path()), before);
        gatehouse::remember_language(QStringLiteral("it"));
        // A different language replaces the file, which shows up as a new inode.
        QVERIFY(inode_of(env.settings_path()) != before);
    }

    void unreadable_settings_give_the_defaults_and_are_kept_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("syntax error") << QByteArray(R"({"language": "fr",})");
        QTest::newRow("not an object") << QByteArray(R"(["fr"])");
        QTest::newRow("empty") << QByteArray("");
        // Written out again with indentation, a file this deep would take memory in the square of
        // its depth: gigabytes for a few hundred kilobytes.
        QTest::newRow("one level deeper than a JSON reader takes") << nested_settings(1024);
        QTest::newRow("a hundred thousand levels deep") << nested_settings(100000);
    }

    void unreadable_settings_give_the_defaults_and_are_kept()
    {
        QFETCH(QByteArray, stored);
        SignInEnvironment env;
        env.write_settings(stored);
        // Every row must log this warning, or QTest fails the row.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not hold a JSON object"));
        QCOMPARE(QByteArray::fromStdString(gatehouse::load_language_settings().dump()),
                 QByteArray(R"({"theme":"light","language":"en"})"));
        QString error;
        // Saving over a file that could not be read is refused. The error says the file is left as
        // it is, and the bytes below stay the same.
        QVERIFY(!gatehouse::save_settings(gatehouse::default_settings(), &error));
        QVERIFY2(error.contains(QStringLiteral("left as it is")), qPrintable(error));
        QCOMPARE(env.settings(), stored);
    }

    // A pipe that nobody writes to, in the file's place, neither holds the sign-in window nor is
    // replaced by a language choice.
    void a_pipe_as_settings_gives_the_defaults_and_is_kept()
    {
        SignInEnvironment env;
        QVERIFY(QDir().mkpath(QFileInfo(env.settings_path()).path()));
        QFile::remove(env.settings_path());
        // Any earlier file is removed first, so mkfifo can create the pipe in its place.
        QCOMPARE(::mkfifo(QFile::encodeName(env.settings_path()).constData(), 0600), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read.*not a regular file"));
        QCOMPARE(QByteArray::fromStdString(gatehouse::load_language_settings().dump()),
                 QByteArray(R"({"theme":"light","language":"en"})"));
        QString error;
        QVERIFY(!gatehouse::save_settings(gatehouse::default_settings(), &error));
        QVERIFY2(error.contains(QStringLiteral("left as it is")), qPrintable(error));
        // The path must still exist and still not be a regular file, so the pipe was not replaced.
        QVERIFY(QFileInfo(env.settings_path()).exists() && !QFileInfo(env.settings_path()).isFile());
    }

    // The deepest file the program's JSON readers take is read and written like any other.
    void settings_as_deep_as_a_json_reader_takes_are_used()
    {
        SignInEnvironment env;
        // 1023 levels read and write normally, while 1024 are refused in the test above.
        const int levels = 1023;
        env.write_settings(nested_settings(levels));
        QCOMPARE(gatehouse::settings_language(gatehouse::load_language_settings()), QStringLiteral("fr"));
        gatehouse::remember_language(QStringLiteral("it"));
        QCOMPARE(gatehouse::settings_language(gatehouse::load_language_settings()), QStringLiteral("it"));
        // After the rewrite, all 1023 opening brackets are still there, so the nested array
        // survived.
        QCOMPARE(env.settings().count('['), levels);
    }

    // The disk is full: the language is not saved, and the file keeps what it held.
    void a_full_disk_leaves_the_settings_as_they_were()
    {
        SignInEnvironment env;
        const QByteArray stored = "{\n  \"theme\": \"dark\",\n  \"language\": \"en\"\n}";
        env.write_settings(stored);
        QString error;
        {
            // The stored text is 41 bytes, so the argument is 41 / 2 = 20. FullDisk lives only
            // inside these braces, so the checks below run after it is gone.
            const FullDisk full(stored.size() / 2);
            QVERIFY(!gatehouse::save_settings(gatehouse::Settings::parse(R"({"theme": "dark", "language": "fr"})"),
                                              &error));
        }
        QVERIFY2(error.contains(env.settings_path()), qPrintable(error));
        QCOMPARE(env.settings(), stored);
        // Only settings.json matches, so the failed save left no other file beside it.
        QCOMPARE(QFileInfo(env.settings_path()).dir().entryList({"settings.json*"}, QDir::Files),
                 QStringList{"settings.json"});
    }

    void a_settings_file_that_cannot_be_written_is_reported()
    {
        SignInEnvironment env;
        // With the data folder gone, saving must fail, name the settings path, and not create the
        // folder again.
        QVERIFY(QDir(env.path(QStringLiteral("data"))).removeRecursively());
        QString error;
        QVERIFY(!gatehouse::save_settings(gatehouse::Settings::parse(R"({"language": "fr"})"), &error));
        QVERIFY2(error.contains(env.settings_path()), qPrintable(error));
        QVERIFY(!QFileInfo::exists(env.path(QStringLiteral("data"))));
    }
};

// The settings tests need no display, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
