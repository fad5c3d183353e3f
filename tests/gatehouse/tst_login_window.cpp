// The sign-in window against a loopback account server: its language, the language switch, the
// checks before a request, every refusal and failure and what each shows, and what it never does
// (a second request while one runs, a request on Return, a blocked sign-in for want of a writable
// settings file). The successful sign-in, which restarts the program, is tst_restart's.
#include "gatehouse/session.h"
#include "login_window.h"
#include "long_replies.h"
#include "password_windows.h"
#include "sign_in_fixture.h"
#include "sign_in_widgets.h"
#include "widget_places.h"

#include <QDesktopServices>
#include <QLabel>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

// Path the sign-in request is sent to; each set_reply below answers on it.
const QByteArray login_path = "/api/validate_login_v2";

// English texts of the program's language file.
QString english(const char *section, const char *key)
{
    // The language file is taken from the folder named by the ZUB_RESOURCE_ROOT environment
    // variable; if the file, the section or the key is missing, each step yields an empty value
    // and the result is an empty string.
    QFile file(QDir(qEnvironmentVariable("ZUB_RESOURCE_ROOT")).filePath(QStringLiteral("data/en.json")));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QLatin1String(section))
        .toObject()
        .value(QLatin1String(key))
        .toString();
}

// The tests check the server and the message boxes right after this returns, so they depend on the
// sign-in running within the click's handler.
void sign_in(const SignInWidgets &ui, const QString &email, const QString &password)
{
    ui.email->setText(email);
    ui.password->setText(password);
    QTest::mouseClick(ui.login, Qt::LeftButton);
}

} // namespace

// Receives the addresses the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // The slot's name must match the "open" string given to QDesktopServices::setUrlHandler, which
    // calls it by that name.
    void open(const QUrl &url) { urls.append(url); }
};

class TestLoginWindow : public QObject {
    Q_OBJECT

private slots:
    // A language switch leaves a heap-allocated successor window alive; deleting every sign-in
    // window after each test keeps sign_in_windows() counting only the next test's windows, as the
    // check for a size of 1 relies on.
    void cleanup()
    {
        for (gatehouse::LoginWindow *window : sign_in_windows())
            delete window;
    }

