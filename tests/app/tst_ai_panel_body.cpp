// What the AI panel is given of the snippet being edited, against a loopback AI service: the body
// as the user reads it, emoji and separator lines included, so that a rewrite can keep them.
#include "host_window_fixture.h"
#include "loopback_http_server.h"
#include "scoped_env.h"
#include "stream_chunks.h"

#include <glyphrun/separators.h>
#include <musecore/gemini_engine.h>
#include <musedeck/open_ai_panel.h>
#include <prompts/prompts.h>

#include <QPushButton>
#include <QTextEdit>

using loopback::LoopbackHttpServer;
using loopback::Reply;

namespace {

constexpr int ANSWER_WAIT_MS = 20000;

QByteArray model_path(const QString &model)
{
    return "/v1beta/models/" + model.toUtf8() + ":streamGenerateContent";
}

// The prompt a request carried: the editor context, two line feeds, then the request text.
QString prompt_of(const loopback::Request &request)
{
    return QJsonDocument::fromJson(request.body).object()["contents"][0]["parts"][0]["text"].toString();
}

// A main window whose AI service is a loopback server that answers every model in a word.
struct Setup : HostWindowFixture {
    ScopedEnv services_file{"ZUB_SERVICES_FILE", data_home.filePath("services.json")};
    LoopbackHttpServer server;

    Setup()
    {
        QFile file(data_home.filePath("services.json"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the service configuration");
        const QJsonObject ai{{"origin", server.origin().toString()}, {"key", "panel-test-key"}};
        file.write(QJsonDocument(QJsonObject{{"ai_service", ai}}).toJson());
        for (const QString &model : musecore::MODELS)
            server.set_reply(model_path(model), Reply::event_stream({{stream_chunks::sse_event({"Noted."})}}));
    }
};

} // namespace

class TestAiPanelBody : public QObject {
    Q_OBJECT

private slots:
    // A body with emoji pictures (one of them a sequence) and a separator line is sent as its
    // text, never as object replacement characters and an empty line.
    void the_model_reads_emoji_and_separator_lines()
    {
        Setup s;
        const QString body = QStringLiteral("Hi \U0001F600\n") + glyphrun::SEPARATOR_LINE
            + QStringLiteral("\nThumbs \U0001F44D\U0001F3FD up");
        QJsonObject library = sample_library();
        QJsonArray snippets = library["snippets"].toArray();
        snippets.append(snippet_record("Greeting", "Mail", "+hi", body));
        library["snippets"] = snippets;
        s.open(library);
        s.pick(s.window->snippetList, "Greeting");
        QVERIFY(s.window->bodyField->toPlainText().contains(QChar::ObjectReplacementCharacter));

        s.window->_tbAI->click();
        musedeck::AIPanelWindow *panel = musedeck::find_ai_panel(s.window.get());
        QVERIFY(panel);
        auto *input = panel->findChild<QTextEdit *>(QStringLiteral("AIInput"));
        auto *send = panel->findChild<QPushButton *>(QStringLiteral("AISendBtn"));
        QVERIFY(input && send);
        input->setPlainText(QStringLiteral("Shorter, please"));
        send->click();

        QVERIFY(s.server.wait_for_requests(1));
        QCOMPARE(prompt_of(s.server.requests().value(0)),
                 prompts::build_context(body) + QStringLiteral("\n\nShorter, please"));
        QVERIFY(QTest::qWaitFor([send] { return send->isEnabled(); }, ANSWER_WAIT_MS));
    }
};

QTEST_MAIN(TestAiPanelBody)
#include "tst_ai_panel_body.moc"
