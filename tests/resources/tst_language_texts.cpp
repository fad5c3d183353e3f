// The one lookup rule for interface texts: the chosen language, then English, then the built-in
// text (or the key where there is none), whatever state the language files are in. A file that
// cannot be loaded is reported with one line on standard output.
#include "resources/language_texts.h"
#include "stdout_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using resources::LanguageTexts;

// Writes fr.json and en.json under a temporary root per row, then checks both the resolved text
// and the lines printed while the texts are loaded.
class TestLanguageTexts : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    QString path(const QString &relative) const { return QDir(root_.path()).filePath(relative); }

    // content null: no such file.
    void write(const QString &relative, const QByteArray &content)
    {
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("data")));
        // Null content deletes the file so that a row can mean "missing"; an empty non-null array
        // would write an empty file instead.
        if (content.isNull()) {
            QFile::remove(path(relative));
            return;
        }
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Checks that every byte was written, so that a short write cannot pose as a broken file.
        QCOMPARE(file.write(content), content.size());
    }

private slots:
    void init()
    {
        qputenv("ZUB_RESOURCE_ROOT", root_.path().toUtf8());
        QDir(path(QStringLiteral("data"))).removeRecursively();
    }

    // Columns: the language code, the French and English file contents, the built-in text, the
    // expected text for titles/login_window, and the files expected to be reported.
    void lookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("french");      // null: the file is missing
        QTest::addColumn<QByteArray>("english");     // null: the file is missing
        QTest::addColumn<QString>("built_in");       // null: the caller has none
        QTest::addColumn<QString>("expected");       // titles/login_window
        QTest::addColumn<QStringList>("unloadable"); // files reported on standard output, in order

        const QByteArray french = R"({"titles": {"login_window": "Connexion"}})";
        const QByteArray english = R"({"titles": {"login_window": "Sign in", "error": "Error"}})";
        const QByteArray no_titles = R"({"titles": {}})";
        const QString none;
        const QString built_in = QStringLiteral("Log in");
        const QStringList quiet;
        const QStringList fr{QStringLiteral("data/fr.json")};
        QTest::newRow("French") << "fr" << french << english << none << "Connexion" << quiet;
        QTest::newRow("French before the built-in text")
            << "fr" << french << english << built_in << "Connexion" << quiet;
        QTest::newRow("code without a file is English") << "de" << french << english << none << "Sign in" << quiet;
        QTest::newRow("ISO code for Danish is not Danish") << "da" << french << english << none << "Sign in" << quiet;
        // The French file is reported as unloadable and English answers.
        QTest::newRow("French file missing") << "fr" << QByteArray() << english << none << "Sign in" << fr;
        QTest::newRow("French file broken")
            << "fr" << QByteArray("{\"titles\": {\"login_window\": \"Conn") << english << none << "Sign in" << fr;
        // An unloadable French file is passed over even with a built-in text, because English
        // still comes before the built-in text.
        QTest::newRow("French file not an object")
            << "fr" << QByteArray(R"(["Connexion"])") << english << built_in << "Sign in" << fr;
        // A key missing from a file that loaded is not reported.
        QTest::newRow("key missing in French") << "fr" << no_titles << english << built_in << "Sign in" << quiet;
        QTest::newRow("section missing in French")
            << "fr" << QByteArray("{}") << english << built_in << "Sign in" << quiet;
        // A value that is not a string counts as missing.
        QTest::newRow("text not a text") << "fr" << QByteArray(R"({"titles": {"login_window": 3}})") << english << none
                                         << "Sign in" << quiet;
        QTest::newRow("key missing everywhere: the built-in text")
            << "fr" << no_titles << no_titles << built_in << built_in << quiet;
        // Without a built-in text, the key itself is returned.
        QTest::newRow("key missing everywhere: the key")
            << "fr" << no_titles << no_titles << none << "login_window" << quiet;
        QTest::newRow("no file at all: the built-in text")
            << "fr" << QByteArray() << QByteArray() << built_in << built_in
            << QStringList{QStringLiteral("data/fr.json"), QStringLiteral("data/en.json")};
        // English as the chosen language and as the fallback is still reported only once.
        QTest::newRow("English missing is reported once")
            << "en" << french << QByteArray() << built_in << built_in << QStringList{QStringLiteral("data/en.json")};
        // An empty string found in French is kept, not replaced by English.
        QTest::newRow("empty text stays empty")
            << "fr" << QByteArray(R"({"titles": {"login_window": ""}})") << english << built_in << "" << quiet;
    }

    void lookup()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, french);
        QFETCH(QByteArray, english);
        QFETCH(QString, built_in);
        QFETCH(QString, expected);
        QFETCH(QStringList, unloadable);
        write(QStringLiteral("data/fr.json"), french);
        write(QStringLiteral("data/en.json"), english);

        StdoutCapture captured;
        const LanguageTexts texts = LanguageTexts::of_language(code);
        // Only of_language runs inside the capture, so the files must be loaded and reported
        // there, not at lookup.
        const QString printed = QString::fromUtf8(captured.text());

        const QString key = QStringLiteral("login_window");
        // A null built_in selects title(key), which has no built-in text; otherwise text() is
        // given one.
        QCOMPARE(built_in.isNull() ? texts.title(key) : texts.text(u"titles", key, built_in), expected);
        const QStringList lines = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), unloadable.size());
        // Lines are matched to the listed files in order, so French is reported before English.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(QStringLiteral("Error loading language file ") + path(unloadable[i]) + ": "),
                     qPrintable(lines[i]));
    }

    void without_files_every_text_is_built_in()
    {
        // A default-constructed LanguageTexts has no files: label returns its built-in text, and
        // button, given none, returns the key.
        const LanguageTexts texts;
        QCOMPARE(texts.label(QStringLiteral("logout"), QStringLiteral("Click here to log out")),
                 QStringLiteral("Click here to log out"));
        QCOMPARE(texts.button(QStringLiteral("save")), QStringLiteral("save"));
    }

    // current() takes the language from data/settings.json. No file, an unknown code, a non-string
    // value or broken JSON all give English.
    void current_language_data()
    {
        QTest::addColumn<QByteArray>("settings"); // null: no sign-in settings file
        QTest::addColumn<QString>("title");
        QTest::newRow("no settings file") << QByteArray() << "Sign in";
        QTest::newRow("French chosen") << QByteArray(R"({"theme": "dark", "language": "fr"})") << "Connexion";
        QTest::newRow("unknown language") << QByteArray(R"({"language": "de"})") << "Sign in";
        QTest::newRow("language not text") << QByteArray(R"({"language": 3})") << "Sign in";
        QTest::newRow("broken settings") << QByteArray(R"({"language": "fr")") << "Sign in";
    }

    void current_language()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, title);
        write(QStringLiteral("data/en.json"), R"({"titles": {"login_window": "Sign in"}})");
        write(QStringLiteral("data/fr.json"), R"({"titles": {"login_window": "Connexion"}})");
        // Null settings removes the file.
        write(QStringLiteral("data/settings.json"), settings);
        QCOMPARE(LanguageTexts::current().title(QStringLiteral("login_window")), title);
    }
};

QTEST_GUILESS_MAIN(TestLanguageTexts)
#include "tst_language_texts.moc"
