// The engine and its worker threads against a real loopback server: model order and memory, the
// request on the wire, streamed pieces, every failure text, replies past their limits, TLS,
// time-outs and shutdown.
#include "compressed_bodies.h"
#include "long_ai_replies.h"
#include "loopback_http_server.h"
#include "musecore/gemini_engine.h"
#include "peak_memory.h"
#include "prompts/prompts.h"
#include "service_config_fixture.h"
#include "stream_chunks.h"
#include "test_pki.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using loopback::LoopbackHttpServer;
using loopback::Piece;
using loopback::Reply;
using musecore::GeminiEngine;
using musecore::MODELS;
using services::FAILURE_TEXT_CHARS;
using stream_chunks::sse_event;

namespace {

// A key that the configuration supplies; tests that give no key of their own expect it in the
// request header and check that no failure text contains it.
const QString configured_key = QStringLiteral("AIzaConfiguredKey-0123456789");

// What a compressed body that Qt cannot decode fails with.
const QString undecodable =
    QStringLiteral("The reply's compressed body could not be decoded: it is damaged, cut off or expands too far.");

// The path the engine posts to for one model; the target on the wire adds "?alt=sse", as
// request_on_the_wire checks.
QByteArray model_path(const QString &model)
{
    return "/v1beta/models/" + model.toUtf8() + ":streamGenerateContent";
}

QStringList requested_models(const QList<loopback::Request> &requests)
{
    QStringList models;
    for (const loopback::Request &request : requests)
        models.append(QString::fromUtf8(request.path().mid(15).chopped(22)));
    return models;
}

// Qt itself sends a request once more, on a fresh connection, when the first connection closes
// before any answer: such a repeat counts once.
QStringList without_transport_repeats(QStringList models)
{
    // std::unique removes only neighbours that are equal, so {A, A, B} becomes {A, B}, while a
    // model asked again after another, as in {A, B, A}, is kept.
    models.erase(std::unique(models.begin(), models.end()), models.end());
    return models;
}

// What one request delivered: every streamed piece, and done or error once it has ended.
struct Outcome {
    QStringList tokens;
    std::optional<QString> done;
    std::optional<QString> error;
    // The engine's remembered model as read inside on_done, to check that it is already set when
    // that callback runs.
    std::optional<QString> model_seen_by_done;
    bool ended() const { return done || error; }
};

// Sends one request and waits for its end.
Outcome run(GeminiEngine &engine, const QString &user_text = QStringLiteral("Shorter, please"))
{
    // Shared with the callbacks, so a callback that runs after this function has returned on a
    // time-out still writes to a live object.
    auto outcome = std::make_shared<Outcome>();
    GeminiEngine *seen = &engine;
    engine.send(
        user_text, QStringLiteral("Dear customer"), [outcome](const QString &piece) { outcome->tokens.append(piece); },
        [outcome, seen](const QString &answer) {
            outcome->done = answer;
            outcome->model_seen_by_done = seen->remembered_model();
        },
        [outcome](const QString &message) { outcome->error = message; });
    // qWaitFor keeps the event loop running, which is where the engine's callbacks are delivered;
    // after 20 s only a warning is logged.
    if (!QTest::qWaitFor([&] { return outcome->ended(); }, 20000))
        qWarning("request did not end");
    return *outcome;
}

std::unique_ptr<GeminiEngine> engine_for(const QUrl &origin, const QString &key = {}, const QString &ca_file = {})
{
    // An empty key makes the engine use configured_key, as request_on_the_wire shows; a ca_file
    // given here is how the https test lets the engine trust its server.
    auto engine = GeminiEngine::create(key, testing_config::loopback(origin, configured_key, ca_file));
    if (!engine)
        qFatal("%s", qPrintable(engine.error().text()));
    (*engine)->set_timeout(5s);
    return std::move(engine).value();
}

Reply answer(const QString &text)
{
    // A reply whose stream carries one event with text as its only piece.
    return Reply::event_stream({{sse_event({text})}});
}

void answer_all(LoopbackHttpServer &server, const Reply &reply)
{
    for (const QString &model : MODELS)
        server.set_reply(model_path(model), reply);
}

QByteArray json_string(const QString &text)
{
    // Wrapping text in a one-element array and stripping the brackets leaves the JSON string
    // literal with its quotes and escapes: for ab the array is ["ab"] and the result is "ab",
    // quotes included.
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

} // namespace

class TestGeminiEngine : public QObject {
    Q_OBJECT

