// What the AI panel is given of the snippet being edited, against a loopback AI service: the body
// as the user reads it, emoji and separator lines included, so that a rewrite can keep them.
#include "host_window_fixture.h"
#include "loopback_http_server.h"
#include "scoped_env.h"
#include "stream_chunks.h"

#include <glyphrun/codec.h>
#include <glyphrun/separators.h>
#include <musecore/gemini_engine.h>
#include <musedeck/open_ai_panel.h>
#include <prompts/prompts.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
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

// The window's AI panel, opened with its AI button.
musedeck::AIPanelWindow *open_panel(app::HostWindow &window)
{
    window._tbAI->click();
    return musedeck::find_ai_panel(&window);
}

// Types text into the panel's input and presses Send.
void send_text(musedeck::AIPanelWindow &panel, const QString &text)
{
    panel.findChild<QTextEdit *>(QStringLiteral("AIInput"))->setPlainText(text);
    panel.findChild<QPushButton *>(QStringLiteral("AISendBtn"))->click();
}

QPushButton *tab_button(musedeck::AIPanelWindow &panel, const QString &name)
{
    for (QPushButton *button : panel.findChildren<QPushButton *>(QStringLiteral("AITabBtn"))) {
        if (button->text().contains(name))
            return button;
    }
    return nullptr;
}

// Opens the window's AI panel on its Librarian tab and sends the request typed there; none when
// the panel has no Librarian tab.
musedeck::AIPanelWindow *ask_librarian(app::HostWindow &window, const QString &request)
{
    musedeck::AIPanelWindow *panel = open_panel(window);
    QPushButton *librarian = panel ? tab_button(*panel, QStringLiteral("Librarian")) : nullptr;
    if (!librarian)
        return nullptr;
    librarian->click();
    send_text(*panel, request);
    return panel;
}

// The Librarian preview's state: "idle", "loading", "result" ...
QString librarian_state(musedeck::AIPanelWindow &panel)
{
    auto *body = panel.findChild<QTextEdit *>(QStringLiteral("LibrarianPreviewBody"));
    return body ? body->property("state").toString() : QString();
}

