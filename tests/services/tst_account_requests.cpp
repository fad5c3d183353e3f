// The account service's four requests against a real loopback server: what each sends (path with
// its raw access code, body members in order, trimmed where the service expects it, time-out) and
// what each kind of reply means.
#include "loopback_http_server.h"
#include "service_config_fixture.h"
#include "services/account_requests.h"

#include <QTest>

using namespace std::chrono_literals;
using loopback::LoopbackHttpServer;
using loopback::Reply;
using services::AccountRequest;
using services::SignInOutcome;

Q_DECLARE_METATYPE(services::AccountRequest)
Q_DECLARE_METATYPE(services::SignInOutcome)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The paths the loopback server answers on. Each request also carries "?code=" and its access code
// after the path.
const QByteArray login_path = "/api/validate_login_v2";
const QByteArray reset_path = "/api/reset_password_v2";
const QByteArray change_path = "/api/change_password_v2";
const QByteArray profile_path = "/api/update_profile_v2";

// A config whose account service points at this server's origin, so each test talks to its own
// fresh server.
services::ServiceConfig config_for(const LoopbackHttpServer &server)
{
    return testing_config::parsed(QJsonObject{{"account_service", testing_config::account_section(server.origin())}});
}

// Several fields carry outer or doubled spaces, and the rows expect them sent untouched. The one
// exception is the VAT number, sent as "DK12-345678": trimmed, upper-cased, inner spaces dropped
// and hyphen kept. The caller chooses the country.
services::ProfileUpdate profile(std::optional<QString> country)
{
    return {QStringLiteral("ana@example.test"), QStringLiteral(" Ana  Lima "), QStringLiteral("Rua 1 "),
            QString(),                          QStringLiteral("+45 1234"),     QStringLiteral("2100"),
            QStringLiteral("Hovedstaden"),      QStringLiteral("K\u00f8benhavn"), QStringLiteral("Lima ApS"),
            QStringLiteral(" dk 12-34 56 78 "), std::move(country)};
}

} // namespace

class TestAccountRequests : public QObject {
    Q_OBJECT

private slots:
    void requests_are_sent_as_the_service_reads_them_data()
    {
        QTest::addColumn<AccountRequest>("request");
        QTest::addColumn<QByteArray>("path");
        // code selects which testing_config access code this kind of request must carry.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("timeout_ms");

        // Trimming removes tab, newline, no-break space and ideographic space at the ends but
        // keeps the inner space. Non-ASCII letters are sent as UTF-8 bytes.
        QTest::newRow("sign-in: both fields trimmed")
            << services::sign_in_request(QStringLiteral(" \tana@example.test\n"),
                                         QStringLiteral("\u00a0p\u00e4ss word\u3000"))
            << login_path << 0 << QByteArray("{\"UserEmail\":\"ana@example.test\",\"Password\":\"p\xc3\xa4ss word\"}")
            << 15000;
        // A trailing line separator, U+2028, is trimmed too.
        QTest::newRow("reset code: address trimmed")
            << services::reset_code_request(QStringLiteral("  ana@example.test\u2028")) << reset_path << 1
            << QByteArray("{\"UserEmail\":\"ana@example.test\"}") << 10000;
        // The code keeps its inner space. The password is trimmed, its quotation marks are escaped
        // as \" and its euro sign is sent as three UTF-8 bytes.
        QTest::newRow("password change: address as given, code and password trimmed")
            << services::password_change_request(QStringLiteral("ana@example.test"), QStringLiteral(" 48 21 "),
                                                 QStringLiteral(" n\u20acw \"pass\" "))
            << change_path << 2
            << QByteArray("{\"UserEmail\":\"ana@example.test\",\"Code\":\"48 21\",\"NewPassword\":\"n\xe2\x82\xacw "
                          "\\\"pass\\\"\"}")
            << 10000;
        QTest::newRow("profile: texts as typed, VAT number in its sent form")
            << services::profile_update_request(profile(QStringLiteral("DK"))) << profile_path << 3
            << QByteArray("{\"UserEmail\":\"ana@example.test\",\"DispName\":\" Ana  Lima \",\"Adr1\":\"Rua 1 \","
                          "\"Adr2\":\"\",\"Phone\":\"+45 1234\",\"Zip\":\"2100\",\"State\":\"Hovedstaden\","
                          "\"City\":\"K\xc3\xb8" "benhavn\",\"Company\":\"Lima ApS\",\"VatNo\":\"DK12-345678\","
                          "\"Country\":\"DK\"}")
            << 15000;
        // No country goes out as JSON null, neither as "" nor left out.
        QTest::newRow("profile: no country chosen is null")
            << services::profile_update_request(profile(std::nullopt)) << profile_path << 3
            << QByteArray("{\"UserEmail\":\"ana@example.test\",\"DispName\":\" Ana  Lima \",\"Adr1\":\"Rua 1 \","
                          "\"Adr2\":\"\",\"Phone\":\"+45 1234\",\"Zip\":\"2100\",\"State\":\"Hovedstaden\","
                          "\"City\":\"K\xc3\xb8" "benhavn\",\"Company\":\"Lima ApS\",\"VatNo\":\"DK12-345678\","
                          "\"Country\":null}")
            << 15000;
    }