    QTemporaryDir pki_folder_;
    // Built once in initTestCase inside pki_folder_, which lives as long as the test object, so
    // the certificate files exist for every test that uses them.
    std::optional<loopback::TestPki> pki_;

private slots:
    // Made before any thread runs: starting threads after a fork is not supported under
    // ThreadSanitizer.
    void initTestCase()
    {
        pki_ = loopback::make_test_pki(pki_folder_.path());
        QVERIFY(pki_);
    }

    void request_on_the_wire()
    {
        LoopbackHttpServer server;
        server.set_reply(model_path(MODELS[0]), answer("Done"));
        auto engine = engine_for(server.origin());
        QCOMPARE(run(*engine).done, QStringLiteral("Done"));

        const loopback::Request request = server.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        // The key goes in its header (the configured one, as none was given), never in the URL.
        QCOMPARE(request.target, model_path(MODELS[0]) + "?alt=sse");
        QCOMPARE(request.header("x-goog-api-key"), configured_key.toUtf8());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The user's text follows the context built from the letter, separated by one blank line.
        const QString prompt = prompts::build_context(QStringLiteral("Dear customer")) + "\n\nShorter, please";
        // The body must match byte for byte: the system prompt under system_instruction and one
        // user turn carrying the prompt, with no spaces between tokens.
        const QByteArray expected =
            "{\"system_instruction\":{\"parts\":[{\"text\":" + json_string(prompts::SYSTEM_PROMPT.toString())
            + "}]},\"contents\":[{\"role\":\"user\",\"parts\":[{\"text\":" + json_string(prompt) + "}]}]}";
        QCOMPARE(request.body, expected);
    }

    void models_in_order_remembered_first_without_repeats()
    {
        LoopbackHttpServer server;
        // Every model answers 503 unless set otherwise, so only MODELS[2] succeeds and the first
        // run must ask models 0, 1 and 2 in that order.
        answer_all(server, Reply::json(503, R"({"error": {"code": 503, "message": "overloaded"}})"));
        server.set_reply(model_path(MODELS[2]), answer("from the third"));
        auto engine = engine_for(server.origin(), QStringLiteral("given-key"));

        Outcome first = run(*engine);
        QCOMPARE(first.done, QStringLiteral("from the third"));
        QCOMPARE(requested_models(server.requests()), MODELS.mid(0, 3));
        QCOMPARE(server.requests().last().header("x-goog-api-key"), QByteArray("given-key"));
        // The answering model is remembered before on_done runs.
        QCOMPARE(first.model_seen_by_done, MODELS[2]);

        // The remembered model is asked first, so the second run makes a single request;
        // requests().mid(3) skips the first run's three.
        QCOMPARE(run(*engine).done, QStringLiteral("from the third"));
        QCOMPARE(requested_models(server.requests().mid(3)), QStringList{MODELS[2]});

        // The remembered model fails: the others follow in list order, none twice.
        server.set_reply(model_path(MODELS[2]), Reply::json(404, R"({"error": {"message": "gone"}})"));
        server.set_reply(model_path(MODELS[3]), answer("from the last"));
        QCOMPARE(run(*engine).done, QStringLiteral("from the last"));
        // mid(4) skips the 3 + 1 earlier requests; the remembered MODELS[2] is asked first, then
        // the others in list order without it, until MODELS[3] answers.
        QCOMPARE(requested_models(server.requests().mid(4)), (QStringList{MODELS[2], MODELS[0], MODELS[1], MODELS[3]}));
        QCOMPARE(engine->remembered_model(), MODELS[3]);

        // After reset the order starts again from MODELS[0]; mid(8) skips the 3 + 1 + 4 earlier
        // requests, and all four models are asked because only the last one answers.
        engine->reset();
        QCOMPARE(engine->remembered_model(), std::nullopt);
        QCOMPARE(run(*engine).done, QStringLiteral("from the last"));
        QCOMPARE(requested_models(server.requests().mid(8)), MODELS);
    }

