// Saving the profile against a real loopback account server: the VAT check first (the invalid
// look and its message, cleared by one keystroke, nothing sent), then the request's body and what
// each kind of reply gives the user and the host window.
#include "long_replies.h"
#include "profile_fixture.h"

#include <commonwidgets/modern_dropdown.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using loopback::LoopbackHttpServer;
using loopback::Reply;
using profile::ProfileWindow;

namespace {

const QByteArray PROFILE_PATH = "/api/update_profile_v2";

// The countries file the window reads. US has no VAT patterns, so choosing it empties the VAT
// field. DE wants "DE" and nine digits. DK takes eight digits, with or without "DK". The tests
// below show how the check treats typed text: " de 123-456-789 " passes for DE, while "de
// 1234-5678" has only eight digits and fails.
const QByteArray COUNTRIES = R"({
  "US": {"name": "United States"},
  "DE": {"name": "Germany", "vat_patterns": ["^DE[0-9]{9}$"]},
  "DK": {"name": "Denmark", "vat_patterns": ["^(?:DK)?[0-9]{8}$"]}
})";

// What the user typed: blanks around the name and the address stay as they are.
void type_profile(ProfileWindow &window)
{
    child<QLineEdit>(window, "first_name_field")->setText(QStringLiteral(" Ana Lima "));
    child<QLineEdit>(window, "adr1_field")->setText(QStringLiteral("Hauptstra\u00dfe 5 "));
    child<QLineEdit>(window, "vat_field")->setText(QStringLiteral(" de 123-456-789 "));
}

// The host window: the profile window sets its first_name after a save.
class Host : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString first_name MEMBER first_name)

public:
    // The host's name before any save; every failure case checks that it still reads "Ana".
    QString first_name = QStringLiteral("Ana");
};

struct Setup {
    ProfileEnvironment env;
    LoopbackHttpServer server;
    AlertWatcher watcher;

    Setup()
    {
        env.write_countries(COUNTRIES);
        env.configure(server);
    }

    // Returns what the server has received up to now, so a test calls it again after each save
    // rather than keeping an earlier result.
    QList<loopback::Request> requests() const { return server.requests(); }
};

} // namespace

