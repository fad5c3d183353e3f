// The loading screen closed while the load is held up, as on a disk that does not answer: the
// user's settings file is a pipe that gives the loader nothing until the test writes to it. The
// program ends without waiting for the load, leaves the library as it was, and a new start right
// after runs; so it does when the quit signal came before the screen showed. The real program on
// a private X server with a window manager.

#include "desktop_driver.h"
#include "private_x_server.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using desktop::PATIENCE_MS;

namespace {

const QByteArray LIBRARY =
    R"({"groups": ["Work"], "snippets": [{"name": "Greeting", "command": "+hi", "group": "Work", )"
    R"("encoded_text": "Hello there", "uses": 3}]})";

} // namespace

class TestClosedWhileLoading : public QObject {
    Q_OBJECT

    QTemporaryDir data_home;
    desktop::WindowManager window_manager;

    QString user_file(const QString &name) const { return data_home.filePath("ZubDesk/" + name); }

    void start(QProcess &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_home.path());
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM"), {});
        QVERIFY(program.waitForStarted());
    }

    // Makes the user's file a pipe, which holds a program that reads it until the test writes to it.
    void hold(const QString &name)
    {
        QFile::remove(user_file(name));
        QCOMPARE(::mkfifo(QFile::encodeName(user_file(name)).constData(), 0600), 0);
    }

    // The pipe's end that a program held at it waits for; -1 while no program reads the pipe.
    int held_pipe(const QString &name) const
    {
        return ::open(QFile::encodeName(user_file(name)).constData(), O_WRONLY | O_NONBLOCK);
    }

    // Lets a program held at the pipe go on: the pipe gives an empty object and ends.
    void release(int pipe)
    {
        QCOMPARE(::write(pipe, "{}", 2), 2);
        ::close(pipe);
    }

    // Lets a load held at the settings pipe go on. Nothing when no program reads the pipe.
    void release_hold()
    {
        if (const int pipe = held_pipe("settings.json"); pipe >= 0)
            release(pipe);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data_home.isValid());
        QVERIFY(window_manager.started());
    }

    void closed_while_loading_data()
    {
        QTest::addColumn<QString>("keys");       // empty: a quit signal instead
        QTest::addColumn<bool>("before_screen"); // the quit signal came before the loading screen showed
        QTest::newRow("Alt+F4") << QStringLiteral("alt+F4") << false;
        QTest::newRow("quit signal") << QString() << false;
        QTest::newRow("quit signal before the loading screen shows") << QString() << true;
    }
    void closed_while_loading()
    {
        QFETCH(QString, keys);
        QFETCH(bool, before_screen);
        QVERIFY(QDir().mkpath(data_home.filePath("ZubDesk")));
        QFile library(user_file("library.json"));
        QVERIFY(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(library.write(LIBRARY), LIBRARY.size());
        library.close();
        hold("settings.json");
        // The service configuration is read once the program takes quit signals, before the
        // loading screen is made.
        if (before_screen)
            hold("services.json");

        QProcess program;
        start(program);
        if (before_screen) {
            int pipe = -1;
            QVERIFY2(QTest::qWaitFor([&] { return (pipe = held_pipe("services.json")) >= 0; }, PATIENCE_MS),
                     "the program did not read its service configuration");
            program.terminate();
            release(pipe);
            QVERIFY(QFile::remove(user_file("services.json")));
        } else {
            QStringList screens;
            QTRY_VERIFY_WITH_TIMEOUT(!(screens = desktop::windows_of(program.processId())).isEmpty(), PATIENCE_MS);
            if (keys.isEmpty()) {
                program.terminate();
            } else {
                QVERIFY(desktop::run("xdotool", {"windowactivate", "--sync", screens.first()}));
                QVERIFY(desktop::press_keys(keys));
            }
        }
        const bool ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, PATIENCE_MS);
        // A program that waits for its load ends once the load may go on.
        release_hold();
        program.waitForFinished(PATIENCE_MS);
        QVERIFY2(ended, "the program did not end while its load was held up");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(library.open(QIODevice::ReadOnly));
        QCOMPARE(library.readAll(), LIBRARY);
        library.close();

        // A new start right after runs, the settings file readable again.
        QVERIFY(QFile::remove(user_file("settings.json")));
        QProcess again;
        again.setProcessChannelMode(QProcess::MergedChannels);
        start(again);
        QByteArray output;
        while (!output.contains("is listening") && again.waitForReadyRead(PATIENCE_MS))
            output += again.readAll();
        QVERIFY2(output.contains("is listening"), output.constData());
        again.terminate();
        QVERIFY(again.waitForFinished(PATIENCE_MS));
        QCOMPARE(again.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestClosedWhileLoading>(argc, argv);
}

#include "tst_closed_while_loading.moc"
