// The AI window end to end against a loopback AI service: answers streaming into one bubble, a new
// body applied with its preview, failures, one request at a time, Clear, close, a change of
// snippet and a destroyed window while a request runs, quick actions and translations, and the
// Librarian's review. The engine's worker threads run; ThreadSanitizer checks them in the AI
// client's own tests, as it cannot see into the panel's widgets here.
#include "card/action_row.h"
#include "long_ai_replies.h"
#include "loopback_http_server.h"
#include "panel_fixture.h"
#include "peak_memory.h"
#include "stream_chunks.h"

#include <musecore/gemini_engine.h>
#include <prompts/prompts.h>

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

using namespace std::chrono_literals;
using loopback::LoopbackHttpServer;
using loopback::Reply;
using musedeck::AIPanelWindow;
using musedeck::Bubble;

namespace {

constexpr int ANSWER_WAIT_MS = 20000;
const QString ASTRAL = QStringLiteral("\U0001F600"); // one character, two UTF-16 units
// What laying out a shown answer takes for a while, per character under the sanitizers. A panel that
// falls behind a fast stream shows at one turn all that arrived meanwhile, up to the whole answer:
// one paragraph, laid out at the bubble's width and at the width its height is measured at, some
// 63 MB for the longest answer.
constexpr qint64 ANSWER_LAYOUT_BYTES_PER_CHAR = 48;

QByteArray model_path(const QString &model)
{
    return "/v1beta/models/" + model.toUtf8() + ":streamGenerateContent";
}

// An answer written in pieces, each after a pause.
Reply streamed(const QStringList &pieces, std::chrono::milliseconds pause = 0ms)
{
    QList<loopback::Piece> written;
    for (const QString &piece : pieces)
        written.append({stream_chunks::sse_event({piece}), written.isEmpty() ? 0ms : pause});
    return Reply::event_stream(written);
}

// An answer whose pieces a test watches arrive one by one, or acts in the middle of: the first
// piece at once, each later one once the test lets go of it (the second at the first let-go).
Reply streamed_on_let_go(const QStringList &pieces)
{
    Reply reply = streamed(pieces);
    for (qsizetype i = 0; i < reply.pieces.size(); ++i)
        reply.pieces[i].after_let_go = int(i);
    return reply;
}

// The prompt a request carried: the editor context, two line feeds, then the request text.
QString prompt_of(const loopback::Request &request)
{
    return QJsonDocument::fromJson(request.body).object()["contents"][0]["parts"][0]["text"].toString();
}

// Waits until the single-shot timers of this delay started so far have run: they are due no later
// than one started now, and due timers run in the order they fall due.
bool timers_started_before_ran(std::chrono::milliseconds delay)
{
    bool ran = false;
    QTimer::singleShot(delay, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, ANSWER_WAIT_MS);
}

struct Conversation {
    PanelEnvironment env;
    LoopbackHttpServer server;
    EditorStandIn editor;
    std::unique_ptr<AIPanelWindow> panel;

    Conversation()
    {
        env.point_ai_at(server.origin());
        panel = editor.open_panel();
        panel->show();
    }

    void answer_every_model(const Reply &reply)
    {
        for (const QString &model : musecore::MODELS)
            server.set_reply(model_path(model), reply);
    }

    QPushButton *send_button() const { return named<QPushButton>(panel.get(), "AISendBtn"); }
    musedeck::ChatInput *input() const { return named<musedeck::ChatInput>(panel.get(), "AIInput"); }
    musedeck::WelcomeCard *card() const { return card_of(panel.get()); }
    QList<Bubble *> bubbles() const { return bubbles_of(panel.get()); }

    void type_and_send(const QString &text) const
    {
        input()->setPlainText(text);
        QTest::keyClick(input(), Qt::Key_Return, Qt::ControlModifier);
    }

    bool wait_until_idle() const
    {
        return QTest::qWaitFor([this] { return send_button()->isEnabled(); }, ANSWER_WAIT_MS);
    }

