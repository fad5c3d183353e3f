// A sign-in driven the way a user does it, on a private X server: the start program's gate shows the
// sign-in window, the address and password are typed, the success box comes up with the session
// file already written, and after it the program's own executable starts again, with no
// arguments, after the single-instance lock was released; that new run reads the session back
// and opens its main window. The new run is this test program itself, started in the role of the
// start program (see run_as_new_run). When the new run cannot start, the error is shown after the
// sign-in window has closed (a copy of this program that deletes itself, run_without_executable).
#include "gatehouse/session.h"
#include "gatehouse/sign_in_gate.h"
#include "private_x_server.h"
#include "sign_in_fixture.h"
#include "sign_in_widgets.h"

#include <relaunch/relaunch.h>

#include <QJsonArray>
#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QSaveFile>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

// Set for the new run: where it writes what it found, and the single-instance lock it must get.
constexpr char REPORT_ENV[] = "ZUB_TEST_NEW_RUN_REPORT";
constexpr char LOCK_ENV[] = "ZUB_TEST_INSTANCE_LOCK";
// Set for a copy of this program that deletes its executable before it signs in.
constexpr char NO_EXECUTABLE_REPORT_ENV[] = "ZUB_TEST_NO_EXECUTABLE_REPORT";

// Once the gate's event loop runs: types an address and a password into the sign-in window and
// clicks its sign-in button, as a user does. True when the password went into the password field.
bool sign_in_by_typing()
{
    gatehouse::LoginWindow *window = shown_sign_in_window();
    if (!window)
        return false;
    // Without a window manager nothing activates a new window by itself.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    const SignInWidgets ui(window);
    QTest::mouseClick(ui.email, Qt::LeftButton);
    QTest::keyClicks(ui.email, QStringLiteral("ana@example.test"));
    QTest::keyClick(ui.email, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" s3cret pw "));
    const bool typed = QApplication::focusWidget() == ui.password;
    QTest::mouseClick(ui.login, Qt::LeftButton);
    return typed;
}

bool write_report(const QString &path, const QJsonObject &report)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(report).toJson()) > 0 && file.commit();
}

// The new run, as the start program: takes the single-instance lock, passes the sign-in gate with
// the stored session and shows its main window, then reports.
int run_as_new_run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QJsonObject report;
    report.insert("arguments", QJsonArray::fromStringList(QCoreApplication::arguments()));
    QLockFile lock(qEnvironmentVariable(LOCK_ENV));
    report.insert("lock_taken", lock.tryLock(0));
    if (const std::optional<gatehouse::Session> session = gatehouse::read_session()) {
        report.insert("email", session->email);
        report.insert("password", session->password);
    }
    report.insert("sign_in_needed", gatehouse::needs_sign_in());
    if (!gatehouse::needs_sign_in()) {
        QMainWindow main_window;
        main_window.setWindowTitle(QStringLiteral("Zub Snippets"));
        main_window.show();
        report.insert("main_window_shown", QTest::qWaitForWindowExposed(&main_window));
    }
    return write_report(qEnvironmentVariable(REPORT_ENV), report) ? 0 : 1;
}

// Signs in after deleting its own executable, so that the new run cannot start, and reports each
// message box with whether the sign-in window was still shown under it.
int run_without_executable(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFile::remove(QCoreApplication::applicationFilePath());
    QJsonArray seen;
    MessageBoxWatcher boxes;
    boxes.before_dismiss = [&](const QMessageBox &box) {
        seen.append(QJsonObject{{"title", box.windowTitle()},
                                {"text", box.text()},
                                {"over_the_sign_in_window", shown_sign_in_window() != nullptr}});
    };
    QTimer::singleShot(0, &app, [] { sign_in_by_typing(); });
    const std::optional<int> status = gatehouse::run_sign_in_gate();
    const QJsonObject report{{"status", status.value_or(-1)}, {"boxes", seen}};
    return write_report(qEnvironmentVariable(NO_EXECUTABLE_REPORT_ENV), report) ? 0 : 1;
}

// The sign-in windows' files and an account service that accepts every sign-in.
struct AcceptingService {
    AcceptingService()
    {
        server.set_reply("/api/validate_login_v2", Reply::json(200, R"({"success": true})"));
        env.configure(server);
    }

    SignInEnvironment env;
    LoopbackHttpServer server;
};