    void comes_up_in_the_chosen_language_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: no settings file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chosen");
        // A missing file, a language without a file ("de") and a file without a language key all
        // fall back to English.
        QTest::newRow("no settings file") << QByteArray() << "Sign in"
                                          << "English";
        // The extra "theme" key shows that other members do not change the language that is
        // picked.
        QTest::newRow("Danish") << QByteArray(R"({"theme": "dark", "language": "dk"})") << "Log ind"
                                << "Dansk";
        QTest::newRow("Italian") << QByteArray(R"({"language": "it"})") << "Accedi"
                                 << "Italiano";
        QTest::newRow("a language without a file") << QByteArray(R"({"language": "de"})") << "Sign in"
                                                   << "English";
        QTest::newRow("no language") << QByteArray(R"({"theme": "dark"})") << "Sign in"
                                     << "English";
    }

    void comes_up_in_the_chosen_language()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, title);
        QFETCH(QString, chosen);
        SignInEnvironment env;
        if (!settings.isEmpty())
            env.write_settings(settings);

        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets ui(&window);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.size(), QSize(400, 460));
        QCOMPARE(ui.language->currentText(), chosen);
        // Five languages are offered, and item 3 carries the code "dk" as its item data, so the
        // chooser selects by code rather than by displayed name.
        QCOMPARE(ui.language->count(), 5);
        QCOMPARE(ui.language->itemData(3).toString(), QStringLiteral("dk"));
        QCOMPARE(ui.email->text(), QString());
        // Building it neither switched the language nor touched the settings.
        QCOMPARE(sign_in_windows().size(), 1);
        // env.settings() returns an empty array when the file is missing, so the "no settings
        // file" row compares empty with empty; every other row proves the bytes were not
        // rewritten.
        QCOMPARE(env.settings(), settings);
    }

    void choosing_a_language_opens_a_new_window_in_it()
    {
        SignInEnvironment env;
        env.write_settings(R"({"theme": "dark"})");
        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets old_ui(&window);
        old_ui.email->setText(QStringLiteral("ana@example.test"));

        // Selecting by item data starts the switch at once: the settings are saved, this window is
        // hidden and a successor is shown before the call returns.
        old_ui.language->setCurrentIndex(old_ui.language->findData(QStringLiteral("fr")));
        // The saved file keeps the existing "theme" member first, appends "language", and is
        // written as indented JSON with no trailing newline.
        QCOMPARE(env.settings(), QByteArray("{\n  \"theme\": \"dark\",\n  \"language\": \"fr\"\n}"));
        QVERIFY(!window.isVisible());
        gatehouse::LoginWindow *successor = shown_sign_in_window();
        QVERIFY(successor && successor != &window);
        const SignInWidgets ui(successor);
        QCOMPARE(successor->windowTitle(), QStringLiteral("Connexion"));
        QCOMPARE(ui.language->currentText(), QStringLiteral("Fran\u00e7ais"));
        // The address typed into the old window is not carried over to the new one.
        QCOMPARE(ui.email->text(), QString());
    }

    // Keys typed as soon as the window opens reach the address field, also those whose first
    // letter starts a language's name.
    void typing_at_once_fills_in_the_address_data()
    {
        QTest::addColumn<QString>("email");
        QTest::newRow("d as in Dansk") << "dan@example.test";
        QTest::newRow("e as in Espanol") << "eva@example.test";
        QTest::newRow("f as in Francais") << "fay@example.test";
        QTest::newRow("i as in Italiano") << "ida@example.test";
    }
    void typing_at_once_fills_in_the_address()
    {
        QFETCH(QString, email);
        SignInEnvironment env;
        gatehouse::LoginWindow window;
        window.show();
        // Waiting until the window is active makes the key clicks below reach its focused widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const SignInWidgets ui(&window);
        // No widget named: the keys go where the application sends a user's keys.
        QTest::keyClicks(nullptr, email);
        // Letters such as d, e, f or i must not jump the chooser to a language, which would open a
        // second window and break the count below.
        QCOMPARE(ui.email->text(), email);
        QCOMPARE(ui.language->currentText(), QStringLiteral("English"));
        QCOMPARE(sign_in_windows().size(), 1);
    }

    void a_settings_file_that_cannot_be_written_blocks_nothing()
    {
        SignInEnvironment env;
        // A directory now occupies the settings path, so any attempt to write the file there
        // fails.
        QVERIFY(QDir().mkpath(env.settings_path())); // a folder where the file should be
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(200, R"({"success": false, "error_code": 2102})"));
        env.configure(server);

        gatehouse::LoginWindow window;
        window.show();
        SignInWidgets ui(&window);
        ui.language->setCurrentIndex(ui.language->findData(QStringLiteral("es")));
        gatehouse::LoginWindow *successor = shown_sign_in_window();
        QVERIFY(successor);
        // The switch still produces a Spanish successor even though the language could not be
        // saved.
        QCOMPARE(successor->windowTitle(), QStringLiteral("Iniciar sesi\u00f3n"));

        MessageBoxWatcher boxes;
        // The temporary SignInWidgets for the successor lives until the end of this statement,
        // long enough for the call; the single Critical box is the 2102 refusal.
        sign_in(SignInWidgets(successor), QStringLiteral("ana@example.test"), QStringLiteral("pw"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    }

    void blank_fields_warn_and_send_nothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("address of blanks") << " \t "
                                           << "pw";
        // U+00A0 is a no-break space; this row expects it to count as blank just like an ordinary
        // space.
        QTest::newRow("password of blanks") << "ana@example.test" << QStringLiteral("\u00a0 ");
        QTest::newRow("both empty") << ""
                                    << "";
    }

    void blank_fields_warn_and_send_nothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        SignInEnvironment env;
        LoopbackHttpServer server;
        env.configure(server);
        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets ui(&window);
        // The chooser's language is saved at every attempt, even one stopped here.
        {
            // Blocking the chooser's signals changes its selection without opening a successor
            // window; the block ends at the closing brace.
            const QSignalBlocker quiet(ui.language);
            ui.language->setCurrentIndex(ui.language->findData(QStringLiteral("it")));
        }

        MessageBoxWatcher boxes;
        sign_in(ui, email, password);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
        // The texts are English even though Italian is selected, because the window was built with
        // no settings file and keeps the language it was built in.
        QCOMPARE(boxes.boxes[0].title, english("titles", "missing_fields"));
        QCOMPARE(boxes.boxes[0].text, english("alerts", "missing_fields"));
        QCOMPARE(boxes.boxes[0].parent, &window);
        QVERIFY(server.requests().isEmpty());
        // No settings file existed before; the one saved on this attempt holds a "theme" of
        // "light" next to the chooser's language.
        QCOMPARE(env.settings(), QByteArray("{\n  \"theme\": \"light\",\n  \"language\": \"it\"\n}"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("key");
        QTest::newRow("2101: missing fields, as an error")
            << 200 << QByteArray(R"({"success": false, "error_code": 2101})") << "missing_fields";
        // The HTTP status does not decide the message; a 401 carrying code 2102 gets the same text
        // as a 200.
        QTest::newRow("2102 with status 401")
            << 401 << QByteArray(R"({"success": false, "error_code": 2102})") << "invalid_credentials";
        // A "success" of 0 rather than false is still treated as a refusal.
        QTest::newRow("2103") << 200 << QByteArray(R"({"success": 0, "error_code": 2103})") << "invalid_credentials";
        // The code given as the string "2102" is not matched, so it falls through to the generic
        // login_error text.
        QTest::newRow("2102 as a text") << 200 << QByteArray(R"({"success": false, "error_code": "2102"})")
                                        << "login_error";
        QTest::newRow("another code") << 200 << QByteArray(R"({"success": false, "error_code": 1})") << "login_error";
        QTest::newRow("no code") << 200 << QByteArray(R"({"success": false})") << "login_error";
        // With no "success" member at all, code 2102 still maps to invalid_credentials.
        QTest::newRow("no success") << 200 << QByteArray(R"({"error_code": 2102})") << "invalid_credentials";
    }

    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, key);
        SignInEnvironment env;
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(status, reply));
        env.configure(server);
        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets ui(&window);

        MessageBoxWatcher boxes;
        sign_in(ui, QStringLiteral("  ana@example.test "), QStringLiteral(" pw 1 "));
        QCOMPARE(server.requests().size(), 1);
        // Both fields are trimmed before sending while the inner space of "pw 1" is kept, and the
        // body is compact JSON with UserEmail before Password.
        QCOMPARE(server.requests()[0].body, QByteArray(R"({"UserEmail":"ana@example.test","Password":"pw 1"})"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes[0].title, english("titles", qPrintable(key)));
        QCOMPARE(boxes.boxes[0].text, english("alerts", qPrintable(key)));
        QCOMPARE(boxes.boxes[0].format, Qt::PlainText);
        QVERIFY(window.isVisible());
        // After a refusal, the fields still hold the untrimmed text that was typed.
        QCOMPARE(ui.email->text(), QStringLiteral("  ana@example.test "));
        QCOMPARE(ui.password->text(), QStringLiteral(" pw 1 "));
        QVERIFY(!QFile::exists(gatehouse::session_file()));
    }

    void failures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("text");
        // Each expected text is matched case-insensitively as a substring of the box's text; an
        // HTML page is reported by its status, and its markup is not shown.
        QTest::newRow("HTML error page") << Reply::text(500, "text/html", "<html><b>oops</b></html>") << true
                                         << "The service answered with HTTP status 500 instead of a JSON reply.";
        QTest::newRow("JSON array") << Reply::json(200, "[true]") << true
                                    << "The service's reply is not a JSON object.";
        QTest::newRow("connection dropped") << Reply::dropped() << true << "closed";
        // The reply is 150,000,000 bytes, far over the 1 MiB (1,048,576 byte) limit the message
        // names.
        QTest::newRow("reply of 150 MB") << long_replies::json_object(200, 150'000'000) << true
                                         << "The service's reply is longer than 1 MiB.";
        // A default Reply with configure skipped: no account service is set up for this row.
        QTest::newRow("no service configuration") << Reply() << false << "No service configuration";
    }

    void failures()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, configured);
        QFETCH(QString, text);
        SignInEnvironment env;
        LoopbackHttpServer server;
        server.set_reply(login_path, reply);
        if (configured)
            env.configure(server);
        gatehouse::LoginWindow window;
        window.show();

        MessageBoxWatcher boxes;
        sign_in(SignInWidgets(&window), QStringLiteral("ana@example.test"), QStringLiteral("hunter2-secret"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes[0].title, QStringLiteral("Error"));
        QVERIFY2(boxes.boxes[0].text.contains(text, Qt::CaseInsensitive), qPrintable(boxes.boxes[0].text));
        // No failure text may repeat the password or the first 12 characters of
        // testing_config::access_code(0).
        QVERIFY(!boxes.boxes[0].text.contains(QStringLiteral("hunter2")));
        QVERIFY(!boxes.boxes[0].text.contains(testing_config::access_code(0).left(12)));
        // Plain text keeps any markup in a reply or error from being rendered in the box.
        QCOMPARE(boxes.boxes[0].format, Qt::PlainText);
        QVERIFY(window.isVisible());
        QVERIFY(!QFile::exists(gatehouse::session_file()));
    }

    // The chooser's focus ring is drawn inside its own size: opening the language list moves
    // nothing in the window.
    void content_keeps_its_place_when_the_list_opens_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }

    void content_keeps_its_place_when_the_list_opens()
    {
        QFETCH(QString, theme);
        SignInEnvironment env;
        env.set_theme(theme);
        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets ui(&window);
        // The geometry of every widget under the central widget is recorded before the list opens
        // and compared again after it opens.
        const QList<QRect> before = widget_places(&window, window.centralWidget());
        ui.language->showPopup();
        // The chooser sets its "open" property while its list is shown, which lets the style sheet
        // draw it differently.
        QVERIFY(ui.language->property("open").toBool());
        QCOMPARE(widget_places(&window, window.centralWidget()), before);
        // The popup is closed again so the test does not end with it open.
        ui.language->hidePopup();
    }

    void return_in_a_field_does_nothing()
    {
        SignInEnvironment env;
        LoopbackHttpServer server;
        env.configure(server);
        gatehouse::LoginWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const SignInWidgets ui(&window);
        MessageBoxWatcher boxes;
        ui.email->setText(QStringLiteral("ana@example.test"));
        ui.password->setFocus();
        QTest::keyClicks(ui.password, QStringLiteral("pw"));
        // Return in the password field and Enter in the address field must not start a sign-in.
        QTest::keyClick(ui.password, Qt::Key_Return);
        QTest::keyClick(ui.email, Qt::Key_Enter);
        // A sign-in runs in the handler of what started it, and one started by a queued call in the
        // next turn of the event loop; a default button's click comes after showing it held down.
        QCoreApplication::processEvents();
        // isDown() being false shows that no default button was pressed.
        QVERIFY(!ui.login->isDown());
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(server.requests().isEmpty());
    }

    // Without a mouse: Tab to a button, then Return or Enter presses it, as Space does.
    void return_on_a_focused_button_presses_it_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        // The buttons are found by their object names "primary" and "linkButton"; Return and Enter
        // must act like Space on whichever one has focus.
        QTest::newRow("sign in, Return") << "primary" << int(Qt::Key_Return);
        QTest::newRow("sign in, Enter") << "primary" << int(Qt::Key_Enter);
        QTest::newRow("forgotten password, Return") << "linkButton" << int(Qt::Key_Return);
    }

    void return_on_a_focused_button_presses_it()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        SignInEnvironment env;
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(200, R"({"success": false, "error_code": 2102})"));
        env.configure(server);
        gatehouse::LoginWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const SignInWidgets ui(&window);
        ui.email->setText(QStringLiteral("ana@example.test"));
        ui.password->setText(QStringLiteral("pw"));
        auto *pressed = window.findChild<QPushButton *>(button);
        // TabFocusReason gives the button focus as keyboard navigation would.
        pressed->setFocus(Qt::TabFocusReason);
        MessageBoxWatcher boxes;
        QTest::keyClick(pressed, Qt::Key(key));
        if (button == QLatin1String("primary")) {
            QCOMPARE(server.requests().size(), 1);
            QCOMPARE(boxes.boxes.size(), 1);
        } else {
            auto *forgot = window.findChild<gatehouse::ForgotPasswordWindow *>();
            QVERIFY(forgot && forgot->isVisible());
        }
    }

    void input_during_a_request_starts_no_second_one()
    {
        SignInEnvironment env;
        LoopbackHttpServer server;
        // The reply waits until the click and the key have reached the window.
        Reply held = Reply::json(200, R"({"success": false, "error_code": 2102})");
        // Marks the reply's first piece to wait for server.let_go(), which the timer's handler
        // below calls only after the extra click and Space.
        held.pieces.front().after_let_go = 1;
        server.set_reply(login_path, held);
        env.configure(server);
        gatehouse::LoginWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const SignInWidgets ui(&window);

        // A click and a Space on the button that reach the window while the request waits at the server.
        QTimer::singleShot(0, &window, [&] {
            // qWaitFor keeps processing events until the server has received the request, so the
            // extra click and key below arrive while that request is still under way.
            const bool arrived = QTest::qWaitFor([&] { return !server.requests().isEmpty(); });
            QTest::mouseClick(ui.login, Qt::LeftButton);
            QTest::keyClick(ui.login, Qt::Key_Space);
            server.let_go();
            QVERIFY(arrived);
        });
        MessageBoxWatcher boxes;
        sign_in(ui, QStringLiteral("ana@example.test"), QStringLiteral("pw"));
        // Three presses still produce exactly one request and one refusal box.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(boxes.boxes.size(), 1);
    }

    void forgotten_password_link_opens_its_dialog()
    {
        SignInEnvironment env;
        gatehouse::LoginWindow window;
        window.show();
        const SignInWidgets ui(&window);
        QTest::mouseClick(ui.forgot, Qt::LeftButton);
        auto *forgot = window.findChild<gatehouse::ForgotPasswordWindow *>();
        QVERIFY(forgot && forgot->isVisible());
        // The dialog is application-modal, yet the sign-in window stays visible behind it.
        QCOMPARE(forgot->windowModality(), Qt::ApplicationModal);
        QCOMPARE(forgot->windowTitle(), english("titles", "forgot_password"));
        QVERIFY(window.isVisible());

        // A later click replaces it.
        forgot->close();
        // The QPointer becomes null once the first dialog is destroyed; QTRY_VERIFY keeps retrying
        // because that deletion may be deferred to the event loop.
        const QPointer<gatehouse::ForgotPasswordWindow> first = forgot;
        QTest::mouseClick(ui.forgot, Qt::LeftButton);
        QTRY_VERIFY(!first);
        // Only the new dialog remains as a child of the window.
        QCOMPARE(window.findChildren<gatehouse::ForgotPasswordWindow *>().size(), 1);
    }

    void registration_data()
    {
        QTest::addColumn<QString>("page"); // empty: none configured
        QTest::newRow("registration page") << "https://accounts.example.test/join?from=app";
        QTest::newRow("no registration page") << "";
    }

    void registration()
    {
        QFETCH(QString, page);
        SignInEnvironment env;
        LoopbackHttpServer server;
        // The "register_page" member is added to the account service only when the row names a
        // page.
        env.configure(server, page.isEmpty() ? QJsonObject() : QJsonObject{{"register_page", page}});
        OpenedUrls opened;
        // HTTPS addresses are routed to OpenedUrls::open instead of the desktop; the handler is
        // global, so it is unset right after the click, before opened is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
        gatehouse::LoginWindow window;
        window.show();

        MessageBoxWatcher boxes;
        QTest::mouseClick(SignInWidgets(&window).register_button, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        if (page.isEmpty()) {
            QVERIFY(opened.urls.isEmpty());
            QCOMPARE(boxes.boxes.size(), 1);
            QCOMPARE(boxes.boxes[0].icon, QMessageBox::Information);
            QCOMPARE(boxes.boxes[0].title, english("titles", "register"));
            QCOMPARE(boxes.boxes[0].text, english("alerts", "register_unavailable"));
        } else {
            // Exactly the configured address is opened once, query string included.
            QCOMPARE(opened.urls, QList<QUrl>{QUrl(page)});
            QVERIFY(boxes.boxes.isEmpty());
        }
        QVERIFY(window.isVisible());
        // Registering never contacts the account server.
        QVERIFY(server.requests().isEmpty());
    }
};

QTEST_MAIN(TestLoginWindow)
#include "tst_login_window.moc"