    void every_model_failing_reports_the_last_failure()
    {
        LoopbackHttpServer server;
        for (int i = 0; i < MODELS.size(); ++i)
            server.set_reply(model_path(MODELS[i]), Reply::text(500, "text/plain", "broken " + QByteArray::number(i)));
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        QCOMPARE(outcome.error, QStringLiteral("500: broken 3"));
        QCOMPARE(outcome.done, std::nullopt);
        QCOMPARE(engine->remembered_model(), std::nullopt);
        QCOMPARE(requested_models(server.requests()), MODELS);
    }

    void failure_texts_data()
    {
        QTest::addColumn<Reply>("reply");
        // A row whose text is only "…" requires nothing but some error text.
        QTest::addColumn<QString>("text"); // the whole text, or its start when it ends with "…"

        // An HTML error page that repeats the request URL with a key parameter and the key itself;
        // the expected text drops the URL's query and shows the key as "[hidden]".
        const QByteArray echo = "<html><body><h1>502</h1><p>https://127.0.0.1/v1beta/models/x?alt=sse&key="
            + configured_key.toUtf8() + " failed for key " + configured_key.toUtf8() + "</p></body></html>";
        QTest::newRow("404 with an error message") << Reply::json(
            404, R"({"error": {"code": 404, "message": "models/x is not found", "status": "NOT_FOUND"}})")
                                                   << "404: models/x is not found";
        QTest::newRow("500 that is not JSON")
            << Reply::text(500, "text/plain", "Internal trouble") << "500: Internal trouble";
        QTest::newRow("400 without a message")
            << Reply::json(400, R"({"error": {"code": 400}})") << "400: {\"error\": {\"code\": 400}}";
        QTest::newRow("error message that is not a text")
            << Reply::json(429, R"({"error": {"message": 7}})") << "429: {\"error\": {\"message\": 7}}";
        QTest::newRow("authentication challenge") << [] {
            Reply r = Reply::json(401, R"({"error": {"message": "API key not valid"}})");
            r.headers.append({QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"models\"")});
            return r;
        }() << "401: API key not valid";
        // The error object comes after 60 KiB of other data, so the message is found in the whole
        // body and not just in its start.
        QTest::newRow("error object after a long body") << Reply::json(
            503, R"({"details": ")" + QByteArray(60 * 1024, 'd') + R"(", "error": {"message": "overloaded"}})")
                                                        << "503: overloaded";
        // The \xfc bytes are not UTF-8 and appear as U+FFFD in the text.
        QTest::newRow("error message in another charset")
            << Reply::json(403, "{\"error\": {\"message\": \"Schl\xfcssel ung\xfcltig\"}}")
            << QStringLiteral("403: Schl\ufffdssel ung\ufffdltig");
        // Only a success status with an event stream counts as an answer; any other status, 201
        // included, gives a failure showing status and body.
        QTest::newRow("201 is no success") << Reply::json(201, R"({"candidates": []})") << "201: {\"candidates\": []}";
        QTest::newRow("HTML page that echoes the URL and key")
            << Reply::text(502, "text/html", echo)
            << "502: <html><body><h1>502</h1><p>https://127.0.0.1/v1beta/models/x failed for key "
               "[hidden]</p></body></html>";
        QTest::newRow("redirect is not followed") << [] {
            Reply r = Reply::text(307, "text/plain", "moved");
            r.headers.append({QByteArray("Location"), QByteArray("https://elsewhere.test/")});
            return r;
        }() << "307: moved";
        QTest::newRow("redirect without a body") << [] {
            Reply r = Reply::text(307, "text/plain", {});
            r.headers.append({QByteArray("Location"), QByteArray("https://elsewhere.test/")});
            return r;
        }() << "307: The AI service answered with a redirect to another address, which is not followed.";
        // A body of only blanks and line ends counts as no body.
        QTest::newRow("error status without a body")
            << Reply::text(503, "text/plain", " \r\n") << "503: The AI service gave no details.";
        // A success that is no event stream: a proxy's or portal's page, or an answer in one piece.
        QTest::newRow("HTML page with a success status")
            << Reply::text(200, "text/html", "<html><body><h1>Maintenance</h1></body></html>")
            << "The AI service answered with text/html instead of an event stream.";
        QTest::newRow("JSON with a success status")
            << Reply::json(200, R"([{"candidates": [{"content": {"parts": [{"text": "Hi"}]}}]}])")
            << "The AI service answered with application/json instead of an event stream.";
        // A stream that ends cleanly without any piece gives "Empty response from model".
        QTest::newRow("blank and event lines only")
            << Reply::event_stream({{"event: ping\r\n\r\n: comment\n\n"}}) << "Empty response from model";
        QTest::newRow("no candidates, as for a blocked prompt")
            << Reply::event_stream({{"data: {\"promptFeedback\": {\"blockReason\": \"SAFETY\"}}\r\n\r\n"
                                     "data: {\"candidates\": []}\r\n\r\n"}})
            << "Empty response from model";
        QTest::newRow("malformed line") << Reply::event_stream({{"data: {\"candidates\": [}\r\n\r\n"}})
                                        << "Invalid JSON in the reply stream: …";
        // Qt 6.4 reports some connections that break off inside a chunked body as a normal end; the
        // line cut in two still makes it a failure.
        QTest::newRow("connection lost while streaming")
            << Reply::event_stream({{sse_event({"part"})}, {"data: {\"candi", 20ms}}, Reply::Ending::Drop) << "…";
        // A connection closed before any answer; the row accepts any error text, and the request
        // repeat that Qt makes is collapsed by without_transport_repeats.
        QTest::newRow("connection dropped before any answer") << Reply::dropped() << "…";

