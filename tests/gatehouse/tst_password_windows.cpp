// The forgotten-password and reset-password dialogs against a loopback account server: the checks
// before a request, the order of boxes and dialogs on success, and what every refusal and failure
// shows.
#include "language_texts.h"
#include "password_windows.h"
#include "sign_in_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

// The loopback server's replies are set per path: code_sent_then_the_reset_dialog sets
// reset_path's reply before the forgot dialog's click and change_path's reply before the reset
// dialog's, so each dialog is answered by the reply meant for it.
const QByteArray reset_path = "/api/reset_password_v2";
const QByteArray change_path = "/api/change_password_v2";

// The tests index this list as code, new password and confirmation, in findChildren order;
// reset_dialog_is_built_as_expected checks each index by its placeholder, so a change of that
// order shows there first.
QList<QLineEdit *> fields(QWidget *dialog)
{
    return dialog->findChildren<QLineEdit *>();
}

// Every test uses the result of this lookup without a check, so each dialog's action button must
// carry the object name "primary".
QPushButton *button(QWidget *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("primary"));
}

} // namespace

// init and cleanup run around every test function and every data row, so each case starts with a
// new environment, an empty request list on a new server and a new owner window.
class TestPasswordWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<SignInEnvironment> env_;
    std::unique_ptr<LoopbackHttpServer> server_;
    // The owner is shown so that the dialogs open over a visible window; the reset dialog is later
    // found as the owner's child, not the forgot dialog's.
    std::unique_ptr<QWidget> owner_; // stands in for the sign-in window
    // Expected strings come from this same shared object that the dialogs get, so the tests hold
    // no English wording of their own.
    gatehouse::SharedTexts lang_;

    QString text(const char *section, const char *key) const
    {
        return lang_->text(QString::fromLatin1(section), QString::fromLatin1(key));
    }