QJsonObject read_report(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

class TestRestart : public QObject {
    Q_OBJECT

private slots:
    void signing_in_hands_over_to_a_new_run()
    {
        const AcceptingService service;
        QTemporaryDir scratch;
        const QString report_path = scratch.filePath(QStringLiteral("new_run.json"));
        const ScopedEnv report_env(REPORT_ENV, report_path);
        const ScopedEnv lock_env(LOCK_ENV, scratch.filePath(QStringLiteral("instance.lock")));

        QLockFile lock(qEnvironmentVariable(LOCK_ENV));
        QVERIFY(lock.tryLock(0));
        QStringList order;
        relaunch::set_single_instance_release([&] {
            order << QStringLiteral("released");
            lock.unlock();
        });

        MessageBoxWatcher boxes;
        boxes.before_dismiss = [&](const QMessageBox &) {
            order << (QFile::exists(gatehouse::session_file()) ? QStringLiteral("box over a session")
                                                                 : QStringLiteral("box without a session"));
        };
        bool typed = false;
        QTimer::singleShot(0, this, [&] {
            typed = sign_in_by_typing();
            // Whatever went wrong, the event loop must end.
            if (!order.contains(QStringLiteral("released")))
                QCoreApplication::exit(1);
        });

        const std::optional<int> status = gatehouse::run_sign_in_gate();
        QCOMPARE(status, std::optional<int>(0));
        relaunch::set_single_instance_release({});
        QVERIFY(typed);
        QCOMPARE(order, (QStringList{QStringLiteral("box over a session"), QStringLiteral("released")}));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes.boxes[0].title, QStringLiteral("Signed in"));
        QVERIFY(!shown_sign_in_window());
        QCOMPARE(service.server.requests().size(), 1);
        QCOMPARE(service.server.requests()[0].body, QByteArray(R"({"UserEmail":"ana@example.test","Password":"s3cret pw"})"));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report_path), 30000);
        const QJsonObject report = read_report(report_path);
        QCOMPARE(report.value("arguments").toArray(), QJsonArray{QCoreApplication::applicationFilePath()});
        QVERIFY(report.value("lock_taken").toBool());
        QCOMPARE(report.value("email").toString(), QStringLiteral("ana@example.test"));
        QCOMPARE(report.value("password").toString(), QStringLiteral("s3cret pw"));
        QCOMPARE(report.value("sign_in_needed").toBool(), false);
        QVERIFY(report.value("main_window_shown").toBool());
    }

    // A quit asked while the success box is open (Ctrl+C in the terminal, the desktop session
    // ending) closes every window; the program then ends, signed in, instead of starting again.
    void a_quit_during_the_success_box_starts_no_new_run()
    {
        const AcceptingService service;
        // Where a new run, were one started, would report (and end at once).
        QTemporaryDir scratch;
        const ScopedEnv report_env(REPORT_ENV, scratch.filePath(QStringLiteral("new_run.json")));
        const ScopedEnv lock_env(LOCK_ENV, scratch.filePath(QStringLiteral("instance.lock")));
        QStringList order;
        relaunch::set_single_instance_release([&] { order << QStringLiteral("released"); });
        MessageBoxWatcher boxes;
        boxes.before_dismiss = [&](const QMessageBox &) {
            // What the start program's quit handler does.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && !window->parentWidget())
                    window->close();
            QCoreApplication::quit();
        };
        QTimer::singleShot(0, this, [] { sign_in_by_typing(); });

        const std::optional<int> status = gatehouse::run_sign_in_gate();
        relaunch::set_single_instance_release({});
        QCOMPARE(status, std::optional<int>(0));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].title, QStringLiteral("Signed in"));
        QCOMPARE(order, QStringList()); // the lock is released only for a new run
        QVERIFY(!shown_sign_in_window());
        QCOMPARE(gatehouse::read_session()->email, QStringLiteral("ana@example.test"));
    }

    void a_new_run_that_cannot_start_is_reported()
    {
        const AcceptingService service;
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("zub-snippets"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        const QString report_path = scratch.filePath(QStringLiteral("report.json"));
        const ScopedEnv report_env(NO_EXECUTABLE_REPORT_ENV, report_path);

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(copy, {});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QJsonObject report = read_report(report_path);
        QCOMPARE(report.value("status").toInt(), 0);
        const QJsonArray boxes = report.value("boxes").toArray();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].toObject().value("title").toString(), QStringLiteral("Signed in"));
        QVERIFY(boxes[0].toObject().value("over_the_sign_in_window").toBool());
        QCOMPARE(boxes[1].toObject().value("title").toString(), QStringLiteral("Error"));
        QVERIFY2(boxes[1].toObject().value("text").toString().contains(QStringLiteral("cannot be started")),
                 qPrintable(boxes[1].toObject().value("text").toString()));
        QVERIFY(!boxes[1].toObject().value("over_the_sign_in_window").toBool());
        QCOMPARE(gatehouse::read_session()->email, QStringLiteral("ana@example.test"));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(NO_EXECUTABLE_REPORT_ENV))
        return run_without_executable(argc, argv);
    if (qEnvironmentVariableIsSet(REPORT_ENV))
        return run_as_new_run(argc, argv);
    return exec_on_private_display<TestRestart>(argc, argv);
}

#include "tst_restart.moc"
