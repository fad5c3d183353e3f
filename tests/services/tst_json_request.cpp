// The blocking JSON post against a real loopback server, over HTTP and HTTPS.
#include "compressed_bodies.h"
#include "long_replies.h"
#include "loopback_http_server.h"
#include "peak_memory.h"
#include "service_config_fixture.h"
#include "services/json_request.h"
#include "test_pki.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using loopback::LoopbackHttpServer;
using loopback::Reply;
using services::AccountEndpoint;

namespace {

// Passed as the AI key to every loopback configuration; verify_scrubbed checks that no failure
// text contains it.
const QString key = QStringLiteral("AIzaJsonTestKey");
// The only path the loopback server answers on; the request test shows that the ValidateLogin URL
// resolves to this path on the server's origin, followed by "?code=" and access_code(0).
const QByteArray login_path = "/api/validate_login_v2";

// What a compressed body that Qt cannot decode fails with.
const QString undecodable =
    QStringLiteral("The reply's compressed body could not be decoded: it is damaged, cut off or expands too far.");

// The secrets and the query may appear in no failure text.
void verify_scrubbed(const QString &text)
{
    // The text doubles as the failure message, so a failed check prints the leaked text. QVERIFY2
    // inside this void helper records the failure and returns from the helper only, and the
    // calling test goes on.
    QVERIFY2(!text.contains(key), qPrintable(text));
    // The fixture's access codes 0 to 3 are checked by their first 12 characters, so a code that
    // was only partly hidden or cut short still fails the check.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(!text.contains(testing_config::access_code(i).left(12)), qPrintable(text));
    // "code=" is the query name that carries the access code, so its absence shows the whole query
    // was stripped, not just the code's value.
    QVERIFY2(!text.contains(QStringLiteral("code=")), qPrintable(text));
}

// Posts a fixed two-member body to the account section's ValidateLogin URL and blocks until an
// answer, a failure or the timeout, 5 s unless given. The config must hold an account section,
// since account() is dereferenced without a check.
services::Result<QJsonObject> sign_in(const services::ServiceConfig &config, std::chrono::milliseconds timeout = 5s)
{
    // The members keep the given order, UserEmail before Password. The password holds a non-ASCII
    // letter, a space and quotes, so the byte-exact body check covers both UTF-8 encoding and JSON
    // escaping.
    const services::OrderedMembers body{{QStringLiteral("UserEmail"), QStringLiteral("ana@example.test")},
                                        {QStringLiteral("Password"), QStringLiteral("p\u00e4ss \"1\"")}};
    return services::post_json(config, config.account()->url(AccountEndpoint::ValidateLogin), body, timeout);
}

} // namespace

// Each slot starts its own loopback server, gives it one reply for login_path and calls sign_in
// against a loopback configuration, so no state carries from one row to the next.
class TestJsonRequest : public QObject {
    Q_OBJECT

private slots:
    // Checks what reaches the wire: the method, the target with its raw access code, the content
    // type, the exact body bytes, and that no Cookie header is sent.
    void request_is_composed_as_the_service_expects()
    {
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::json(200, R"({"success": true})"));
        const auto config = testing_config::loopback(server.origin(), key);
        const auto reply = sign_in(config);
        // error() is read only when the result failed, so the message is built just on that path.
        QVERIFY2(reply, qPrintable(reply ? QString() : reply.error().text()));
        QCOMPARE(reply->value("success"), QJsonValue(true));

