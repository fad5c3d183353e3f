// A sign-in driven the way a user does it, on a private X server: the start program's gate shows the
// sign-in window, the address and password are typed, the success box comes up with the session
// file already written, and after it the program's own executable starts again, with no
// arguments, after the single-instance lock was released; that new run reads the session back
// and opens its main window. The new run is this test program itself, started in the role of the
// start program (see run_as_new_run).
#include "gatehouse/session.h"
#include "gatehouse/sign_in_gate.h"
#include "private_x_server.h"
#include "sign_in_fixture.h"
#include "sign_in_widgets.h"

#include <relaunch/relaunch.h>

#include <QJsonArray>
#include <QLockFile>
#include <QMainWindow>
#include <QSaveFile>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

// Set for the new run: where it writes what it found, and the single-instance lock it must get.
constexpr char REPORT_ENV[] = "ZUB_TEST_NEW_RUN_REPORT";
constexpr char LOCK_ENV[] = "ZUB_TEST_INSTANCE_LOCK";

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
    QSaveFile file(qEnvironmentVariable(REPORT_ENV));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QJsonDocument(report).toJson());
    return file.commit() ? 0 : 1;
}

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
        SignInEnvironment env;
        LoopbackHttpServer server;
        server.set_reply("/api/validate_login_v2", Reply::json(200, R"({"success": true})"));
        env.configure(server);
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
            gatehouse::LoginWindow *window = shown_sign_in_window();
            // Without a window manager nothing activates a new window by itself.
            if (window)
                window->activateWindow();
            if (window && QTest::qWaitForWindowActive(window)) {
                const SignInWidgets ui(window);
                QTest::mouseClick(ui.email, Qt::LeftButton);
                QTest::keyClicks(ui.email, QStringLiteral("ana@example.test"));
                QTest::keyClick(ui.email, Qt::Key_Tab);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" s3cret pw "));
                typed = QApplication::focusWidget() == ui.password;
                QTest::mouseClick(ui.login, Qt::LeftButton);
            }
            // Whatever went wrong above, the event loop must end.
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
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].body, QByteArray(R"({"UserEmail":"ana@example.test","Password":"s3cret pw"})"));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report_path), 30000);
        const QJsonObject report = read_report(report_path);
        QCOMPARE(report.value("arguments").toArray(), QJsonArray{QCoreApplication::applicationFilePath()});
        QVERIFY(report.value("lock_taken").toBool());
        QCOMPARE(report.value("email").toString(), QStringLiteral("ana@example.test"));
        QCOMPARE(report.value("password").toString(), QStringLiteral("s3cret pw"));
        QCOMPARE(report.value("sign_in_needed").toBool(), false);
        QVERIFY(report.value("main_window_shown").toBool());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(REPORT_ENV))
        return run_as_new_run(argc, argv);
    return exec_on_private_display<TestRestart>(argc, argv);
}

#include "tst_restart.moc"
