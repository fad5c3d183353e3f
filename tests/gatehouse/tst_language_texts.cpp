// The sign-in windows' texts when a language file is missing, broken or incomplete: one line on
// standard output for a file that cannot be loaded, and the English text (or the key) in place of
// what is missing, so the windows always come up.
#include "gatehouse/login_window.h"
#include "language_texts.h"
#include "sign_in_fixture.h"
#include "stdout_capture.h"

#include <QLabel>

class TestLanguageTexts : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("french"); // the French file's content; empty: the file is missing
        QTest::addColumn<QByteArray>("english");
        QTest::addColumn<QString>("title");      // titles/login_window
        QTest::addColumn<QString>("output");     // the start of what goes to standard output

        const QByteArray french = R"({"titles": {"login_window": "Connexion"}})";
        const QByteArray english = R"({"titles": {"login_window": "Sign in", "error": "Error"}})";
        QTest::newRow("French") << "fr" << french << english << "Connexion" << "";
        QTest::newRow("code without a file is English") << "de" << french << english << "Sign in" << "";
        QTest::newRow("ISO code for Danish is not Danish") << "da" << french << english << "Sign in" << "";
        QTest::newRow("French file missing") << "fr" << QByteArray() << english << "Sign in"
                                             << "Error loading language file " + QStringLiteral("%1/data/fr.json");
        QTest::newRow("French file broken") << "fr" << QByteArray("{\"titles\": {\"login_window\": \"Conn") << english
                                            << "Sign in"
                                            << "Error loading language file " + QStringLiteral("%1/data/fr.json: ");
        QTest::newRow("key missing in French") << "fr" << QByteArray(R"({"titles": {}})") << english << "Sign in" << "";
        QTest::newRow("text not a text") << "fr" << QByteArray(R"({"titles": {"login_window": 3}})") << english
                                         << "Sign in" << "";
        QTest::newRow("key missing everywhere: the key") << "fr" << QByteArray(R"({"titles": {}})")
                                                         << QByteArray(R"({"titles": {}})") << "login_window" << "";
        QTest::newRow("empty text stays empty") << "fr" << QByteArray(R"({"titles": {"login_window": ""}})") << english
                                                << "" << "";
    }

    void texts()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, french);
        QFETCH(QByteArray, english);
        QFETCH(QString, title);
        QFETCH(QString, output);
        SignInEnvironment env;
        env.write(QStringLiteral("data/en.json"), english);
        if (french.isEmpty())
            QFile::remove(env.path(QStringLiteral("data/fr.json")));
        else
            env.write(QStringLiteral("data/fr.json"), french);

        StdoutCapture captured;
        const gatehouse::LanguageTexts lang(code);
        const QString printed = QString::fromUtf8(captured.text());
        QCOMPARE(lang.title(QStringLiteral("login_window")), title);
        if (output.isEmpty()) {
            QCOMPARE(printed, QString());
        } else {
            QVERIFY2(printed.startsWith(output.arg(QDir(qEnvironmentVariable("ZUB_RESOURCE_ROOT")).absolutePath())),
                     qPrintable(printed));
            QCOMPARE(printed.count(QLatin1Char('\n')), 1);
        }
    }

    void window_comes_up_without_any_language_file()
    {
        SignInEnvironment env;
        for (const char *code : {"en", "dk", "es", "fr", "it"})
            QFile::remove(env.path(QStringLiteral("data/%1.json").arg(QLatin1String(code))));
        env.write_settings(R"({"language": "dk"})");
        StdoutCapture captured;
        gatehouse::LoginWindow window;
        const QByteArray printed = captured.text();
        QCOMPARE(printed.count("Error loading language file "), 2); // Danish, then English
        QCOMPARE(window.windowTitle(), QStringLiteral("login_window"));
    }
};

QTEST_MAIN(TestLanguageTexts)
#include "tst_language_texts.moc"
