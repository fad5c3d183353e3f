// Signing in to the real program on a private X server with a window manager, a fresh per-user
// folder and an account service on a loopback server, driven with xdotool as a user does: with
// no session stored the sign-in window comes up, taking the address typed at once; a wrong
// password leaves it open behind the error box; the right one brings the success box over a
// written session file, and after it the program hands over to a new run of itself, which opens
// the main window. A second start brings the sign-in window, and later the main window, to the
// front; a start after signing in goes straight to the main window. Screens of each step go to
// sign-in-*.png in the working folder.

#include "account_environment.h"
#include "adopted_runs.h"
#include "desktop_driver.h"
#include "focus_moves.h"
#include "loopback_http_server.h"
#include "private_x_server.h"
#include "service_config_fixture.h"
#include "sign_in_widgets.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QScreen>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

const QString EMAIL = QStringLiteral("ana@example.test");
const QString PASSWORD = QStringLiteral("s3cret pw");
const QString WRONG_PASSWORD = QStringLiteral("not-my-pw9");
// Window titles, as the English language file has them.
const QString SIGN_IN_TITLE = QStringLiteral("^Sign in$");
const QString MAIN_TITLE = QStringLiteral("^Zub Snippets$");
// A field of the sign-in window holds the focus, as the program's debug output names it.
const QString FIELD_FOCUSED = QStringLiteral("QLineEdit in gatehouse::LoginWindow");
// How long a step may take at most: a program built with sanitizers starts slowly on a busy
// machine. Every wait ends as soon as its condition holds.
constexpr int PATIENCE_MS = 60000;

QString program_path()
{
    return qEnvironmentVariable("ZUB_SNIPPETS_PROGRAM");
}

