// The loading screen closed while the load is held up, as on a disk that does not answer: the
// test holds a write lease on the user's settings file, so the loader's open waits until the test
// lets the lease go (or the kernel breaks it, after /proc/sys/fs/lease-break-time). The
// program ends without waiting for the load, leaves the library as it was, and a new start right
// after runs; so it does when the quit signal came before the screen showed. The real program on
// a private X server with a window manager.

#include "desktop_driver.h"
#include "private_x_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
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

    // Writes the user's file and takes a write lease on it: a program that opens it is held until
    // the lease goes. The kernel tells the holder with SIGIO, which the test ignores.
    int hold(const QString &name)
    {
        QFile file(user_file(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("{}") != 2)
            return -1;
        file.close();
        const int lease = ::open(QFile::encodeName(user_file(name)).constData(), O_WRONLY);
        if (lease >= 0 && ::fcntl(lease, F_SETLEASE, F_WRLCK) != 0) {
            ::close(lease);
            return -1;
        }
        return lease;
    }

    // Whether a program is held at the lease: its break, to a read lease, is pending.
    static bool holds_a_program(int lease) { return ::fcntl(lease, F_GETLEASE) == F_RDLCK; }

    // Lets a program held at the lease go on; the file holds an empty object.
    static void release(int &lease)
    {
        if (lease < 0)
            return;
        ::fcntl(lease, F_SETLEASE, F_UNLCK);
        ::close(lease);
        lease = -1;
    }

private slots:
    void initTestCase()
    {
        ::signal(SIGIO, SIG_IGN);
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
        int settings_lease = hold("settings.json");
        QVERIFY2(settings_lease >= 0, "no lease on the settings file");
        // The service configuration is read once the program takes quit signals, before the
        // loading screen is made.
        int services_lease = before_screen ? hold("services.json") : -1;
        QVERIFY2(!before_screen || services_lease >= 0, "no lease on the service configuration");

        QProcess program;
        start(program);
        if (before_screen) {
            QVERIFY2(QTest::qWaitFor([&] { return holds_a_program(services_lease); }, PATIENCE_MS),
                     "the program did not read its service configuration");
            program.terminate();
            release(services_lease);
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
        release(settings_lease);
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