    // Every text the bubble shows until the window is idle again, in order, each once.
    QStringList texts_until_idle(Bubble *bubble) const
    {
        QStringList shown{bubble->text()};
        QTimer watch;
        watch.setInterval(0);
        const auto note = [&] {
            if (shown.last() != bubble->text())
                shown.append(bubble->text());
        };
        QObject::connect(&watch, &QTimer::timeout, note);
        watch.start();
        if (!wait_until_idle())
            qWarning("the answer never ended");
        note();
        return shown;
    }

    QList<musedeck::ActionRow *> rows() const
    {
        flush_deletions();
        return card()->findChildren<musedeck::ActionRow *>();
    }
};

} // namespace

class TestConversation : public QObject {
    Q_OBJECT

private slots:
    void tokens_stream_into_one_bubble()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"Happy ", "to help", " with that."}));
        c.type_and_send(QStringLiteral("  Any tips?\n"));
        QCOMPARE(c.input()->toPlainText(), QString());
        QVERIFY(!c.send_button()->isEnabled());

        QList<Bubble *> bubbles = c.bubbles();
        QCOMPARE(bubbles.size(), 2);
        QCOMPARE(bubbles[0]->objectName(), QStringLiteral("BubbleUser"));
        QCOMPARE(bubbles[0]->text(), QStringLiteral("Any tips?"));
        const QString stamp = named<QLabel>(bubbles[0], "BubbleTimestamp")->text();
        QVERIFY2(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d  \u2713$")).match(stamp).hasMatch(),
                 qPrintable(stamp));
        QCOMPARE(bubbles[1]->objectName(), QStringLiteral("BubbleAI"));
        QCOMPARE(bubbles[1]->text(), QStringLiteral("Thinking\u2026"));

        // Shown as the finished answer will be: without the blank at its end.
        QTRY_COMPARE_WITH_TIMEOUT(bubbles[1]->text(), QStringLiteral("Happy"), ANSWER_WAIT_MS);
        c.server.let_go();
        QTRY_COMPARE_WITH_TIMEOUT(bubbles[1]->text(), QStringLiteral("Happy to help"), ANSWER_WAIT_MS);
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QCOMPARE(bubbles[1]->text(), QStringLiteral("Happy to help with that."));
        QCOMPARE(c.bubbles().size(), 2);
        QVERIFY(c.editor.applied.isEmpty());
        QVERIFY(!named<QLabel>(bubbles[1], "BubbleApplied"));

        // The model got the snippet body as context and the trimmed request.
        QCOMPARE(prompt_of(c.server.requests().value(0)),
                 prompts::build_context(c.editor.body) + QStringLiteral("\n\nAny tips?"));
        // The user's bubble sits at the right, the answer at the left, neither wider than 320 px.
        QVERIFY(bubbles[0]->x() > bubbles[1]->x());
        QVERIFY(bubbles[0]->width() <= 320 && bubbles[1]->width() <= 320);
    }

    void replace_answers_are_applied_whole_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("shown");
        const QString body140 = ASTRAL + QString(139, u'b');
        const QString body141 = ASTRAL.repeated(2) + QString(139, u'c');
        QTest::newRow("140 characters shown whole") << body140 << body140;
        QTest::newRow("141 characters shown as 140 and an ellipsis")
            << body141 << ASTRAL.repeated(2) + QString(138, u'c') + QStringLiteral("\u2026");
        QTest::newRow("astral characters count once")
            << ASTRAL.repeated(141) << ASTRAL.repeated(140) + QStringLiteral("\u2026");
    }

    void replace_answers_are_applied_whole()
    {
        QFETCH(QString, body);
        QFETCH(QString, shown);
        Conversation c;
        c.answer_every_model(streamed({"ACTION: replace\n", body.left(60), body.mid(60)}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.editor.applied, QStringList{body});
        Bubble *answer = c.bubbles().value(1);
        QCOMPARE(answer->text(), shown);
        QCOMPARE(named<QLabel>(answer, "BubbleApplied")->text(), QStringLiteral("\u2705  Applied to editor"));
    }

    // An answer that names a new body but brings none is a failure: the snippet keeps its body. So is
    // an answer of blanks alone, which would leave an empty bubble.
    void an_empty_new_body_is_not_applied_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("the action line alone") << QStringList{"ACTION: replace"};
        QTest::newRow("blank lines after it") << QStringList{"ACTION: replace\n", "\n  \n"};
        QTest::newRow("blanks alone") << QStringList{" ", "\n \t\n"};
        QTest::newRow("the chat action line alone") << QStringList{"ACTION: chat\n", "  "};
    }

    void an_empty_new_body_is_not_applied()
    {
        QFETCH(QStringList, pieces);
        Conversation c;
        c.answer_every_model(streamed(pieces));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.editor.applied, QStringList());
        Bubble *answer = c.bubbles().value(1);
        QCOMPARE(answer->text(), QStringLiteral("\u274C  Empty response from model"));
        QCOMPARE(named<QTextEdit>(answer, "BubbleText")->property("error").toString(), QStringLiteral("true"));
        QVERIFY(!answer->findChild<QLabel *>(QStringLiteral("BubbleApplied")));
    }

    void the_line_that_names_the_action_never_shows_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("finished");
        const QString long_body = QString(100, u'a') + QString(100, u'b');
        QTest::newRow("new body, its first line split")
            << QStringList{"ACTION: rep", "lace\nNew ", "body"} << "New body";
        QTest::newRow("new body after CR LF") << QStringList{"ACTION: replace\r\nFirst", " line"} << "First line";
        QTest::newRow("long new body: its preview grows")
            << QStringList{"ACTION: replace\n" + long_body.left(100), long_body.mid(100)}
            << long_body.left(140) + QStringLiteral("\u2026");
        QTest::newRow("answer that starts like the line") << QStringList{"A", "ll is well."} << "All is well.";
    }

    // While the answer streams in, the bubble shows only starts of what it shows once the answer
    // is complete: never the line that names the action.
    void the_line_that_names_the_action_never_shows()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, finished);
        Conversation c;
        c.answer_every_model(streamed(pieces, 300ms));
        c.type_and_send(QStringLiteral("Rewrite it"));
        const QStringList shown = c.texts_until_idle(c.bubbles().value(1));
        QCOMPARE(shown.last(), finished);
        for (const QString &text : shown.mid(1))
            QVERIFY2(finished.startsWith(text.chopped(text.endsWith(u'\u2026') ? 1 : 0)),
                     qPrintable(shown.join(" | ")));
    }

    void replies_past_their_limits_fail_with_a_short_text_data() { long_replies::add_ai_rows(); }

    // However long the last model's reply goes on, the bubble soon shows a failure short enough to
    // read, the window takes requests again and the request takes little memory.
    void replies_past_their_limits_fail_with_a_short_text()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, failure);
        QFETCH(qint64, limit);
        QFETCH(qint64, answer_chars);
        Conversation c;
        c.answer_every_model(Reply::json(503, R"({"error": {"message": "overloaded"}})"));
        c.server.set_reply(model_path(musecore::MODELS[3]), reply);
        const PeakMemory memory;
        c.type_and_send(QStringLiteral("Hello?"));
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.bubbles().value(1)->text(), QStringLiteral("\u274C  ") + failure);
        const qint64 bound = limit + answer_chars * ANSWER_LAYOUT_BYTES_PER_CHAR + REQUEST_MEMORY_SLACK;
        QVERIFY2(memory.growth() < bound, qPrintable(QString::number(memory.growth())));
    }

    void failed_model_pieces_give_way_to_the_next_answer()
    {
        Conversation c;
        const QByteArray broken =
            stream_chunks::sse_event({"Half "}) + stream_chunks::sse_event({"an answer"}) + "data: {not json\r\n\r\n";
        c.server.set_reply(model_path(musecore::MODELS[0]), Reply::event_stream({{broken}}));
        c.server.set_reply(model_path(musecore::MODELS[1]), streamed_on_let_go({"The whole", " answer"}));
        c.type_and_send(QStringLiteral("Ideas?"));
        Bubble *answer = c.bubbles().value(1);
        QTRY_COMPARE_WITH_TIMEOUT(answer->text(), QStringLiteral("Half an answerThe whole"), ANSWER_WAIT_MS);
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QCOMPARE(answer->text(), QStringLiteral("The whole answer"));
    }

    void every_model_failing_shows_an_error_bubble()
    {
        Conversation c;
        for (int i = 0; i < musecore::MODELS.size(); ++i)
            c.server.set_reply(model_path(musecore::MODELS[i]),
                               Reply::text(500, "text/plain", "<b>broken</b> " + QByteArray::number(i)));
        c.type_and_send(QStringLiteral("Hello?"));
        QVERIFY(c.wait_until_idle());
        Bubble *answer = c.bubbles().value(1);
        QCOMPARE(answer->text(), QStringLiteral("\u274C  500: <b>broken</b> 3"));
        auto *text = named<QTextEdit>(answer, "BubbleText");
        QCOMPARE(text->property("error").toString(), QStringLiteral("true"));
        QCOMPARE(text->toPlainText(), answer->text()); // the markup is shown, not rendered

        // Idle again: the next message goes out.
        c.answer_every_model(streamed({"Fine"}));
        c.type_and_send(QStringLiteral("Again"));
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.bubbles().value(3)->text(), QStringLiteral("Fine"));
    }

    void one_request_at_a_time()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"Working", " on it"}));
        c.type_and_send(QStringLiteral("First"));
        QVERIFY(c.server.wait_for_requests(1));

        c.type_and_send(QStringLiteral("Second"));
        QCOMPARE(c.input()->toPlainText(), QStringLiteral("Second"));
        QTest::mouseClick(c.rows()[0], Qt::LeftButton); // a quick action
        QCOMPARE(c.bubbles().size(), 2);

        // On the Librarian tab typed text goes to the card, which hears that nothing can start.
        tab_button(c.panel.get(), 3)->click();
        c.type_and_send(QStringLiteral("Tidy it"));
        QCOMPARE(c.card()->librarian_preview()->state(), QStringLiteral("error"));
        QCOMPARE(named<QTextEdit>(c.card(), "LibrarianPreviewBody")->toPlainText(),
                 QStringLiteral("\u274C  The AI assistant isn't available right now."));
        QCOMPARE(c.input()->toPlainText(), QStringLiteral("Tidy it"));
        tab_button(c.panel.get(), 0)->click();

        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.server.requests().size(), 1);
        QCOMPARE(c.bubbles().value(1)->text(), QStringLiteral("Working on it"));
    }

    void blank_messages_send_nothing()
    {
        Conversation c;
        c.type_and_send(QStringLiteral(" \n \t\n"));
        QCOMPARE(c.input()->toPlainText(), QStringLiteral(" \n \t\n"));
        QVERIFY(c.bubbles().isEmpty());
        QVERIFY(c.send_button()->isEnabled());
    }

    void quick_actions_and_translations()
    {
        Conversation c;
        c.answer_every_model(streamed({"Done"}));
        const prompts::QuickAction first = prompts::QUICK_ACTIONS.value("general").value(0);
        QTest::mouseClick(c.rows()[0], Qt::LeftButton);
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.bubbles().value(0)->text(), first.emoji + QLatin1Char(' ') + first.title);
        QCOMPARE(prompt_of(c.server.requests().value(0)),
                 prompts::build_context(c.editor.body) + QStringLiteral("\n\n") + first.prompt);

        const auto general = prompts::QUICK_ACTIONS.value("general");
        const qsizetype translation =
            std::find_if(general.cbegin(), general.cend(),
                         [](const prompts::QuickAction &a) { return a.needs_input == QStringLiteral("translate"); })
            - general.cbegin();
        QTest::mouseClick(c.rows()[translation], Qt::LeftButton);
        QPushButton *danish = nullptr;
        for (QPushButton *button : c.card()->findChildren<QPushButton *>(QStringLiteral("AILangBtn")))
            if (button->text().endsWith(QStringLiteral("Danish")))
                danish = button;
        QVERIFY(danish);
        danish->click();
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.bubbles().value(2)->text(), QStringLiteral("\U0001F30D Translate to Danish"));
        const QString sent = prompt_of(c.server.requests().value(1));
        QVERIFY(sent.endsWith(QString(general[translation].prompt).replace(QStringLiteral("{language}"), "Danish")));
        QVERIFY(!sent.contains(QStringLiteral("{language}")));
    }

    void clear_during_a_request()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"ACTION: replace\nNew ", "body ", "text"}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        Bubble *answer = c.bubbles().value(1);
        QTRY_COMPARE_WITH_TIMEOUT(answer->text(), QStringLiteral("New"), ANSWER_WAIT_MS);
        const int generation = c.card()->librarian_generation();
        named<QPushButton>(c.panel.get(), "AIClearBtn")->click();

        // A fresh card alone; Send stays disabled until the request ends.
        QVERIFY(c.bubbles().isEmpty());
        QCOMPARE(c.panel->findChildren<musedeck::WelcomeCard *>().size(), 1);
        QCOMPARE(c.card()->librarian_generation(), 1);
        QVERIFY(generation >= 1);
        QVERIFY(!c.send_button()->isEnabled());
        c.server.let_go();
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QVERIFY(c.bubbles().isEmpty());
        // The new body still reaches the snippet it was asked about.
        QCOMPARE(c.editor.applied, QStringList{"New body text"});
    }

    void closing_during_a_request()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"ACTION: replace\nClosed ", "but applied"}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QTRY_COMPARE_WITH_TIMEOUT(c.bubbles().value(1)->text(), QStringLiteral("Closed"), ANSWER_WAIT_MS);
        QVERIFY(c.panel->close());
        QVERIFY(!c.panel->isVisible());
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.editor.applied, QStringList{"Closed but applied"});
        c.panel->show();
        QVERIFY(c.bubbles().isEmpty());
    }

    // An answer the user no longer sees, cleared away or behind the Librarian tab, streams on
    // without moving what the user is reading to the end of the conversation.
    void an_unseen_answer_leaves_the_view_alone_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("cleared") << true;
        QTest::newRow("behind the Librarian tab") << false;
    }

    void an_unseen_answer_leaves_the_view_alone()
    {
        QFETCH(bool, clear);
        Conversation c;
        c.panel->resize(c.panel->minimumSize());
        c.answer_every_model(streamed_on_let_go({"Happy ", "to help ", "with ", "that."}));
        c.type_and_send(QStringLiteral("Any tips?"));
        QTRY_COMPARE_WITH_TIMEOUT(c.bubbles().value(1)->text(), QStringLiteral("Happy"), ANSWER_WAIT_MS);
        if (clear)
            named<QPushButton>(c.panel.get(), "AIClearBtn")->click();
        flush_deletions();
        tab_button(c.panel.get(), 3)->click();
        QScrollBar *bar = named<QScrollArea>(c.panel.get(), "AIScroll")->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The scroll to the end that follows a new card or bubble, 60 ms after it, is over.
        QVERIFY(timers_started_before_ran(60ms));
        bar->setValue(0);
        QSignalSpy moved(bar, &QScrollBar::valueChanged);
        for (int piece = 0; piece < 3; ++piece)
            c.server.let_go();
        QVERIFY(c.wait_until_idle());
        // So is the one that follows a finished answer, 80 ms after it.
        QVERIFY(timers_started_before_ran(80ms));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(bar->value(), 0);
    }

    void another_snippet_keeps_its_body()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"ACTION: replace\nBody for ", "the first snippet"}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QTRY_COMPARE_WITH_TIMEOUT(c.bubbles().value(1)->text(), QStringLiteral("Body for"), ANSWER_WAIT_MS);
        c.editor.body = QStringLiteral("The second snippet");
        c.panel->reset_librarian_session();
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QVERIFY(c.editor.applied.isEmpty());
        QCOMPARE(c.editor.body, QStringLiteral("The second snippet"));
        // The answer stays readable in the chat, without the applied badge.
        Bubble *answer = c.bubbles().value(1);
        QCOMPARE(c.bubbles().size(), 2);
        QCOMPARE(answer->text(), QStringLiteral("Body for the first snippet"));
        QVERIFY(!named<QLabel>(answer, "BubbleApplied"));

        // Asked after the change, a new body applies again.
        c.answer_every_model(streamed({"ACTION: replace\nBody for the second"}));
        c.type_and_send(QStringLiteral("Rewrite this one"));
        QVERIFY(c.wait_until_idle());
        QCOMPARE(c.editor.applied, QStringList{"Body for the second"});
    }

    // A new body that comes while the main window asks a question (unsaved changes, a deletion)
    // waits for the answer: saved at it, a body the user never saw would be stored.
    void a_new_body_waits_for_an_open_question_data()
    {
        QTest::addColumn<bool>("moved_on");
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("answered, the snippet stays: the body lands") << false << QStringList{"New body"};
        QTest::newRow("answered by moving to another snippet: it does not land") << true << QStringList{};
    }

    void a_new_body_waits_for_an_open_question()
    {
        QFETCH(bool, moved_on);
        QFETCH(QStringList, applied);
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"ACTION: replace\nNew ", "body"}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QTRY_COMPARE_WITH_TIMEOUT(c.bubbles().value(1)->text(), QStringLiteral("New"), ANSWER_WAIT_MS);
        QDialog question;
        question.setModal(true);
        question.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &question);
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        QVERIFY(c.editor.applied.isEmpty());
        QCOMPARE(c.editor.body, QStringLiteral("Dear customer, thanks for your order."));

        // The asker acts on the answer as the question closes, before the event loop turns.
        question.accept();
        if (moved_on) {
            c.editor.body = QStringLiteral("The second snippet");
            c.panel->reset_librarian_session();
        }
        bool turned = false;
        QTimer::singleShot(0, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
        QCOMPARE(c.editor.applied, applied);
        QCOMPARE(named<QLabel>(c.bubbles().value(1), "BubbleApplied") != nullptr, !moved_on);
        QCOMPARE(c.bubbles().value(1)->text(), QStringLiteral("New body"));
    }

    void destroyed_window_receives_nothing()
    {
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"ACTION: replace\nToo ", "late"}));
        c.type_and_send(QStringLiteral("Rewrite it"));
        QVERIFY(c.server.wait_for_requests(1));
        c.panel.reset();
        c.server.let_go();
        // A second window asks the same after it: once its answer is in, the first one's has ended.
        EditorStandIn witness_editor;
        auto witness = witness_editor.open_panel();
        named<musedeck::ChatInput>(witness.get(), "AIInput")->setPlainText(QStringLiteral("Rewrite it"));
        named<QPushButton>(witness.get(), "AISendBtn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(witness_editor.applied, QStringList{"Too late"}, ANSWER_WAIT_MS);
        QVERIFY(c.editor.applied.isEmpty());
    }

    void librarian_review()
    {
        Conversation c;
        c.answer_every_model(streamed({"\n<editor>Tidy ", "body</editor>\n"}, 300ms));
        tab_button(c.panel.get(), 3)->click();
        musedeck::LibrarianPreview *panel = c.card()->librarian_preview();
        QTest::mouseClick(c.rows()[0], Qt::LeftButton);
        QCOMPARE(panel->state(), QStringLiteral("loading"));
        QVERIFY(!c.send_button()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), QStringLiteral("result"), ANSWER_WAIT_MS);
        QCOMPARE(panel->content(), QStringLiteral("Tidy body"));
        QVERIFY(c.send_button()->isEnabled());
        QVERIFY(c.bubbles().isEmpty()); // never in the chat
        QCOMPARE(prompt_of(c.server.requests().value(0)),
                 prompts::build_context(c.editor.body) + QStringLiteral("\n\n")
                     + prompts::QUICK_ACTIONS.value("librarian").value(0).prompt);
        QCOMPARE(c.input()->placeholderText(), QStringLiteral("Refine this suggestion\u2026 (Ctrl+Enter to send)"));

        // The preview's top is brought just below the top of the chat view.
        fire(named<QTimer>(c.card(), "librarianScrollTimer"));
        auto *scroll = named<QScrollArea>(c.panel.get(), "AIScroll");
        const int top = panel->mapTo(scroll->widget(), QPoint()).y();
        QCOMPARE(scroll->verticalScrollBar()->value(),
                 std::min(std::max(top - 8, 0), scroll->verticalScrollBar()->maximum()));

        // A refinement typed into the input.
        c.answer_every_model(streamed({"<editor>Tidier body</editor>"}));
        c.type_and_send(QStringLiteral("Tidier"));
        QCOMPARE(c.input()->toPlainText(), QStringLiteral("Tidier"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->content(), QStringLiteral("Tidier body"), ANSWER_WAIT_MS);
        QVERIFY(prompt_of(c.server.requests().value(1))
                    .endsWith(prompts::build_librarian_refine_prompt(QStringLiteral("Tidy body"), "Tidier")));

        named<QPushButton>(panel, "LibrarianReplaceBtn")->click();
        QCOMPARE(c.editor.applied, QStringList{"Tidier body"});
        QCOMPARE(panel->state(), QStringLiteral("success"));
        QCOMPARE(c.input()->toPlainText(), QString());
        fire(named<QTimer>(c.card(), "librarianAutoHideTimer"));
        QCOMPARE(panel->state(), QStringLiteral("idle"));
    }

    // A Librarian answer with nothing in its tags is a failure, never an empty suggestion that
    // "Replace body" would put in place of the snippet's text.
    void an_empty_librarian_answer_is_a_failure_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("refining");
        QTest::newRow("blanks") << QStringList{"\n  ", "\n"} << false;
        QTest::newRow("the tags alone") << QStringList{"<editor>", "\n</editor>\n"} << false;
        QTest::newRow("a refinement of blanks") << QStringList{" \n"} << true;
    }

    void an_empty_librarian_answer_is_a_failure()
    {
        QFETCH(QStringList, pieces);
        QFETCH(bool, refining);
        Conversation c;
        tab_button(c.panel.get(), 3)->click();
        musedeck::LibrarianPreview *panel = c.card()->librarian_preview();
        if (refining) {
            c.answer_every_model(streamed({"<editor>Tidy body</editor>"}));
            QTest::mouseClick(c.rows()[0], Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(panel->content(), QStringLiteral("Tidy body"), ANSWER_WAIT_MS);
            QVERIFY(c.wait_until_idle());
        }
        c.answer_every_model(streamed(pieces));
        if (refining)
            c.type_and_send(QStringLiteral("Shorter"));
        else
            QTest::mouseClick(c.rows()[0], Qt::LeftButton);
        QVERIFY(c.server.wait_for_requests(refining ? 2 : 1));
        QVERIFY(c.wait_until_idle());
        auto *replace = named<QPushButton>(panel, "LibrarianReplaceBtn");
        auto *banner = named<QLabel>(panel, "LibrarianStatusBanner");
        if (refining) {
            // The suggestion on screen stays, and stays the one Replace takes.
            QCOMPARE(panel->state(), QStringLiteral("result"));
            QCOMPARE(panel->content(), QStringLiteral("Tidy body"));
            QCOMPARE(banner->text(), QStringLiteral("\u274C  Empty response from model"));
            QVERIFY(replace->isEnabled());
        } else {
            QCOMPARE(panel->state(), QStringLiteral("error"));
            QCOMPARE(named<QTextEdit>(panel, "LibrarianPreviewBody")->toPlainText(),
                     QStringLiteral("\u274C  Empty response from model"));
            QVERIFY(!replace->isEnabled());
        }
        QVERIFY(c.rows().value(0)->isEnabled());
        replace->click();
        QCOMPARE(c.editor.applied, refining ? QStringList{"Tidy body"} : QStringList());
    }

    // The system instruction asks for the line naming the action before every new body, and a
    // request typed on the Librarian tab goes out as typed: the line showed as the suggestion's
    // first line, and "Replace body" put it into the snippet. A body that only mentions the words
    // further down, or whose own first line names another action, keeps them.
    void a_librarian_suggestion_never_holds_the_action_line_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("suggestion");
        QTest::newRow("typed, the line first")
            << true << QStringList{"ACTION: replace\n", "Dear Anna,\nWelcome."} << "Dear Anna,\nWelcome.";
        QTest::newRow("typed, in a code fence")
            << true << QStringList{"ACTION: replace\n```\nDear Anna\n```"} << "Dear Anna";
        QTest::newRow("a row, inside the tags")
            << false << QStringList{"<editor>action: Replace\nDear Anna</editor>"} << "Dear Anna";
        QTest::newRow("a body that mentions it") << true << QStringList{"Dear Anna,\nACTION: replace the filter."}
                                                 << "Dear Anna,\nACTION: replace the filter.";
        QTest::newRow("a body whose first line names another action")
            << true << QStringList{"Action: required\n```\nApprove by Friday.\n```"}
            << "Action: required\n```\nApprove by Friday.\n```";
    }

    void a_librarian_suggestion_never_holds_the_action_line()
    {
        QFETCH(bool, typed);
        QFETCH(QStringList, pieces);
        QFETCH(QString, suggestion);
        Conversation c;
        c.answer_every_model(streamed(pieces));
        tab_button(c.panel.get(), 3)->click();
        musedeck::LibrarianPreview *panel = c.card()->librarian_preview();
        if (typed)
            c.type_and_send(QStringLiteral("Make it warmer"));
        else
            QTest::mouseClick(c.rows()[0], Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel->state(), QStringLiteral("result"), ANSWER_WAIT_MS);
        QCOMPARE(panel->content(), suggestion);
        QCOMPARE(named<QTextEdit>(panel, "LibrarianPreviewBody")->toPlainText(), suggestion);
        named<QPushButton>(panel, "LibrarianReplaceBtn")->click();
        QCOMPARE(c.editor.applied, QStringList{suggestion});
    }

    void stale_librarian_answers_are_dropped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("another snippet") << "reset";
        QTest::newRow("Clear") << "clear";
    }

    void stale_librarian_answers_are_dropped()
    {
        QFETCH(QString, how);
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"<editor>Late", " answer</editor>"}));
        tab_button(c.panel.get(), 3)->click();
        QTest::mouseClick(c.rows()[0], Qt::LeftButton);
        QVERIFY(c.server.wait_for_requests(1));
        musedeck::LibrarianPreview *panel = c.card()->librarian_preview();
        if (how == "cancel")
            named<QPushButton>(panel, "LibrarianCancelBtn")->click();
        else if (how == "reset")
            c.panel->reset_librarian_session();
        else
            named<QPushButton>(c.panel.get(), "AIClearBtn")->click();
        QVERIFY(!c.send_button()->isEnabled());
        c.server.let_go();
        QVERIFY(c.wait_until_idle());
        if (how == "clear") {
            QCOMPARE(c.card()->active_tab(), QStringLiteral("general"));
        } else {
            QCOMPARE(panel->state(), QStringLiteral("idle"));
            QVERIFY(c.rows().value(0)->isEnabled());
        }
        QVERIFY(c.editor.applied.isEmpty());
    }

    // A focused row gives up the focus when the rows are disabled; Return pressed next, at once
    // or once the answer is there, neither drops the review nor the text typed into the input.
    void return_again_after_a_row_keeps_the_review_data()
    {
        QTest::addColumn<bool>("by_key");
        QTest::addColumn<bool>("answered");
        QTest::newRow("Return twice") << true << false;
        QTest::newRow("Return, the answer, Return") << true << true;
        QTest::newRow("a click, then Return") << false << false;
        QTest::newRow("a click, the answer, Return") << false << true;
    }

    void return_again_after_a_row_keeps_the_review()
    {
        QFETCH(bool, by_key);
        QFETCH(bool, answered);
        Conversation c;
        c.answer_every_model(streamed_on_let_go({"<editor>Tidy", " body</editor>"}));
        tab_button(c.panel.get(), 3)->click();
        musedeck::LibrarianPreview *panel = c.card()->librarian_preview();
        c.input()->setPlainText(QStringLiteral("Keep it short"));
        c.panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.panel.get()));
        musedeck::ActionRow *row = c.rows().value(0);
        if (by_key) {
            row->setFocus(Qt::TabFocusReason);
            QTest::keyClick(row, Qt::Key_Return);
        } else {
            QTest::mouseClick(row, Qt::LeftButton);
        }
        QVERIFY(c.server.wait_for_requests(1));
        QCOMPARE(panel->state(), QStringLiteral("loading"));
        if (answered) {
            c.server.let_go();
            QVERIFY(c.wait_until_idle());
        }

        QWidget *focused = c.panel->focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(c.input()->toPlainText(), QStringLiteral("Keep it short"));
        if (!answered) {
            QCOMPARE(panel->state(), QStringLiteral("loading"));
            c.server.let_go();
            QVERIFY(c.wait_until_idle());
        }
        QCOMPARE(panel->state(), QStringLiteral("result"));
        QCOMPARE(panel->content(), QStringLiteral("Tidy body"));
        QCOMPARE(c.server.requests().size(), 1);
    }
};

QTEST_MAIN(TestConversation)
#include "tst_conversation_threads.moc"