// Every file of the program's data and styles, so the program finds all it needs in a resource
// root of the test's own, where signing in writes the language setting.
QStringList resource_files()
{
    const QDir source(qEnvironmentVariable("ZUB_RESOURCE_ROOT"));
    QStringList files;
    for (const char *folder : {"data", "styles"}) {
        QDirIterator it(source.filePath(QLatin1String(folder)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << source.relativeFilePath(it.next());
    }
    return files;
}

// Where a user clicks in the sign-in window, relative to its inside: a sign-in window built in
// this process from the same files has the same layout.
struct SignInTargets {
    QPoint password;
    QPoint login;

    static SignInTargets measured()
    {
        gatehouse::LoginWindow window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        const SignInWidgets ui(&window);
        // Left of the middle of the password field, away from its show-password control.
        return {ui.password->mapTo(&window, QPoint(ui.password->width() / 3, ui.password->height() / 2)),
                ui.login->mapTo(&window, ui.login->rect().center())};
    }
};

} // namespace

class TestSignIn : public QObject {
    Q_OBJECT

    desktop::WindowManager window_manager;
    AccountEnvironment environment{resource_files()};
    LoopbackHttpServer server;
    QTemporaryDir scratch;
    // Ends a new run the program left behind before the folders it uses go, and after the
    // program itself has gone.
    AdoptedRuns adopted{program_path()};
    QProcess program;
    SignInTargets targets;
    QImage before_;
    int shot = 0;

    QString log_path() const { return scratch.filePath(QStringLiteral("program.log")); }
    QString session_path() const { return QDir(environment.user_folder()).filePath(QStringLiteral("session.json")); }

    QByteArray log() const
    {
        QFile file(log_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    void screen_shot(const char *step)
    {
        screen().save(
            QStringLiteral("sign-in-%1-%2.png").arg(++shot, 2, 10, QLatin1Char('0')).arg(QLatin1String(step)));
    }

    // A window is shown and active before the program has painted it: the screen is taken once
    // the window's area differs from what was there before.
    void screen_shot_once_painted(const QString &window, const char *step)
    {
        const QRect area = desktop::geometry_of(window);
        QVERIFY(QTest::qWaitFor([&] { return screen().copy(area) != before_.copy(area); }, PATIENCE_MS));
        screen_shot(step);
    }

    // The program's output, and that of a new run it starts, goes to one file.
    void start_program()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zub.app.debug=true;zub.gatehouse.debug=true"));
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(log_path(), QIODevice::Append);
        program.setStandardErrorFile(log_path(), QIODevice::Append);
        before_ = screen();
        program.start(program_path(), {});
        QVERIFY(program.waitForStarted());
    }

    void end_program()
    {
        program.terminate();
        QVERIFY(program.waitForFinished(PATIENCE_MS));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The one visible window of process pid with that title, once it is the active window.
    QString active_window_of(qint64 pid, const QString &title)
    {
        QString id;
        const bool found = QTest::qWaitFor(
            [&] {
                const QStringList ids = desktop::windows_of(pid, title);
                id = ids.size() == 1 ? ids.first() : QString();
                return !id.isEmpty() && desktop::active_window() == id;
            },
            PATIENCE_MS);
        if (!found)
            screen_shot("window-missing");
        return found ? id : QString();
    }

    // Waits until the focus has moved more than earlier_moves times in all and last went to a
    // field of the sign-in window; when it never does, says where it went.
    bool focus_in_a_field_after(qsizetype earlier_moves)
    {
        QStringList moves;
        const bool moved = QTest::qWaitFor(
            [&] {
                moves = focus_moves(log());
                return moves.size() > earlier_moves && moves.last() == FIELD_FOCUSED;
            },
            PATIENCE_MS);
        if (!moved)
            qWarning("the focus went to: %s", qPrintable(moves.join(QStringLiteral(", "))));
        return moved;
    }

    // Types as a user does who starts at once: the address as soon as the window has come up,
    // then the password after a click into its field, then a click on the sign-in button. Each
    // step waits for the focus the keys need. The program takes keys and clicks in the order
    // they come, so once the focus has followed a click, the keys typed before it have arrived.
    void sign_in_with(const QString &window, const QString &email, const QString &password)
    {
        // The window opens with the focus in the address field.
        QVERIFY(focus_in_a_field_after(0));
        QVERIFY(desktop::type_text(email));
        const QPoint inside = desktop::geometry_of(window).topLeft();
        const qsizetype earlier_moves = focus_moves(log()).size();
        QVERIFY(desktop::click_at(inside + targets.password));
        QVERIFY(focus_in_a_field_after(earlier_moves));
        QVERIFY(desktop::type_text(password));
        screen_shot("typed");
        before_ = screen();
        QVERIFY(desktop::click_at(inside + targets.login));
    }

    // The box over the sign-in window, in front and taking the keys, dismissed with Return.
    void dismiss_box(const QString &title, const char *step)
    {
        const QString box = active_window_of(program.processId(), title);
        QVERIFY2(!box.isEmpty(), log().constData());
        screen_shot_once_painted(box, step);
        QVERIFY(desktop::press_keys(QStringLiteral("Return")));
        QTRY_VERIFY_WITH_TIMEOUT(desktop::windows_of(program.processId(), title).isEmpty(), PATIENCE_MS);
    }

    // A second start while the program runs ends at once, having brought the window forward.
    void start_a_second_time()
    {
        QProcess second;
        second.start(program_path(), {});
        QVERIFY(second.waitForFinished(PATIENCE_MS));
        QCOMPARE(second.exitCode(), 1);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(said.contains("Its window was brought to the front."), said.constData());
    }

    void minimise(const QString &window)
    {
        QVERIFY(desktop::run(QStringLiteral("xdotool"),
                             {QStringLiteral("windowminimize"), QStringLiteral("--sync"), window}));
    }

    void set_sign_in_reply(const QByteArray &body)
    {
        server.set_reply("/api/validate_login_v2", Reply::json(200, body));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        QVERIFY(window_manager.started());
        environment.write_services(QJsonObject{{"account_service", testing_config::account_section(server.origin())}});
        targets = SignInTargets::measured();
    }

    void the_sign_in_window_comes_forward_and_stays_after_a_wrong_password()
    {
        set_sign_in_reply(R"({"success": false, "error_code": 2102})");
        start_program();
        const QString window = active_window_of(program.processId(), SIGN_IN_TITLE);
        QVERIFY2(!window.isEmpty(), log().constData());
        screen_shot_once_painted(window, "sign-in-window");
        const QRect place = desktop::geometry_of(window);
        minimise(window);
        start_a_second_time();
        QCOMPARE(active_window_of(program.processId(), SIGN_IN_TITLE), window);
        // The window manager makes the window active while it still moves it back into place:
        // clicks wait until it stands where it stood.
        QTRY_COMPARE_WITH_TIMEOUT(desktop::geometry_of(window), place, PATIENCE_MS);

        sign_in_with(window, EMAIL, WRONG_PASSWORD);
        QVERIFY(server.wait_for_requests(1, std::chrono::milliseconds(PATIENCE_MS)));
        dismiss_box(QStringLiteral("^Sign-in failed$"), "wrong-password");

        QCOMPARE(desktop::active_window(), window);
        QVERIFY(!QFile::exists(session_path()));
        QCOMPARE(server.requests().size(), 1);
        end_program();
        QVERIFY(!log().contains(WRONG_PASSWORD.toUtf8()));
    }

    void signing_in_restarts_into_the_main_window()
    {
        set_sign_in_reply(R"({"success": true})");
        const qsizetype earlier_requests = server.requests().size();
        start_program();
        const QString window = active_window_of(program.processId(), SIGN_IN_TITLE);
        QVERIFY2(!window.isEmpty(), log().constData());
        // Blanks around what is typed are not sent.
        sign_in_with(window, QStringLiteral(" ") + EMAIL, QStringLiteral(" ") + PASSWORD + QStringLiteral(" "));
        QVERIFY(server.wait_for_requests(earlier_requests + 1, std::chrono::milliseconds(PATIENCE_MS)));
        // The session is stored before the success box is shown.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(session_path()), PATIENCE_MS);
        dismiss_box(QStringLiteral("^Signed in$"), "signed-in");

        // It may have ended while the test waited for the box to go.
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, PATIENCE_MS);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // The new run: the program's own executable with no arguments, holding the lock that
        // this run released, showing the main window and no sign-in window.
        QList<pid_t> runs;
        QTRY_VERIFY_WITH_TIMEOUT(!(runs = adopted.running()).isEmpty(), PATIENCE_MS);
        QCOMPARE(runs.size(), 1);
        const pid_t new_run = runs.first();
        QCOMPARE(AdoptedRuns::arguments_of(new_run), QStringList{program_path()});
        const QString main_window = active_window_of(new_run, MAIN_TITLE);
        QVERIFY2(!main_window.isEmpty(), log().constData());
        QVERIFY(desktop::geometry_of(main_window).width() >= 1200);
        QVERIFY(desktop::windows_of(new_run, SIGN_IN_TITLE).isEmpty());
        screen_shot_once_painted(main_window, "main-window");
        // The new run answers a second start, under the name that the first run gave up.
        minimise(main_window);
        start_a_second_time();
        QCOMPARE(active_window_of(new_run, MAIN_TITLE), main_window);
        QLockFile lock(QDir(environment.user_folder()).filePath(QStringLiteral("zub-snippets.lock")));
        qint64 lock_holder = 0;
        QVERIFY(lock.getLockInfo(&lock_holder, nullptr, nullptr));
        QCOMPARE(lock_holder, qint64(new_run));

        // Exactly one request, with what was typed, trimmed, in the service's key order.
        const QList<loopback::Request> requests = server.requests().mid(earlier_requests);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].target, ("/api/validate_login_v2?code=" + testing_config::access_code(0)).toUtf8());
        const QString sent = QStringLiteral("{\"UserEmail\":\"%1\",\"Password\":\"%2\"}").arg(EMAIL, PASSWORD);
        QCOMPARE(requests[0].body, sent.toUtf8());

        // The session: readable by the user alone, the address as sent, the password sealed.
        QFile session(session_path());
        QCOMPARE(session.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(session.open(QIODevice::ReadOnly));
        const QByteArray stored = session.readAll();
        const QString address_then_password = QStringLiteral("{\"email\":\"%1\",\"password\":\"").arg(EMAIL);
        QVERIFY2(stored.startsWith(address_then_password.toUtf8()), stored.constData());
        const QByteArray sealed = QJsonDocument::fromJson(stored).object().value("password").toString().toLatin1();
        QVERIFY(!sealed.contains("s3cret") && !QByteArray::fromBase64(sealed).contains("s3cret"));

        QCOMPARE(AdoptedRuns::end(new_run), 0);
        // Both runs logged their road in detail, and never the password.
        QVERIFY(!log().contains("s3cret"));
    }

    void a_later_start_opens_the_main_window_at_once()
    {
        const qsizetype earlier_requests = server.requests().size();
        start_program();
        const QString main_window = active_window_of(program.processId(), MAIN_TITLE);
        QVERIFY2(!main_window.isEmpty(), log().constData());
        QVERIFY(desktop::windows_of(program.processId(), SIGN_IN_TITLE).isEmpty());
        QCOMPARE(server.requests().size(), earlier_requests);
        end_program();
    }

    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            screen_shot("failed");
            program.kill();
            program.waitForFinished();
        }
        for (const pid_t run : adopted.running())
            AdoptedRuns::end(run);
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestSignIn>(argc, argv);
}

#include "tst_sign_in.moc"