    void requests_are_sent_as_the_service_reads_them()
    {
        QFETCH(AccountRequest, request);
        QFETCH(QByteArray, path);
        QFETCH(int, code);
        QFETCH(QByteArray, body);
        QFETCH(int, timeout_ms);
        LoopbackHttpServer server;
        // The server gives a successful reply, so only what was sent is under test.
        server.set_reply(path, Reply::json(200, R"({"success": true})"));

        const auto reply = services::send_account_request(config_for(server), request);
        QVERIFY2(reply, qPrintable(reply ? QString() : reply.error().text()));
        QVERIFY(services::succeeded(*reply));
        // The time-out is read from the request itself, without waiting it out.
        QCOMPARE(request.timeout, std::chrono::milliseconds(timeout_ms));
        const QList<loopback::Request> requests = server.requests();
        // Exactly one request arrives, so nothing is sent twice.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        // The access code as configured, its two equals signs unescaped.
        QCOMPARE(requests[0].target, path + "?code=" + testing_config::access_code(code).toLatin1());
        // The configured code ends in two equals signs, and they must reach the server as "=", not
        // escaped.
        QVERIFY(requests[0].target.endsWith("=="));
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        // Compared byte for byte, so the order of the members counts.
        QCOMPARE(requests[0].body, body);
    }