class TestProfileSave : public QObject {
    Q_OBJECT

private slots:
    // The stored country is DK, but DE is chosen before typing, so the body must carry the
    // chooser's country and a VAT number valid for DE. The values that are not typed (email,
    // phone, zip, state, city, company) come from sample_profile.
    void the_request_carries_the_form_as_typed()
    {
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        Host host;
        ProfileWindow window(sample_profile(QStringLiteral("DK"), QStringLiteral("DK12345678")), &host);
        auto *chooser = child<commonwidgets::ModernDropdown>(window, "countryCombo");
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("DE")));
        type_profile(window);
        window.save_profile();

        // Exactly one POST, so a save that succeeds is never sent twice.
        QCOMPARE(setup.requests().size(), 1);
        const loopback::Request request = setup.requests().front();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, PROFILE_PATH + "?code=" + testing_config::access_code(3).toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body,
                 QByteArray("{\"UserEmail\":\"ana@example.test\",\"DispName\":\" Ana Lima \","
                            "\"Adr1\":\"Hauptstra\xc3\x9f"
                            "e 5 \",\"Adr2\":\"\",\"Phone\":\"+45 1234 5678\","
                            "\"Zip\":\"2100\",\"State\":\"Hovedstaden\",\"City\":\"K\xc3\xb8"
                            "benhavn\","
                            "\"Company\":\"Lima ApS\",\"VatNo\":\"DE123-456-789\",\"Country\":\"DE\"}"));

        // The host's name is the full name exactly as typed; then the success box.
        QCOMPARE(host.first_name, QStringLiteral(" Ana Lima "));
        // One box, owned by the profile window, with the "OK" title, the "Success" text and a
        // check-mark glyph.
        QCOMPARE(setup.watcher.alerts.size(), 1);
        QCOMPARE(setup.watcher.alerts.front().title, QStringLiteral("OK"));
        QCOMPARE(setup.watcher.alerts.front().message, QStringLiteral("Success"));
        QCOMPARE(setup.watcher.alerts.front().glyph, QStringLiteral("\u2713"));
        QCOMPARE(setup.watcher.alerts.front().parent, &window);
        // The form keeps what was typed; the header keeps the name it was opened with.
        QCOMPARE(child<QLineEdit>(window, "first_name_field")->text(), QStringLiteral(" Ana Lima "));
        // The header is not refreshed from the form, so it keeps the trimmed name from the stored
        // profile.
        QCOMPARE(child<QLabel>(window, "HeaderName")->text(), QStringLiteral("Ana Lima"));
    }

    // A text of several lines pasted into a field shows its lines side by side, and is sent so:
    // the service got line breaks the user never saw, and a VAT number that looked right was
    // refused for the break in it.
    void a_pasted_text_of_several_lines_is_sent_as_shown_data()
    {
        // Each row pastes a text that holds line breaks and names the JSON member that must carry
        // it. Every break, whether "\n", "\r\n" or U+2028, becomes a single blank. So "Apt 2\nBack
        // door\n" is sent as "Apt 2 Back door ", trailing blank included. In the VAT number the
        // blank is then dropped: "DE123\n456789" becomes "DE123456789", nine digits after "DE",
        // which passes.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("sent");
        QTest::newRow("address, blanks kept")
            << u"adr2_field"_qs << u"Apt 2\nBack door\n"_qs << u"Adr2"_qs << u"Apt 2 Back door "_qs;
        QTest::newRow("company, Windows line ends")
            << u"company_field"_qs << u"Lima\r\nApS"_qs << u"Company"_qs << u"Lima ApS"_qs;
        QTest::newRow("full name, Unicode line break")
            << u"first_name_field"_qs << u"Ana\u2028Lima"_qs << u"DispName"_qs << u"Ana Lima"_qs;
        QTest::newRow("VAT number split over two lines")
            << u"vat_field"_qs << u"DE123\n456789"_qs << u"VatNo"_qs << u"DE123456789"_qs;
    }

    void a_pasted_text_of_several_lines_is_sent_as_shown()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, member);
        QFETCH(QString, sent);
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        Host host;
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QString()), &host);
        // The field is found by its object name, which child() takes as a C string.
        auto *edit = child<QLineEdit>(window, field.toLatin1().constData());
        // Selecting all first means the paste replaces the stored value instead of being inserted
        // into it.
        QGuiApplication::clipboard()->setText(pasted);
        edit->selectAll();
        edit->paste();
        window.save_profile();

        QCOMPARE(setup.requests().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(setup.requests().front().body).object();
        QCOMPARE(body.value(member).toString(), sent);
        // Only the full-name row also reaches the host's first_name.
        if (member == QStringLiteral("DispName"))
            QCOMPARE(host.first_name, sent);
    }

    // A success value of 1 also counts as success. before_dismiss runs while the box is still
    // open, so the name it captures proves the host was told before the box appeared, not after it
    // closed.
    void host_sees_the_name_before_the_box()
    {
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": 1})"));
        Host host;
        ProfileWindow window(sample_profile(), &host);
        child<QLineEdit>(window, "first_name_field")->setText(QStringLiteral("Kim"));
        QString name_while_box_open;
        setup.watcher.before_dismiss = [&](QWidget &) { name_while_box_open = host.first_name; };
        window.save_profile();
        QCOMPARE(name_while_box_open, QStringLiteral("Kim"));
    }

    // With no host the save still succeeds, here with the string "yes" as the success value; only
    // the box shows the outcome.
    void without_a_host_only_the_box_is_shown()
    {
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": "yes"})"));
        ProfileWindow window(sample_profile());
        window.save_profile();
        QCOMPARE(setup.watcher.alerts.size(), 1);
        QCOMPARE(setup.watcher.alerts.front().title, QStringLiteral("OK"));
    }

    // The body ends with the Country member, so each row compares the body's tail. A stored key
    // missing from the list is sent back as it is, not replaced by the list's first entry. Both a
    // missing and an empty stored country are sent as JSON null.
    void the_chosen_country_or_else_the_stored_one_is_sent_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("a listed country") << QJsonValue("DK") << QByteArray("\"Country\":\"DK\"}");
        // Not the list's first country: the stored value goes back unchanged.
        QTest::newRow("a country the list lacks") << QJsonValue("UK") << QByteArray("\"Country\":\"UK\"}");
        QTest::newRow("no stored country") << QJsonValue() << QByteArray("\"Country\":null}");
        QTest::newRow("an empty stored country") << QJsonValue("") << QByteArray("\"Country\":null}");
    }

    void the_chosen_country_or_else_the_stored_one_is_sent()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(QByteArray, sent);
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        // The VAT number is left null here so that the VAT check cannot stop the save.
        ProfileWindow window(sample_profile(stored, QJsonValue()));
        window.save_profile();
        QCOMPARE(setup.requests().size(), 1);
        QVERIFY2(setup.requests().front().body.endsWith(sent), setup.requests().front().body.constData());
    }

    // An empty countries file still sends the stored "DK". The stored VAT number is not sent,
    // though: VatNo goes out empty.
    void an_empty_countries_file_sends_the_stored_country()
    {
        Setup setup;
        setup.env.write_countries("{}");
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        ProfileWindow window(sample_profile(QStringLiteral("DK"), QStringLiteral("DK12345678")));
        window.save_profile();
        QCOMPARE(setup.requests().size(), 1);
        QVERIFY(setup.requests().front().body.endsWith("\"VatNo\":\"\",\"Country\":\"DK\"}"));
    }

    // Rows marked "refused" are replies the window reads and rejects: a success value of false, 0
    // or "", or no success member at all, including one with a 500 status. Those rows also log a
    // warning. An empty message_part matches any message, so those rows only check that a message
    // is there.
    void failures_show_the_error_box_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("refused"); // the service answered that it did not save the profile
        QTest::addColumn<QString>("message_part");
        QTest::newRow("refused: success false") << Reply::json(200, R"({"success": false})") << true << "did not save";
        QTest::newRow("refused: success 0") << Reply::json(200, R"({"success": 0})") << true << "did not save";
        QTest::newRow("refused: no success") << Reply::json(200, R"({"message": "later"})") << true << "did not save";
        QTest::newRow("refused with an error status")
            << Reply::json(500, R"({"success": ""})") << true << "did not save";
        QTest::newRow("an HTML page") << Reply::text(502, "text/html", "<html><body>Bad gateway</body></html>") << false
                                      << "";
        QTest::newRow("a JSON list") << Reply::json(200, R"([{"success": true}])") << false << "";
        QTest::newRow("connection dropped") << Reply::dropped() << false << "";
        // A JSON object of 150,000,000 bytes; the message must name the 1 MiB limit on a reply.
        QTest::newRow("a reply of 150 MB")
            << long_replies::json_object(200, 150'000'000) << false << "The service's reply is longer than 1 MiB.";
    }

    void failures_show_the_error_box()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, refused);
        QFETCH(QString, message_part);
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, reply);
        Host host;
        ProfileWindow window(sample_profile(), &host);
        child<QLineEdit>(window, "first_name_field")->setText(QStringLiteral("Kim"));
        // The expected warning has to be registered before the call that logs it, or QTest fails
        // on an unexpected message.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, "the account service refused the profile");
        window.save_profile();

        // At least one: the network layer may post again over a fresh connection when the first
        // one is dropped before any reply.
        QVERIFY(!setup.requests().isEmpty());
        // A failure of any kind gives one "Error" box with the cross glyph. The host keeps "Ana",
        // and the field keeps "Kim" so the user can try again.
        QCOMPARE(setup.watcher.alerts.size(), 1);
        const SeenAlert &alert = setup.watcher.alerts.front();
        QCOMPARE(alert.title, QStringLiteral("Error"));
        QCOMPARE(alert.glyph, QStringLiteral("\u2715"));
        QVERIFY(!alert.message.isEmpty());
        QVERIFY2(alert.message.contains(message_part), qPrintable(alert.message));
        QVERIFY(!alert.message.contains(testing_config::access_code(3))); // the access code never shows
        QCOMPARE(host.first_name, QStringLiteral("Ana"));
        QCOMPARE(child<QLineEdit>(window, "first_name_field")->text(), QStringLiteral("Kim"));
    }

    // Closing mid-save is tried with one reply the service accepts and one it refuses.
    void closing_the_window_while_a_save_waits_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << Reply::json(200, R"({"success": true})") << true;
        QTest::newRow("refused") << Reply::json(200, R"({"success": false})") << false;
    }

    // Closed with the title bar's button while the reply waits, the window opened by the host's
    // profile button still tells the host and the user the outcome, then goes.
    void closing_the_window_while_a_save_waits()
    {
        // The reply's first piece is held until let_go() is called. It is set on this local Reply
        // before the server gets it.
        QFETCH(Reply, reply);
        QFETCH(bool, accepted);
        Setup setup;
        reply.pieces.front().after_let_go = 1;
        setup.server.set_reply(PROFILE_PATH, reply);
        Host host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QPointer<ProfileWindow> window = profile::open_profile(&host, sample_profile(), {});
        QVERIFY(QTest::qWaitForWindowExposed(window));
        child<QLineEdit>(*window, "first_name_field")->setText(QStringLiteral("Kim Berg"));
        QList<profile::ProfileValues> saved;
        connect(window, &ProfileWindow::profile_saved, this,
                [&](const profile::ProfileValues &values) { saved.append(values); });
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, "the account service refused the profile");

        // The timer fires inside save_profile's wait. It waits until the request has arrived,
        // closes the window and then releases the reply. If the wait fails, close() is skipped by
        // the &&, but let_go() still runs, so the save cannot hang.
        bool closed_while_waiting = false;
        QTimer::singleShot(0, window, [&] {
            closed_while_waiting = setup.server.wait_for_requests(1) && window->close();
            setup.server.let_go();
        });
        window->save_profile();

        QVERIFY(closed_while_waiting);
        QCOMPARE(setup.watcher.alerts.size(), 1);
        QCOMPARE(setup.watcher.alerts.front().glyph, accepted ? QStringLiteral("\u2713") : QStringLiteral("\u2715"));
        // profile_saved is emitted only for an accepted save, and it carries the name as typed.
        QCOMPARE(saved.size(), accepted ? 1 : 0);
        if (accepted)
            QCOMPARE(saved.front().first_name, QJsonValue(QStringLiteral("Kim Berg")));
        QCOMPARE(host.first_name, accepted ? QStringLiteral("Kim Berg") : QStringLiteral("Ana"));
        // Polls until the window has deleted itself after telling the outcome.
        QTRY_VERIFY(window.isNull()); // deleted once the outcome is told
    }

    // With no account service in the services file, the save ends in an error box and nothing
    // reaches the server.
    void no_account_service_configured()
    {
        Setup setup;
        setup.env.write_services(QJsonObject{});
        ProfileWindow window(sample_profile());
        window.save_profile();
        QCOMPARE(setup.watcher.alerts.size(), 1);
        QCOMPARE(setup.watcher.alerts.front().title, QStringLiteral("Error"));
        QVERIFY(setup.requests().isEmpty());
    }

    void an_invalid_vat_number_is_marked_and_not_sent_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::newRow("light") << "light"
                               << "#FFF0F0"
                               << "#1A1A2E";
        QTest::newRow("dark") << "dark"
                              << "#3A1A22"
                              << "#FFB4B4";
    }

    void an_invalid_vat_number_is_marked_and_not_sent()
    {
        QFETCH(QString, theme);
        QFETCH(QString, background);
        QFETCH(QString, text);
        Setup setup;
        setup.env.set_theme(theme);
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        // "de 1234-5678" has eight digits, one short of the nine that DE needs.
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QStringLiteral("de 1234-5678")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *vat = child<QLineEdit>(window, "vat_field");
        auto *message = child<QLabel>(window, "vat_error_lbl");
        // When the check fails, nothing is sent and no box appears; only the label and the field's
        // style sheet show the fault.
        window.save_profile();

        QVERIFY(setup.requests().isEmpty());
        QVERIFY(setup.watcher.alerts.isEmpty());
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Invalid VAT format."));
        const QString look = vat->styleSheet();
        QVERIFY2(look.contains(QStringLiteral("background-color: %1;").arg(background)), qPrintable(look));
        QVERIFY(look.contains(QStringLiteral("color: %1;").arg(text)));
        QVERIFY(look.contains(QStringLiteral("border: 1px solid #E24B4A;")));

        // One keystroke takes both away.
        vat->end(false);
        QTest::keyClick(vat, Qt::Key_9);
        QCOMPARE(vat->styleSheet(), QString());
        QVERIFY(message->isHidden());

        // Now valid: sent.
        window.save_profile();
        QCOMPARE(setup.requests().size(), 1);
        QVERIFY(setup.requests().front().body.contains("\"VatNo\":\"DE1234-56789\""));
        QVERIFY(message->isHidden());
    }

    void any_text_change_clears_the_invalid_look()
    {
        Setup setup;
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QStringLiteral("XX")));
        auto *vat = child<QLineEdit>(window, "vat_field");
        auto *message = child<QLabel>(window, "vat_error_lbl");
        // isHidden rather than isVisible, because this window is never shown, so no child of it
        // would count as visible.
        const auto marked = [&] { return !vat->styleSheet().isEmpty() && !message->isHidden(); };

        window.save_profile();
        QVERIFY(marked());
        vat->end(false);
        QTest::keyClick(vat, Qt::Key_Backspace);
        QVERIFY(!marked());

        window.save_profile();
        QVERIFY(marked());
        vat->clear();
        QVERIFY(!marked());

        // A country without VAT numbers empties the field, and the mark with it.
        vat->setText(QStringLiteral("XX"));
        window.save_profile();
        QVERIFY(marked());
        auto *chooser = child<commonwidgets::ModernDropdown>(window, "countryCombo");
        chooser->setCurrentIndex(chooser->findData(QStringLiteral("US")));
        QVERIFY(!marked());
    }

    // A VAT number of blanks only trims to empty. It passes the check even for DE and is sent as
    // "".
    void an_empty_vat_number_is_accepted_everywhere()
    {
        Setup setup;
        setup.server.set_reply(PROFILE_PATH, Reply::json(200, R"({"success": true})"));
        ProfileWindow window(sample_profile(QStringLiteral("DE"), QStringLiteral("   ")));
        window.save_profile();
        QCOMPARE(setup.requests().size(), 1);
        QVERIFY(setup.requests().front().body.contains("\"VatNo\":\"\""));
    }
};

// Creates the application for QTest, runs every private slot and its _data rows, and returns the
// failure count.
QTEST_MAIN(TestProfileSave)
#include "tst_profile_save.moc"