        // Whole lines that arrived are no answer when the body did not arrive whole.
        const QByteArray lines = sse_event({"Hel"}) + sse_event({"lo"}) + sse_event({" there"});
        // The whole lines decode before the gzip check fails at the end, yet the attempt must
        // still end in the undecodable text.
        QTest::newRow("compressed stream that fails its check after whole lines")
            << compressed_bodies::encoded(Reply::event_stream(compressed_bodies::gzip_failing_its_check(lines)), "gzip")
            << undecodable;
        const QByteArray gzip = compressed_bodies::gzip(lines);
        // Half of the compressed bytes are sent, then the connection is dropped.
        QTest::newRow("compressed stream cut in the middle") << compressed_bodies::encoded(
            Reply::event_stream({{gzip.left(gzip.size() / 2)}}, Reply::Ending::Drop), "gzip")
                                                             << "…";
        // Qt reports such a connection either as closed or, in 6.4, often as the body's end.
        QTest::newRow("stream shorter than its length, cut between lines") << [&] {
            Reply r = Reply::event_stream({{lines}}, Reply::Ending::Drop);
            // bytes_short makes the reply declare 100 bytes more than it sends before dropping;
            // the whole lines that did arrive must not count as an answer.
            r.bytes_short = 100;
            return r;
        }() << "…";
    }