// What the editor shows of the body's formatting, one entry a styled stretch: its text and
// whether it is bold, a link, or in a family or size of its own.
QStringList shown_styles(const QTextDocument &document)
{
    QStringList styles;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            QStringList marks;
            if (format.fontWeight() > QFont::Normal)
                marks << QStringLiteral("bold");
            if (format.isAnchor())
                marks << QStringLiteral("link");
            if (format.hasProperty(QTextFormat::FontFamilies))
                marks << QStringLiteral("family");
            if (format.hasProperty(QTextFormat::FontPointSize))
                marks << QStringLiteral("size");
            if (!marks.isEmpty())
                styles << it.fragment().text() + QStringLiteral(": ") + marks.join(QLatin1Char(' '));
        }
    }
    return styles;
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

    // What the user does while the AI rewrites the body of "Signature", and what the form shows
    // once the answer has arrived: the new body lands on the snippet it was asked for, also after
    // a save, and never on another snippet opened meanwhile, nor on its own body changed by
    // someone else after the question was asked about the one before.
    void a_new_body_lands_on_the_snippet_it_was_asked_for_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("body");
        QTest::newRow("nothing") << "nothing"
                                 << "Signature"
                                 << "Short regards";
        QTest::newRow("the snippet saved") << "save"
                                           << "Signature"
                                           << "Short regards";
        QTest::newRow("another snippet opened") << "open Thanks"
                                                << "Thanks"
                                                << "Thank you!";
        QTest::newRow("its body changed outside") << "change outside"
                                                  << "Signature"
                                                  << "Changed outside";
    }

    void a_new_body_lands_on_the_snippet_it_was_asked_for()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, shown);
        QFETCH(QString, body);
        Setup s;
        // The new body is held back until the user has acted, so the user acts while it is on its way.
        loopback::Piece new_body{stream_chunks::sse_event({"Short regards"})};
        new_body.after_let_go = 1;
        s.server.set_reply(model_path(musecore::MODELS[0]),
                           Reply::event_stream({{stream_chunks::sse_event({"ACTION: replace\n"})}, new_body}));
        s.open();
        s.pick(s.window->snippetList, "Signature");
        musedeck::AIPanelWindow *panel = open_panel(*s.window);
        QVERIFY(panel);
        send_text(*panel, QStringLiteral("Shorter, please"));
        QVERIFY(s.server.wait_for_requests(1));

        if (meanwhile == QStringLiteral("save"))
            s.window->save_snippet();
        else if (meanwhile == QStringLiteral("open Thanks"))
            s.pick(s.window->snippetList, "Thanks");
        else if (meanwhile == QStringLiteral("change outside"))
            s.rewrite_outside(with_field(0, "encoded_text", "Changed outside"));
        s.server.let_go();
        auto *send = panel->findChild<QPushButton *>(QStringLiteral("AISendBtn"));
        QVERIFY(QTest::qWaitFor([send] { return send->isEnabled(); }, ANSWER_WAIT_MS));

        QCOMPARE(s.window->nameField->text(), shown);
        QCOMPARE(s.body_text(), body);
        QVERIFY(s.prompts->asked.isEmpty());
    }

    // A new body from the AI is plain text: it takes nothing from the formatting of the body it
    // replaces (the last character's bold, link, font or size used to spread over all of it),
    // and one undo brings the old body back whole.
    void a_new_body_is_plain_text_and_undone_in_one_step_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("font_runs");
        QTest::addColumn<QJsonArray>("size_runs");
        QTest::addColumn<QJsonArray>("link_runs");
        const QString plain = QStringLiteral("Best regards");
        const QString bold_end = glyphrun::encode_runs(plain, {{5, 12, true, false, false}});
        QTest::newRow("ends in bold") << bold_end << QJsonArray() << QJsonArray() << QJsonArray();
        QTest::newRow("ends in a link") << plain << QJsonArray() << QJsonArray()
                                        << QJsonArray{QJsonValue(QJsonArray{5, 12, "https://example.com/"})};
        QTest::newRow("ends in a font and size of its own")
            << plain << QJsonArray{QJsonValue(QJsonArray{5, 12, "Courier New"})}
            << QJsonArray{QJsonValue(QJsonArray{5, 12, 18})} << QJsonArray();
    }

    void a_new_body_is_plain_text_and_undone_in_one_step()
    {
        QFETCH(QString, text);
        QFETCH(QJsonArray, font_runs);
        QFETCH(QJsonArray, size_runs);
        QFETCH(QJsonArray, link_runs);
        Setup s;
        s.server.set_reply(model_path(musecore::MODELS[0]),
                           Reply::event_stream({{stream_chunks::sse_event({"ACTION: replace\nShort\n\nThanks"})}}));
        QJsonObject record = snippet_record("Styled", "Mail", "+styled", text);
        record["font_runs"] = font_runs;
        record["size_runs"] = size_runs;
        record["link_runs"] = link_runs;
        s.open(QJsonObject{{"snippets", QJsonArray{record}}});
        s.pick(s.window->snippetList, "Styled");
        const glyphrun::SnippetBody before = s.window->_encode_body_field();
        musedeck::AIPanelWindow *panel = open_panel(*s.window);
        QVERIFY(panel);
        send_text(*panel, QStringLiteral("Shorter, please"));
        QVERIFY(QTest::qWaitFor([&s] { return s.body_text() != QStringLiteral("Best regards"); }, ANSWER_WAIT_MS));

        const glyphrun::SnippetBody after = s.window->_encode_body_field();
        QCOMPARE(after.encoded_text, QStringLiteral("Short\n\nThanks"));
        QCOMPARE(after.font_runs, QJsonArray());
        QCOMPARE(after.size_runs, QJsonArray());
        QCOMPARE(after.link_runs, QJsonArray());
        QCOMPARE(after.para_runs, QJsonArray());
        QCOMPARE(shown_styles(*s.window->bodyField->document()), QStringList());
        s.window->bodyField->undo();
        QCOMPARE(s.window->_encode_body_field(), before);
    }

    // A Librarian suggestion on screen stays there for its snippet when that snippet is saved, and
    // goes when another snippet is opened.
    void a_librarian_suggestion_stays_with_its_snippet_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("state");
        QTest::newRow("the snippet saved") << "save"
                                           << "result";
        QTest::newRow("another snippet opened") << "open Thanks"
                                                << "idle";
        QTest::newRow("the snippet expanded") << "expand"
                                              << "result";
    }

    void a_librarian_suggestion_stays_with_its_snippet()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, state);
        Setup s;
        s.server.set_reply(model_path(musecore::MODELS[0]),
                           Reply::event_stream({{stream_chunks::sse_event({"<editor>Kind regards</editor>"})}}));
        s.open();
        s.pick(s.window->snippetList, "Signature");
        musedeck::AIPanelWindow *panel = ask_librarian(*s.window, QStringLiteral("Warmer, please"));
        QVERIFY(panel);
        QVERIFY(
            QTest::qWaitFor([panel] { return librarian_state(*panel) == QStringLiteral("result"); }, ANSWER_WAIT_MS));

        if (meanwhile == QStringLiteral("save")) {
            s.window->save_snippet();
        } else if (meanwhile == QStringLiteral("expand")) {
            // The use counted is written to the file.
            s.window->increment_snippet_usage(QStringLiteral("+sig"));
            QTRY_COMPARE_WITH_TIMEOUT(s.stored_snippets()[0].toObject()["uses"].toInt(), 1, 10000);
        } else {
            s.pick(s.window->snippetList, "Thanks");
        }
        QCOMPARE(librarian_state(*panel), state);
    }

    // A Librarian suggestion belongs to the snippet it was made for, as it was then. When someone
    // else deletes that snippet (one of the same name staying) or changes its body or command,
    // the suggestion goes, on screen or still on its way, and the preview says why; nothing lands
    // on the snippet the form shows now. A change that leaves its body and command alone keeps
    // the suggestion, and Replace puts it in the form.
    void a_librarian_suggestion_goes_when_its_snippet_changes_outside_data()
    {
        QTest::addColumn<OutsideChange>("change");
        QTest::addColumn<QString>("name_typed"); // before the change, when not empty
        QTest::addColumn<QString>("shown_name");
        QTest::addColumn<QString>("shown_body");
        QTest::addColumn<bool>("kept");
        const OutsideChange both_gone = [](QJsonArray &snippets) { snippets = {snippets[2]}; };
        const auto row = [](const char *name, const OutsideChange &change, const char *typed, const char *shown_name,
                            const char *shown_body, bool kept) {
            QTest::newRow(name) << change << QString(typed) << QString(shown_name) << QString(shown_body) << kept;
        };
        row(
            "deleted, a namesake left", [](QJsonArray &snippets) { snippets.removeAt(0); }, "", "", "", false);
        row("deleted", both_gone, "", "", "", false);
        row("deleted while its name was being edited", both_gone, "Sig A", "Sig A", "Best regards, A", false);
        row("its body changed", with_field(0, "encoded_text", "Regards from outside"), "", "Sig",
            "Regards from outside", false);
        row("its command changed", with_field(0, "command", "+sigx"), "", "Sig", "Best regards, A", false);
        row("its name changed", with_field(0, "name", "Signature"), "", "Signature", "Kind regards", true);
        row("another snippet changed", with_field(1, "encoded_text", "Cheers!"), "", "Sig", "Kind regards", true);
    }

    void a_librarian_suggestion_goes_when_its_snippet_changes_outside()
    {
        QFETCH(OutsideChange, change);
        QFETCH(QString, name_typed);
        QFETCH(QString, shown_name);
        QFETCH(QString, shown_body);
        QFETCH(bool, kept);
        for (const bool on_its_way : {false, true}) {
            Setup s;
            loopback::Piece suggestion{stream_chunks::sse_event({"<editor>Kind regards</editor>"})};
            suggestion.after_let_go = on_its_way ? 1 : 0;
            s.server.set_reply(model_path(musecore::MODELS[0]), Reply::event_stream({suggestion}));
            s.open(namesakes_library());
            s.pick(s.window->snippetList, "Sig");
            QCOMPARE(s.body_text(), QStringLiteral("Best regards, A"));
            musedeck::AIPanelWindow *panel = ask_librarian(*s.window, QStringLiteral("Warmer, please"));
            QVERIFY(panel);
            QVERIFY(s.server.wait_for_requests(1));
            if (!on_its_way)
                QVERIFY(QTest::qWaitFor([panel] { return librarian_state(*panel) == QStringLiteral("result"); },
                                        ANSWER_WAIT_MS));

            if (!name_typed.isEmpty())
                s.window->nameField->setText(name_typed);
            s.rewrite_outside(change);
            s.server.let_go();
            auto *send = panel->findChild<QPushButton *>(QStringLiteral("AISendBtn"));
            QVERIFY(QTest::qWaitFor([send] { return send->isEnabled(); }, ANSWER_WAIT_MS));

            QCOMPARE(s.window->nameField->text(), shown_name);
            QCOMPARE(librarian_state(*panel), kept ? QStringLiteral("result") : QStringLiteral("info"));
            auto *replace = panel->findChild<QPushButton *>(QStringLiteral("LibrarianReplaceBtn"));
            QCOMPARE(replace->isEnabled(), kept);
            if (kept)
                replace->click();
            else
                QVERIFY(panel->findChild<QTextEdit *>(QStringLiteral("LibrarianPreviewBody"))
                            ->toPlainText()
                            .contains(QStringLiteral("changed or deleted outside")));
            QCOMPARE(s.body_text(), shown_body);
        }
    }
};

QTEST_MAIN(TestAiPanelBody)
#include "tst_ai_panel_body.moc"