private slots:
    // configure runs after the server exists, so the dialogs' requests reach the loopback server
    // and not a real service.
    void init()
    {
        env_ = std::make_unique<SignInEnvironment>();
        server_ = std::make_unique<LoopbackHttpServer>();
        env_->configure(*server_);
        owner_ = std::make_unique<QWidget>();
        owner_->show();
        lang_ = std::make_shared<const resources::LanguageTexts>(
            resources::LanguageTexts::of_language(QStringLiteral("en")));
    }

    // The owner goes first, taking any dialogs parented to it, such as a reset dialog left open,
    // before the server and environment they use are removed.
    void cleanup()
    {
        owner_.reset();
        server_.reset();
        env_.reset();
    }

    void forgot_dialog_is_built_as_expected()
    {
        gatehouse::ForgotPasswordWindow forgot(lang_, owner_.get());
        QCOMPARE(forgot.size(), QSize(380, 220));
        QCOMPARE(forgot.windowModality(), Qt::ApplicationModal);
        QCOMPARE(forgot.windowTitle(), text("titles", "forgot_password"));
        QCOMPARE(fields(&forgot).size(), 1);
        QCOMPARE(fields(&forgot)[0]->placeholderText(), text("labels", "your_email"));
        QCOMPARE(button(&forgot)->text(), text("buttons", "send_code"));
        // Building the dialog does not show it; the other tests call show themselves.
        QVERIFY(!forgot.isVisible());
    }

    void code_request_without_an_address_sends_nothing()
    {
        gatehouse::ForgotPasswordWindow forgot(lang_, owner_.get());
        forgot.show();
        // Spaces, a tab and an ideographic space count as an empty address, so the check must trim
        // Unicode whitespace, not only ASCII.
        fields(&forgot)[0]->setText(QStringLiteral(" \t\u3000"));
        MessageBoxWatcher boxes;
        QTest::mouseClick(button(&forgot), Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes[0].title, text("titles", "missing_fields"));
        QCOMPARE(boxes.boxes[0].text, text("alerts", "missing_fields"));
        QVERIFY(server_->requests().isEmpty());
    }

    void code_sent_then_the_reset_dialog()
    {
        server_->set_reply(reset_path, Reply::json(200, R"({"success": true})"));
        gatehouse::ForgotPasswordWindow forgot(lang_, owner_.get());
        forgot.show();
        // The spaces around the address are dropped before sending, as the body checked below
        // shows.
        fields(&forgot)[0]->setText(QStringLiteral("  ana@example.test "));

        MessageBoxWatcher boxes;
        bool forgot_shown_with_box = false;
        // This flag starts true, so the check below passes only if the watcher really ran and
        // found no reset dialog.
        bool reset_shown_with_box = true;
        // The watcher runs while the box is still open; it records that the forgot dialog is still
        // shown and the reset dialog does not yet exist, which fixes the order box, then close,
        // then open.
        boxes.before_dismiss = [&](const QMessageBox &) {
            forgot_shown_with_box = forgot.isVisible();
            reset_shown_with_box = owner_->findChild<gatehouse::ResetPasswordWindow *>() != nullptr;
        };
        QTest::mouseClick(button(&forgot), Qt::LeftButton);
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->requests()[0].body, QByteArray(R"({"UserEmail":"ana@example.test"})"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes.boxes[0].title, text("titles", "forgot_password"));
        QCOMPARE(boxes.boxes[0].text, text("alerts", "code_sent"));
        QVERIFY(forgot_shown_with_box);
        QVERIFY(!reset_shown_with_box);

        QVERIFY(!forgot.isVisible());
        auto *reset = owner_->findChild<gatehouse::ResetPasswordWindow *>();
        QVERIFY(reset && reset->isVisible());
        // After the box is dismissed the reset dialog belongs to the owner, so it outlives the
        // forgot dialog that created it.
        QCOMPARE(reset->parentWidget(), owner_.get());
        QCOMPARE(reset->windowModality(), Qt::ApplicationModal);

        // The reset dialog sends the address the code went to.
        server_->set_reply(change_path, Reply::json(200, R"({"success": 1})"));
        const QList<QLineEdit *> inputs = fields(reset);
        inputs[0]->setText(QStringLiteral("123456"));
        inputs[1]->setText(QStringLiteral("new pass"));
        inputs[2]->setText(QStringLiteral("new pass"));
        QTest::mouseClick(button(reset), Qt::LeftButton);
        QCOMPARE(server_->requests().size(), 2);
        // The address in this body was never typed into the reset dialog; it is the trimmed
        // address handed over from the forgot dialog.
        QCOMPARE(server_->requests()[1].body,
                 QByteArray(R"({"UserEmail":"ana@example.test","Code":"123456","NewPassword":"new pass"})"));
    }

    void code_request_refused_or_failed_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text"); // empty: the language's reset_error
        QTest::newRow("service message, shown as plain text")
            << Reply::json(404, R"({"success": false, "message": "No account for <b>this</b> address"})")
            << int(QMessageBox::Warning) << "No account for <b>this</b> address";
        // The service echoes the access code from the test config; the shown text must mask it as
        // "[hidden]".
        const QByteArray code = testing_config::access_code(1).toLatin1();
        QTest::newRow("message repeating the access code")
            << Reply::json(403, R"({"success": false, "message": "Access code )" + code + R"( is not valid"})")
            << int(QMessageBox::Warning) << "Access code [hidden] is not valid";
        // A reply of about a megabyte is cut to services::FAILURE_TEXT_CHARS characters, followed
        // by an ellipsis.
        QTest::newRow("message of a megabyte")
            << Reply::json(200, R"({"success": false, "message": ")" + QByteArray(1024 * 1024 - 100, 'm') + R"("})")
            << int(QMessageBox::Warning) << QString(services::FAILURE_TEXT_CHARS, u'm') + u'\u2026';
        // An empty message is expected as empty text; only the marker "<reset_error>" asks for the
        // language's alert.
        QTest::newRow("empty message") << Reply::json(200, R"({"success": false, "message": ""})")
                                       << int(QMessageBox::Warning) << "";
        QTest::newRow("no message") << Reply::json(200, R"({"success": false})") << int(QMessageBox::Warning)
                                    << "<reset_error>";
        QTest::newRow("no success") << Reply::json(200, R"({"status": "ok"})") << int(QMessageBox::Warning)
                                    << "<reset_error>";
        // A reply that is not JSON is a failure, not a refusal: a Critical box naming the HTTP
        // status.
        QTest::newRow("HTML error page") << Reply::text(502, "text/html", "<h1>Bad gateway</h1>")
                                         << int(QMessageBox::Critical)
                                         << "The service answered with HTTP status 502 instead of a JSON reply.";
        // For a dropped connection only the word "closed" is checked, in any case, inside a longer
        // failure text.
        QTest::newRow("connection dropped") << Reply::dropped() << int(QMessageBox::Critical) << "closed";
    }

    // Whatever the reply, the title is always the language's error title and the dialog stays open
    // with the typed address, and no reset dialog is made.
    void code_request_refused_or_failed()
    {
        QFETCH(Reply, reply);
        QFETCH(int, icon);
        QFETCH(QString, text);
        server_->set_reply(reset_path, reply);
        gatehouse::ForgotPasswordWindow forgot(lang_, owner_.get());
        forgot.show();
        fields(&forgot)[0]->setText(QStringLiteral("ana@example.test"));
        MessageBoxWatcher boxes;
        QTest::mouseClick(button(&forgot), Qt::LeftButton);

        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(int(boxes.boxes[0].icon), icon);
        QCOMPARE(boxes.boxes[0].title, this->text("titles", "error"));
        // Plain text, so the service message's "<b>" tags are shown as characters, not rendered.
        QCOMPARE(boxes.boxes[0].format, Qt::PlainText);
        // The marker selects the language alert; Warning rows must match word for word; Critical
        // rows hold only a fragment of the failure text.
        if (text == QStringLiteral("<reset_error>"))
            QCOMPARE(boxes.boxes[0].text, this->text("alerts", "reset_error"));
        else if (icon == QMessageBox::Warning)
            QCOMPARE(boxes.boxes[0].text, text);
        else
            QVERIFY2(boxes.boxes[0].text.contains(text, Qt::CaseInsensitive), qPrintable(boxes.boxes[0].text));
        QVERIFY(forgot.isVisible());
        QCOMPARE(fields(&forgot)[0]->text(), QStringLiteral("ana@example.test"));
        QVERIFY(!owner_->findChild<gatehouse::ResetPasswordWindow *>());
    }

    void reset_dialog_is_built_as_expected()
    {
        gatehouse::ResetPasswordWindow reset(lang_, QStringLiteral("ana@example.test"), owner_.get());
        QCOMPARE(reset.size(), QSize(380, 300));
        QCOMPARE(reset.windowModality(), Qt::ApplicationModal);
        QCOMPARE(reset.windowTitle(), text("titles", "reset_password"));
        const QList<QLineEdit *> inputs = fields(&reset);
        QCOMPARE(inputs.size(), 3);
        QCOMPARE(inputs[0]->placeholderText(), text("labels", "enter_code"));
        // Only the code field shows its input; both password fields are masked.
        QCOMPARE(inputs[0]->echoMode(), QLineEdit::Normal);
        QCOMPARE(inputs[1]->placeholderText(), text("labels", "new_password"));
        QCOMPARE(inputs[1]->echoMode(), QLineEdit::Password);
        QCOMPARE(inputs[2]->placeholderText(), text("labels", "confirm_new_password"));
        QCOMPARE(inputs[2]->echoMode(), QLineEdit::Password);
        QCOMPARE(button(&reset)->text(), text("buttons", "reset"));
        // The address is sent, never shown.
        for (QLabel *label : reset.findChildren<QLabel *>())
            QVERIFY(!label->text().contains(QStringLiteral("ana@")));
    }

    void reset_checks_before_sending_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("alert");
        // A code of one space counts as empty.
        QTest::newRow("empty code") << " " << "new pass" << "new pass" << "missing_fields" << "missing_fields";
        QTest::newRow("empty confirmation") << "123" << "new pass" << "" << "missing_fields" << "missing_fields";
        // Passwords are compared case-sensitively: one capital letter is enough for the mismatch
        // box.
        QTest::newRow("one letter differs") << "123" << "new pass" << "new Pass" << "warning" << "password_mismatch";
    }

    void reset_checks_before_sending()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, title);
        QFETCH(QString, alert);
        gatehouse::ResetPasswordWindow reset(lang_, QStringLiteral("ana@example.test"), owner_.get());
        reset.show();
        const QList<QLineEdit *> inputs = fields(&reset);
        inputs[0]->setText(code);
        inputs[1]->setText(password);
        inputs[2]->setText(confirmation);
        MessageBoxWatcher boxes;
        QTest::mouseClick(button(&reset), Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes[0].title, lang_->title(title));
        QCOMPARE(boxes.boxes[0].text, lang_->alert(alert));
        QVERIFY(server_->requests().isEmpty());
        // A failed check sends nothing and keeps the dialog open for another try.
        QVERIFY(reset.isVisible());
    }

    void reset_outcomes_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // a language alert key, or the start of a failure text
        QTest::addColumn<bool>("closed");
        // In these rows true, 1 and "done" all count as success.
        QTest::newRow("changed") << Reply::json(200, R"({"success": "done"})") << int(QMessageBox::Information)
                                 << "reset_password" << "reset_success" << true;
        // A refusal shows the language's code_invalid alert; the service's own message is not
        // shown.
        QTest::newRow("refused, its message not shown")
            << Reply::json(400, R"({"success": false, "message": "Code expired"})") << int(QMessageBox::Warning)
            << "error" << "code_invalid" << false;
        QTest::newRow("no success") << Reply::json(200, R"({})") << int(QMessageBox::Warning) << "error"
                                    << "code_invalid" << false;
        // JSON that is not an object is a failure with a fixed Critical text, not a refusal.
        QTest::newRow("JSON but not an object") << Reply::json(200, R"(["ok"])") << int(QMessageBox::Critical) << "error"
                                                << "The service's reply is not a JSON object." << false;
    }

    void reset_outcomes()
    {
        QFETCH(Reply, reply);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, closed);
        server_->set_reply(change_path, reply);
        gatehouse::ResetPasswordWindow reset(lang_, QStringLiteral("ana@example.test"), owner_.get());
        reset.show();
        const QList<QLineEdit *> inputs = fields(&reset);
        // The code " 123456 " is sent as "123456" and the password "new pass " as "new pass", so
        // the trailing space is dropped before the match with the confirmation and before sending.
        inputs[0]->setText(QStringLiteral(" 123456 "));
        inputs[1]->setText(QStringLiteral("new pass "));
        inputs[2]->setText(QStringLiteral("new pass"));
        MessageBoxWatcher boxes;
        QTest::mouseClick(button(&reset), Qt::LeftButton);

        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->requests()[0].body,
                 QByteArray(R"({"UserEmail":"ana@example.test","Code":"123456","NewPassword":"new pass"})"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(int(boxes.boxes[0].icon), icon);
        QCOMPARE(boxes.boxes[0].title, lang_->title(title));
        // Critical rows hold the whole failure text; all other rows hold a language alert key.
        if (icon == QMessageBox::Critical)
            QCOMPARE(boxes.boxes[0].text, text);
        else
            QCOMPARE(boxes.boxes[0].text, lang_->alert(text));
        // Only a successful change closes the dialog.
        QCOMPARE(reset.isVisible(), !closed);
        // Trimming changes only what is sent; the field itself still holds the trailing space.
        QCOMPARE(inputs[1]->text(), QStringLiteral("new pass "));
    }
};

// QTEST_MAIN builds the application object that the dialogs need and runs every private slot in
// order.
QTEST_MAIN(TestPasswordWindows)
#include "tst_password_windows.moc"
