// The sign-in window comes up when its language files are missing: one line on standard output
// for each file that cannot be loaded, and the keys in place of the texts. The lookup rule itself
// is tested with the reader (tests/resources/tst_language_texts.cpp).
#include "login_window.h"
#include "sign_in_fixture.h"
#include "stdout_capture.h"

#include <QLabel>

class TestLanguageTexts : public QObject {
    Q_OBJECT

private slots:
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