    void failure_texts()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, text);
        LoopbackHttpServer server;
        answer_all(server, reply);
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        QVERIFY(outcome.error);
        // Rows ending in "…" give a prefix: the error must start with it and be at least two
        // characters longer than the prefix, so some real text follows.
        if (text.endsWith(u'…'))
            QVERIFY2(outcome.error->startsWith(text.chopped(1)) && outcome.error->size() > text.size(),
                     qPrintable(*outcome.error));
        else
            QCOMPARE(*outcome.error, text);
        QVERIFY2(!outcome.error->contains(configured_key), qPrintable(*outcome.error));
        // Every model gets the same failing reply, so each must have been asked once, in list
        // order.
        QCOMPARE(without_transport_repeats(requested_models(server.requests())), MODELS);
    }

    void refused_connection()
    {
        QUrl origin(QStringLiteral("http://127.0.0.1"));
        // The origin points at LoopbackHttpServer::closed_port(); the failure text must mention
        // the refusal and must not contain the key.
        origin.setPort(LoopbackHttpServer::closed_port());
        auto engine = engine_for(origin);
        const Outcome outcome = run(*engine);
        QVERIFY2(outcome.error && outcome.error->contains(QStringLiteral("refused")),
                 qPrintable(outcome.error.value_or("")));
        QVERIFY(!outcome.error->contains(configured_key));
    }

    void time_outs_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("secure_client");
        // timeout_ms is the longest silence allowed for each wait, and the failure text shows it
        // in seconds, 800 as 0.8; in the slow-pieces row 400 ms gaps stay under a 1000 ms wait
        // although the whole reply takes 1200 ms.
        QTest::addColumn<int>("timeout_ms");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("error");

        // The piece comes soon after the request, but a busy machine may take its time to send it.
        QTest::newRow("stalled stream") << Reply::event_stream({{sse_event({"first"})}}, Reply::Ending::Stall) << false
                                        << 800 << QStringList(4, "first")
                                        << "The AI service sent nothing for 0.8 seconds.";
        QTest::newRow("no reply at all") << Reply::silence() << false << 300 << QStringList{}
                                         << "The AI service sent nothing for 0.3 seconds.";
        // A TLS client against a plain server never finishes its handshake, so the request is
        // never sent.
        QTest::newRow("connection never established")
            << Reply::silence() << true << 200 << QStringList{} << "Could not reach the AI service within 0.2 seconds.";
        // Each wait is bounded, the whole reply is not.
        QTest::newRow("slow pieces within the limit of a wait")
            << Reply::event_stream({{sse_event({"a"}), 400ms}, {sse_event({"b"}), 400ms}, {sse_event({"c"}), 400ms}})
            << false << 1000 << QStringList{"a", "b", "c"} << "";
        // Qt refuses the body and never finishes the reply; the refusal ends each attempt, long
        // before its wait would.
        QTest::newRow("compressed stream that expands too far")
            << compressed_bodies::encoded(Reply::event_stream({{compressed_bodies::gzip_expanding_too_far()}}), "gzip")
            << false << 60000 << QStringList{} << undecodable;
        // With a 60 s wait, four attempts would take four minutes, so both expansion rows end
        // quickly only because each refusal ends its attempt; for an error status the undecodable
        // body is dropped and the status is reported with the no-details text.
        QTest::newRow("error reply that expands too far")
            << compressed_bodies::encoded(Reply::json(503, compressed_bodies::gzip_expanding_too_far()), "gzip")
            << false << 60000 << QStringList{} << "503: The AI service gave no details.";
    }

    void time_outs()
    {
        QFETCH(Reply, reply);
        QFETCH(bool, secure_client);
        QFETCH(int, timeout_ms);
        QFETCH(QStringList, tokens);
        QFETCH(QString, error);
        LoopbackHttpServer server;
        answer_all(server, reply);
        QUrl origin = server.origin();
        if (secure_client)
            origin.setScheme(QStringLiteral("https"));
        auto engine = engine_for(origin);
        engine->set_timeout(std::chrono::milliseconds(timeout_ms));
        const Outcome outcome = run(*engine);
        // In the stalled row each of the four models streams "first" and then stalls, so "first"
        // arrives four times before the last stall's time-out is reported.
        QCOMPARE(outcome.tokens, tokens);
        // An empty expected text means the request must end without any error.
        QCOMPARE(outcome.error.value_or(QString()), error);
    }

    // Pieces that keep coming for longer than one wait may last are waited for, until they stop.
    void a_reply_that_keeps_dripping_is_followed_until_it_stops()
    {
        LoopbackHttpServer server;
        answer_all(server, Reply::json(503, R"({"error": {"message": "overloaded"}})"));
        QList<Piece> drops;
        const QStringList texts{"one", "two", "three", "four", "five", "six"};
        for (const QString &text : texts)
            drops.append({sse_event({text}), 200ms});
        // Only the last model streams; six pieces 200 ms apart run for 1.2 s, longer than the 1 s
        // wait, before the stall begins.
        server.set_reply(model_path(MODELS[3]), Reply::event_stream(drops, Reply::Ending::Stall));
        auto engine = engine_for(server.origin());
        engine->set_timeout(1s);
        const Outcome outcome = run(*engine);
        QCOMPARE(outcome.tokens, texts);
        // The stall then fails the attempt on silence; as MODELS[3] is the last model, its error
        // is the one reported, after all six pieces.
        QCOMPARE(outcome.error, QStringLiteral("The AI service sent nothing for 1 second."));
    }

    void replies_end_at_their_limits_data() { long_replies::add_ai_rows(); }

    // The last model's reply is read only up to its limit, however long the server goes on: the
    // attempt ends there at once, with a text that says why, and the memory the request takes
    // stays near the limit.
    void replies_end_at_their_limits()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, failure);
        QFETCH(qint64, limit);
        LoopbackHttpServer server;
        answer_all(server, Reply::json(503, R"({"error": {"message": "overloaded"}})"));
        server.set_reply(model_path(MODELS[3]), reply);
        auto engine = engine_for(server.origin());
        // Growth is measured from here across the whole request and must stay below the row's
        // limit plus REQUEST_MEMORY_SLACK.
        const PeakMemory memory;
        const Outcome outcome = run(*engine);
        QCOMPARE(outcome.error, failure);
        // Every earlier model answers 503, so all four are asked and the last one's limit failure
        // is the reported error.
        QCOMPARE(without_transport_repeats(requested_models(server.requests())), MODELS);
        QVERIFY2(memory.growth() < limit + REQUEST_MEMORY_SLACK, qPrintable(QString::number(memory.growth())));
    }

    // A long failure text is cut to a readable length only after the key in it has been hidden, so
    // no part of the key is left at the cut.
    void long_failure_texts_are_cut_after_the_key_is_hidden()
    {
        LoopbackHttpServer server;
        // With "500: " in front, the key starts at FAILURE_TEXT_CHARS - 5, so a cut at
        // FAILURE_TEXT_CHARS would keep five characters of it if the key were not hidden first.
        const QByteArray before_cut(FAILURE_TEXT_CHARS - 10, 'x');
        answer_all(server,
                   Reply::text(500, "text/plain", before_cut + configured_key.toUtf8() + QByteArray(5000, 'y')));
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        const QString hidden = "500: " + QString::fromLatin1(before_cut) + QStringLiteral("[hidden]");
        // hidden.left(FAILURE_TEXT_CHARS) keeps the first five characters of "[hidden]", which are
        // "[hidd", and a single U+2026 marks the cut.
        QCOMPARE(outcome.error, hidden.left(FAILURE_TEXT_CHARS) + u'\u2026');
    }

    void pieces_of_a_failed_model_stay_and_the_next_model_follows()
    {
        LoopbackHttpServer server;
        // MODELS[0] streams two pieces and then a malformed line, which fails that attempt after
        // the pieces have been delivered.
        server.set_reply(model_path(MODELS[0]),
                         Reply::event_stream({{sse_event({"Hel"}) + sse_event({"lo"}) + "data: {not json}\r\n\r\n"}}));
        server.set_reply(model_path(MODELS[1]), answer("Hi there"));
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        // The failed attempt's pieces stay delivered, but done carries only the answering model's
        // text.
        QCOMPARE(outcome.tokens, (QStringList{"Hel", "lo", "Hi there"}));
        QCOMPARE(outcome.done, QStringLiteral("Hi there"));
        QCOMPARE(engine->remembered_model(), MODELS[1]);
    }

    void stream_pieces_arrive_whole_data()
    {
        QTest::addColumn<QList<Piece>>("pieces");
        QTest::addColumn<QStringList>("tokens");

        const QByteArray emoji_line = sse_event({QStringLiteral("caf\u00e9 \U0001F600!")});
        // emoji is where the four-byte UTF-8 sequence begins; cutting at emoji + 2 puts two of its
        // bytes in each write, sent 30 ms apart.
        const qsizetype emoji = emoji_line.indexOf("\xf0\x9f");
        QTest::newRow("UTF-8 split inside a character")
            << QList<Piece>{{emoji_line.left(emoji + 2)}, {emoji_line.mid(emoji + 2), 30ms}}
            << QStringList{QStringLiteral("caf\u00e9 \U0001F600!")};
        // CR line ends, an event line, a data: line without its blank (mid(6) drops "data: "), and
        // a CR LF whose CR and LF are sent in separate writes.
        const QByteArray cr_stream = "event: message\r" + stream_chunks::data_line({"one"}) + "\r\r" + "data:"
            + stream_chunks::data_line({"skipped"}).mid(6) + "\r\n" + stream_chunks::data_line({"two"}) + "\r";
        QTest::newRow("CR line ends, event lines, data: without blank, CR LF split")
            << QList<Piece>{{cr_stream.left(cr_stream.indexOf("\r\n") + 1)},
                            {cr_stream.mid(cr_stream.indexOf("\r\n") + 1), 30ms}}
            << QStringList{"one", "two"};
    }

    void stream_pieces_arrive_whole()
    {
        QFETCH(QList<Piece>, pieces);
        QFETCH(QStringList, tokens);
        LoopbackHttpServer server;
        server.set_reply(model_path(MODELS[0]), Reply::event_stream(pieces));
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        QCOMPARE(outcome.tokens, tokens);
        // done equals all pieces joined, so no piece may be lost or doubled at the split.
        QCOMPARE(outcome.done, tokens.join(QString()));
    }

    void compressed_streams_are_read_data()
    {
        QTest::addColumn<Reply>("reply");
        const QByteArray lines = sse_event({"com"}) + sse_event({"pressed"});
        QTest::newRow("gzip") << compressed_bodies::encoded(Reply::event_stream({{compressed_bodies::gzip(lines)}}),
                                                            "gzip");
        QTest::newRow("deflate") << compressed_bodies::encoded(
            Reply::event_stream({{compressed_bodies::deflate(lines)}}), "deflate");
        QTest::newRow("gzip with a Content-Length") << [&] {
            Reply r = compressed_bodies::encoded(Reply::event_stream({{compressed_bodies::gzip(lines)}}), "gzip");
            // With bytes_short at 0 the declared length matches the full body, unlike the cut row
            // in failure_texts_data, and the stream must still decode.
            r.bytes_short = 0;
            return r;
        }();
    }

    void compressed_streams_are_read()
    {
        QFETCH(Reply, reply);
        LoopbackHttpServer server;
        server.set_reply(model_path(MODELS[0]), reply);
        auto engine = engine_for(server.origin());
        const Outcome outcome = run(*engine);
        QCOMPARE(outcome.error, std::nullopt);
        QCOMPARE(outcome.done, QStringLiteral("compressed"));
    }

    void send_returns_before_any_network_activity_or_delivery()
    {
        LoopbackHttpServer server;
        server.set_reply(model_path(MODELS[0]), answer("quick"));
        auto engine = engine_for(server.origin());
        bool delivered = false;
        const auto note = [&delivered](const QString &) { delivered = true; };
        // The same callback serves tokens, done and error, so any delivery at all sets delivered.
        engine->send(QStringLiteral("x"), QString(), note, note, note);
        // Right after send returns the server has no request and nothing has been delivered: the
        // work happens on a worker and reaches the callbacks only through the event loop.
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!delivered);
        QVERIFY(QTest::qWaitFor([&] { return delivered; }, 10000));
        QCOMPARE(server.requests().size(), 1);

        // Even a failure known at once is delivered later.
        QUrl refused(QStringLiteral("http://127.0.0.1"));
        refused.setPort(LoopbackHttpServer::closed_port());
        auto failing = engine_for(refused);
        delivered = false;
        // A refused connection fails at once, yet the failure still arrives only once the event
        // loop runs.
        failing->send(QStringLiteral("x"), QString(), note, note, note);
        QVERIFY(!delivered);
        QVERIFY(QTest::qWaitFor([&] { return delivered; }, 10000));
    }

    void https_trusted_through_the_configuration_only()
    {
        const auto &pki = pki_;
        // The server presents the certificate from the test PKI.
        LoopbackHttpServer server(pki->server);
        server.set_reply(model_path(MODELS[0]),
                         Reply::event_stream({{sse_event({"sec"})}, {sse_event({"ure"}), 20ms}}));

        // pki->ca_file, given through the configuration, lets this engine trust the server.
        auto trusted = engine_for(server.origin(), {}, pki->ca_file);
        const Outcome outcome = run(*trusted);
        QCOMPARE(outcome.tokens, (QStringList{"sec", "ure"}));
        QCOMPARE(outcome.done, QStringLiteral("secure"));

        // Without it the handshake fails; the error must name SSL or the certificate and must not
        // contain the key.
        auto untrusted = engine_for(server.origin());
        const Outcome refused = run(*untrusted);
        QVERIFY(refused.error);
        QVERIFY2(refused.error->contains(QStringLiteral("SSL"), Qt::CaseInsensitive)
                     || refused.error->contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
                 qPrintable(*refused.error));
        QVERIFY(!refused.error->contains(configured_key));
        QCOMPARE(server.requests().size(), 1); // the untrusted server never saw a request
    }

    void nothing_is_delivered_once_the_engine_is_gone()
    {
        LoopbackHttpServer server;
        server.set_reply(model_path(MODELS[0]), Reply::event_stream({{sse_event({"late"}), 100ms}}));
        auto engine = engine_for(server.origin());
        bool delivered = false;
        const auto note = [&delivered](const QString &) { delivered = true; };
        engine->send(QStringLiteral("x"), QString(), note, note, note);
        engine.reset(); // the worker runs on to its end and disposes of itself
        // Waiting until the orphaned request has reached the server makes the witness's request
        // come after it.
        QVERIFY(server.wait_for_requests(1));
        // The same request, sent after it and answered alike, ends after it.
        auto witness = engine_for(server.origin());
        QCOMPARE(run(*witness).done, QStringLiteral("late"));
        // Both replies come 100 ms after their request, so by the time the witness has its answer,
        // the first worker has had its reply too, and none of the callbacks given to the destroyed
        // engine may have run.
        QVERIFY(!delivered);
    }

    void running_requests_are_stopped_at_the_end()
    {
        LoopbackHttpServer server;
        // One piece and then a stall, with a 60 s wait, so only the stop can end this request in
        // the test's time.
        server.set_reply(model_path(MODELS[0]), Reply::event_stream({{sse_event({"first"})}}, Reply::Ending::Stall));
        auto engine = engine_for(server.origin());
        engine->set_timeout(60s);
        QStringList tokens;
        bool ended = false;
        engine->send(
            QStringLiteral("x"), QString(), [&tokens](const QString &piece) { tokens.append(piece); },
            [&ended](const QString &) { ended = true; }, [&ended](const QString &) { ended = true; });
        QVERIFY(QTest::qWaitFor([&] { return !tokens.isEmpty(); }, 10000));
        // Stops the requests still running and waits up to 10 s for them to end.
        musecore::stop_running_requests(10s);
        // The stopped worker has ended: whatever it had sent is delivered before the answer to a
        // request made after it.
        server.set_reply(model_path(MODELS[0]), answer("after"));
        QCOMPARE(run(*engine).done, QStringLiteral("after"));
        // ended stays false: a stopped request gets neither done nor error, and its one token is
        // all it delivered.
        QVERIFY(!ended);
        QCOMPARE(tokens, QStringList{"first"});
    }

    void without_configuration_the_engine_cannot_start()
    {
        QTemporaryDir home;
        // An empty data folder and no ZUB_SERVICES_FILE leave the engine no configuration to read,
        // and the text names the path it looked for under XDG_DATA_HOME.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qunsetenv("ZUB_SERVICES_FILE");
        const auto missing = GeminiEngine::create(QStringLiteral("key"));
        QVERIFY(!missing);
        QCOMPARE(missing.error().text(),
                 QStringLiteral("No service configuration: %1/ZubDesk/services.json does not exist.").arg(home.path()));

        // A configuration parsed from no entries lacks the AI service, and create refuses it with
        // a text that starts "The AI service".
        const auto without_ai = GeminiEngine::create(QStringLiteral("key"), testing_config::parsed({}));
        QVERIFY(!without_ai);
        QVERIFY2(without_ai.error().text().startsWith(QStringLiteral("The AI service")),
                 qPrintable(without_ai.error().text()));
    }
};

QTEST_GUILESS_MAIN(TestGeminiEngine)
#include "tst_gemini_engine_threads.moc"