        // value(0) yields a default Request when nothing arrived, so the comparisons below fail
        // instead of reading out of range.
        const loopback::Request request = server.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, login_path + "?code=" + testing_config::access_code(0).toLatin1());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Members in the given order, UTF-8, compact.
        const QByteArray expected = "{\"UserEmail\":\"ana@example.test\",\"Password\":\"p\xc3\xa4ss \\\"1\\\"\"}";
        QCOMPARE(request.body, expected);
        // An empty value means the header was not sent at all.
        QCOMPARE(request.header("Cookie"), QByteArray());
    }

    // When answered is true the result must be an object holding the member named in text. When it
    // is false, text must occur in the failure text, compared case-insensitively, and the failure
    // text must also pass verify_scrubbed.
    void replies_and_failures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("text"); // the failure text, or a member of the answer

        // A JSON object is returned as the answer even with an error status, so the caller can
        // read fields such as error_code.
        QTest::newRow("error status with a JSON object is an answer")
            << Reply::json(401, R"({"success": false, "error_code": 2102})") << true << "error_code";
        QTest::newRow("server error with a JSON object is an answer")
            << Reply::json(500, R"({"success": 0})") << true << "success";
        // The lambda is called on the spot to build a Reply with an extra WWW-Authenticate header.
        // The challenge does not turn the 401 with a JSON object into a failure.
        QTest::newRow("authentication challenge with a JSON object is an answer") << [] {
            Reply r = Reply::json(401, R"({"success": false, "error_code": 2102})");
            r.headers.append({QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"accounts\"")});
            return r;
        }() << true << "error_code";
        // The page repeats the target with the access code. The failure is told by its status
        // alone, and verify_scrubbed then confirms that neither the code nor "code=" leaks.
        QTest::newRow("HTML error page that echoes the URL")
            << Reply::text(502, "text/html",
                           "<p>Bad gateway for " + login_path + "?code=" + testing_config::access_code(0).toLatin1()
                               + "</p>")
            << false << "The service answered with HTTP status 502 instead of a JSON reply.";
        QTest::newRow("JSON array") << Reply::json(200, "[1, 2]") << false
                                    << "The service's reply is not a JSON object.";
        // Only the fixed prefix is compared; whatever follows the colon is not checked.
        QTest::newRow("empty body") << Reply::json(200, "") << false << "The service's reply is not JSON: ";
        QTest::newRow("connection dropped") << Reply::dropped() << false << "closed";
        // Qt 6.4 takes some connections that break off inside a body for its end; the cut JSON then
        // fails to parse. Either way it is the failure path.
        QTest::newRow("dropped in the middle") << [] {
            // The body breaks off mid-token. An empty expected text matches any failure text, so
            // only the failure itself and the scrubbing are checked.
            Reply r = Reply::json(200, "{\"success\": tr");
            r.ending = Reply::Ending::Drop;
            return r;
        }() << false << "";
        // Shared by the compressed rows; the lambdas capture it by reference, and it is still
        // alive when they are called on the spot.
        const QByteArray answer = R"({"success": true})";
        QTest::newRow("compressed body") << compressed_bodies::encoded(
            Reply::json(200, compressed_bodies::gzip(answer)), "gzip")
                                         << true << "success";
        // The encoded reply is built with an empty body, and then its pieces are swapped for gzip
        // data whose check fails.
        QTest::newRow("compressed body that fails its check") << [&] {
            Reply r = compressed_bodies::encoded(Reply::json(200, {}), "gzip");
            r.pieces = compressed_bodies::gzip_failing_its_check(answer);
            return r;
        }() << false << undecodable;
        QTest::newRow("compressed body that expands too far")
            << compressed_bodies::encoded(Reply::json(200, compressed_bodies::gzip_expanding_too_far()), "gzip")
            << false << undecodable;
        // Qt refuses the body and never finishes the reply: the refusal ends the wait, long before
        // the time-out, and the status tells what the service meant.
        QTest::newRow("error status with a compressed body that expands too far")
            << compressed_bodies::encoded(Reply::json(500, compressed_bodies::gzip_expanding_too_far()), "gzip")
            << false << "The service answered with HTTP status 500 instead of a JSON reply.";
        // Qt reports such a connection either as closed or, in 6.4, often as the body's end.
        QTest::newRow("body shorter than its length, cut after a whole object") << [&] {
            // The connection drops 10 bytes short of the declared length, just after a whole
            // object. The empty expected text accepts either way of reporting this, as long as it
            // is a failure.
            Reply r = Reply::json(200, answer);
            r.ending = Reply::Ending::Drop;
            r.bytes_short = 10;
            return r;
        }() << false << "";
    }

    void replies_and_failures()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, answered);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        server.set_reply(login_path, reply);
        const auto result = sign_in(testing_config::loopback(server.origin(), key));
        QCOMPARE(result.ok(), answered);
        if (answered) {
            QVERIFY(result->contains(text));
        } else {
            // Case-insensitive, so "closed" also matches a capitalised "Closed".
            QVERIFY2(result.error().text().contains(text, Qt::CaseInsensitive), qPrintable(result.error().text()));
            verify_scrubbed(result.error().text());
        }
    }

    void replies_are_read_as_utf8_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("UTF-8") << QByteArray("{\"success\": false, \"message\": \"Ung\xc3\xbcltig\"}")
                               << QStringLiteral("Ung\u00fcltig");
        // A server that writes its own charset: what does not decode is U+FFFD, the rest is read.
        QTest::newRow("Latin-1") << QByteArray("{\"success\": false, \"message\": \"Ung\xfcltig\"}")
                                 << QStringLiteral("Ung\ufffdltig");
        // The lone lead byte 0xC3 before the closing quote turns into one U+FFFD, and the rest of
        // the object still parses.
        QTest::newRow("UTF-8 cut inside a character")
            << QByteArray("{\"success\": false, \"message\": \"Ung\xc3\"}") << QStringLiteral("Ung\ufffd");
    }

    void replies_are_read_as_utf8()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::text(200, "application/json; charset=ISO-8859-1", body));
        const auto result = sign_in(testing_config::loopback(server.origin(), key));
        QVERIFY2(result, qPrintable(result ? QString() : result.error().text()));
        QCOMPARE(result->value("success"), QJsonValue(false));
        QCOMPARE(result->value("message").toString(), message);
    }

    void error_statuses_without_json_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("text");
        // Builds a redirect with an empty body and a Location header, so the test can check that
        // the header is not followed.
        const auto redirect = [](int status) {
            Reply r = Reply::json(status, {});
            r.headers.append({QByteArray("Location"), QByteArray("/elsewhere")});
            return r;
        };
        const QString moved = QStringLiteral(
            "The service answered with HTTP status %1, a redirect to another address, which is not followed.");
        QTest::newRow("301") << redirect(301) << moved.arg(301);
        QTest::newRow("302") << redirect(302) << moved.arg(302);
        QTest::newRow("307") << redirect(307) << moved.arg(307);
        const QString status = QStringLiteral("The service answered with HTTP status %1 instead of a JSON reply.");
        for (const int code : {401, 404, 500, 503})
            QTest::newRow(qPrintable(QString::number(code))) << Reply::json(code, {}) << status.arg(code);
        // A plain-text body gives the same status-only text as an empty one.
        QTest::newRow("503 with a text") << Reply::text(503, "text/plain", "Service Unavailable") << status.arg(503);
    }

    // An error status or a redirect whose body is empty or no JSON is told by its status; the
    // redirect is not followed.
    void error_statuses_without_json()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        server.set_reply(login_path, reply);
        const auto result = sign_in(testing_config::loopback(server.origin(), key));
        QVERIFY(!result);
        QCOMPARE(result.error().text(), text);
        // Exactly one request arrived, so the redirect to /elsewhere was not followed.
        QCOMPARE(server.requests().size(), 1);
    }

    // The limit is inclusive: exactly 1 MiB is answered, even after status 500 when the body is a
    // JSON object, while 1 MiB plus one byte fails.
    void replies_are_read_up_to_1_mib_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("answered");
        constexpr qsizetype mib = 1024 * 1024;
        QTest::newRow("exactly 1 MiB") << long_replies::json_object(200, mib) << true;
        QTest::newRow("exactly 1 MiB after an error status") << long_replies::json_object(500, mib) << true;
        QTest::newRow("a byte more") << long_replies::json_object(200, mib + 1) << false;
        QTest::newRow("150 MB") << long_replies::json_object(200, 150'000'000) << false;
        QTest::newRow("150 MB error page") << long_replies::text(500, 150'000'000) << false;
    }

    // A reply past the limit fails at once, without the rest being read or kept.
    void replies_are_read_up_to_1_mib()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, answered);
        LoopbackHttpServer server;
        server.set_reply(login_path, reply);
        const auto config = testing_config::loopback(server.origin(), key);
        // Created after the configuration, so only the request's own allocations count toward
        // growth.
        const PeakMemory memory;
        const auto result = sign_in(config);
        QCOMPARE(result.ok(), answered);
        if (!answered)
            QCOMPARE(result.error().text(), QStringLiteral("The service's reply is longer than 1 MiB."));
        // Even the 150 MB rows must stay under 1 MiB plus REQUEST_MEMORY_SLACK, which shows that
        // reading stops at the limit instead of buffering the whole body.
        QVERIFY2(memory.growth() < 1024 * 1024 + REQUEST_MEMORY_SLACK, qPrintable(QString::number(memory.growth())));
    }

    void refused_connection_fails_without_secrets()
    {
        QUrl origin(QStringLiteral("http://127.0.0.1"));
        // closed_port supplies a port nothing listens on, so the connection is refused at once.
        origin.setPort(LoopbackHttpServer::closed_port());
        const auto result = sign_in(testing_config::loopback(origin, key));
        QVERIFY(!result);
        QVERIFY2(result.error().text().contains(QStringLiteral("refused")), qPrintable(result.error().text()));
        verify_scrubbed(result.error().text());
    }

    void silent_server_times_out()
    {
        LoopbackHttpServer server;
        server.set_reply(login_path, Reply::silence());
        // With a 200 ms timeout the text reads "0.2 seconds". seconds_text turns milliseconds into
        // seconds in this way, for example 300 ms into "0.3 seconds".
        const auto result = sign_in(testing_config::loopback(server.origin(), key), 200ms);
        QVERIFY(!result);
        QCOMPARE(result.error().text(), QStringLiteral("The service did not answer within 0.2 seconds."));
    }

    // The same server is trusted when the configuration names the test authority file and refused
    // when it does not, so trust comes only from the configured CA file.
    void https_is_trusted_only_through_the_configuration()
    {
        QTemporaryDir folder;
        const auto pki = loopback::make_test_pki(folder.path());
        // make_test_pki returns an empty optional on failure, and pki is dereferenced below.
        QVERIFY(pki);
        LoopbackHttpServer server(pki->server);
        server.set_reply(login_path, Reply::json(200, R"({"success": "yes"})"));

        const auto trusted = sign_in(testing_config::loopback(server.origin(), key, pki->ca_file));
        QVERIFY2(trusted, qPrintable(trusted ? QString() : trusted.error().text()));
        QCOMPARE(trusted->value("success"), QJsonValue("yes"));

        // There is no CA file in this configuration, so the server's certificate must fail
        // verification. The text is accepted if it mentions either SSL or a certificate.
        const auto untrusted = sign_in(testing_config::loopback(server.origin(), key));
        QVERIFY(!untrusted);
        QVERIFY2(untrusted.error().text().contains(QStringLiteral("SSL"), Qt::CaseInsensitive)
                     || untrusted.error().text().contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
                 qPrintable(untrusted.error().text()));
        verify_scrubbed(untrusted.error().text());
    }
};

QTEST_GUILESS_MAIN(TestJsonRequest)
#include "tst_json_request.moc"