    void sign_in_replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<SignInOutcome>("outcome");
        const auto row = [](const char *name, int status, const char *reply, SignInOutcome outcome) {
            QTest::newRow(name) << status << QByteArray(reply) << outcome;
        };
        // A truthy "success" (true, 1 or non-empty text) signs in whatever error_code says, while
        // 0, "" or a missing member gives LoginError. Otherwise error_code picks the outcome: 2101
        // gives MissingFields, and 2102 and 2103 give InvalidCredentials. Codes are compared as
        // numbers, so 2102.0 counts and "2102" does not. The HTTP status plays no part, as the 401
        // and 500 rows show.
        row("success true", 200, R"({"success": true})", SignInOutcome::SignedIn);
        row("success 1", 200, R"({"success": 1})", SignInOutcome::SignedIn);
        row("success a text", 200, R"({"success": "yes"})", SignInOutcome::SignedIn);
        row("success with an error code", 200, R"({"success": true, "error_code": 2102})", SignInOutcome::SignedIn);
        row("success 0", 200, R"({"success": 0})", SignInOutcome::LoginError);
        row("no success at all", 200, R"({})", SignInOutcome::LoginError);
        row("success an empty text", 200, R"({"success": ""})", SignInOutcome::LoginError);
        row("2101: fields missing", 200, R"({"success": false, "error_code": 2101})", SignInOutcome::MissingFields);
        row("2102 with status 401", 401, R"({"success": false, "error_code": 2102})",
            SignInOutcome::InvalidCredentials);
        row("2103", 200, R"({"success": null, "error_code": 2103})", SignInOutcome::InvalidCredentials);
        row("2102.0 is the number 2102", 200, R"({"success": false, "error_code": 2102.0})",
            SignInOutcome::InvalidCredentials);
        row("2102 as a text", 200, R"({"success": false, "error_code": "2102"})", SignInOutcome::LoginError);
        row("another code", 500, R"({"success": false, "error_code": 2104})", SignInOutcome::LoginError);
        row("code null", 200, R"({"success": false, "error_code": null})", SignInOutcome::LoginError);
        row("no code", 200, R"({"success": false})", SignInOutcome::LoginError);
    }

    void sign_in_replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(SignInOutcome, outcome);
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(status, reply));
        const auto answer = services::send_account_request(
            config_for(server), services::sign_in_request(QStringLiteral("a@b.test"), QStringLiteral("pw")));
        // Even a 401 or 500 status with a JSON body is an answer, not a failure.
        QVERIFY2(answer, qPrintable(answer ? QString() : answer.error().text()));
        QCOMPARE(services::sign_in_outcome(*answer), outcome);
    }

    void refusal_messages_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<QString>>("message");
        // The message is returned as sent, markup included.
        QTest::newRow("message") << QByteArray(R"({"success": false, "message": "No <b>such</b> user"})")
                                 << std::optional<QString>(QStringLiteral("No <b>such</b> user"));
        // An empty message is an empty text. A missing message, or one that is not text, gives no
        // message at all.
        QTest::newRow("empty message is shown empty")
            << QByteArray(R"({"success": false, "message": ""})") << std::optional<QString>(QString());
        QTest::newRow("no message") << QByteArray(R"({"success": false})") << std::optional<QString>();
        QTest::newRow("message not a text") << QByteArray(R"({"success": false, "message": 42})")
                                            << std::optional<QString>();
        const QByteArray code = testing_config::access_code(1).toLatin1();
        // The access code is replaced by "[hidden]", and the "?code=" query after the path is
        // dropped with it.
        QTest::newRow("access code in the message is hidden")
            << QByteArray(R"({"success": false, "message": "Code )" + code + " refused at " + reset_path
                          + "?code=" + code + R"("})")
            << std::optional<QString>("Code [hidden] refused at " + reset_path);
        // About 1 MiB of text is cut to FAILURE_TEXT_CHARS characters, followed by an ellipsis.
        QTest::newRow("long message is cut")
            << QByteArray(R"({"success": false, "message": ")" + QByteArray(1024 * 1024 - 100, 'x') + R"("})")
            << std::optional<QString>(QString(services::FAILURE_TEXT_CHARS, u'x') + u'\u2026');
    }

    void refusal_messages()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<QString>, message);
        LoopbackHttpServer server;
        // Status 400 with a JSON body is still an answer, just not a successful one.
        server.set_reply(reset_path, Reply::json(400, reply));
        const auto answer =
            services::send_account_request(config_for(server), services::reset_code_request(QStringLiteral("a@b.test")));
        QVERIFY(answer);
        QVERIFY(!services::succeeded(*answer));
        QCOMPARE(services::refusal_message(*answer, config_for(server).scrubber()), message);
    }

    void failures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("text");
        const QByteArray code = testing_config::access_code(2).toLatin1();
        // The page repeats the URL with the access code, so the error must name the status without
        // quoting the page.
        QTest::newRow("HTML error page repeating the URL")
            << Reply::text(502, "text/html", "<h1>Bad gateway</h1><p>" + change_path + "?code=" + code + "</p>")
            << "The service answered with HTTP status 502 instead of a JSON reply.";
        QTest::newRow("JSON array") << Reply::json(200, R"([{"success": true}])")
                                    << "The service's reply is not a JSON object.";
        // The text only has to contain "closed", in any case.
        QTest::newRow("connection dropped") << Reply::dropped() << "closed";
    }

    void failures()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        server.set_reply(change_path, reply);
        const auto answer = services::send_account_request(
            config_for(server), services::password_change_request("a@b.test", "1", QStringLiteral("secret-pw")));
        QVERIFY(!answer);
        const QString error = answer.error().text();
        QVERIFY2(error.contains(text, Qt::CaseInsensitive), qPrintable(error));
        // The error must not leak the code's first 12 characters, the text "code=" or the password
        // that was sent.
        QVERIFY2(!error.contains(testing_config::access_code(2).left(12)) && !error.contains("code="),
                 qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("secret-pw")));
    }

    // A silent service fails the request after the request's own time-out, which the text names.
    // The reset requests' 10 seconds are checked in the table above; here a reset request waits a
    // fraction of a second, so the test does not wait out the real time-out.
    void silence_past_the_time_out_fails()
    {
        LoopbackHttpServer server;
        server.set_reply(reset_path, Reply::silence());
        AccountRequest request = services::reset_code_request(QStringLiteral("a@b.test"));
        request.timeout = 300ms;
        const auto answer = services::send_account_request(config_for(server), request);
        QVERIFY(!answer);
        // The 300 ms time-out is named as 0.3 seconds.
        QCOMPARE(answer.error().text(), QStringLiteral("The service did not answer within 0.3 seconds."));
    }

    void without_an_account_service_nothing_is_sent()
    {
        const auto config = testing_config::parsed(QJsonObject{{"contact_page", "https://example.test/c"}});
        // There is no account_service section, so no server exists and nothing can be sent.
        const auto answer =
            services::send_account_request(config, services::reset_code_request(QStringLiteral("a@b.test")));
        QVERIFY(!answer);
        QVERIFY2(answer.error().text().contains(QStringLiteral("is not configured")),
                 qPrintable(answer.error().text()));
    }

    void text_that_is_not_unicode_is_still_sent()
    {
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(200, R"({"success": true})"));
        // A lone high surrogate is not valid Unicode, yet the request must still go out with a
        // body that parses as a JSON object.
        const QString lone_surrogate(QChar(0xD800));
        const auto answer = services::send_account_request(
            config_for(server), services::sign_in_request(QStringLiteral("a@b.test"), QStringLiteral("pw") + lone_surrogate));
        QVERIFY(answer);
        // value(0) gives an empty request if none arrived, so a missing request fails this check
        // too.
        QVERIFY(QJsonDocument::fromJson(server.requests().value(0).body).isObject());
    }
};

// The tests need only a core application object, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestAccountRequests)
#include "tst_account_requests.moc"
