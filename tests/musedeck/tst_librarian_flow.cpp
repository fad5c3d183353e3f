// The Librarian review flow of the welcome card against a stand-in window that records what is
// sent and answers when the test says so: first requests and refinements, refused sends, stale
// answers, Cancel, "Replace body" and the two timers, driven directly.
#include "card/action_row.h"
#include "card_actions.h"
#include "panel_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>

using musedeck::ActionRow;
using musedeck::Labels;
using musedeck::LibrarianPreview;
using musedeck::WelcomeCard;

namespace {

// Expected in place of a result when send_prompt refuses a request by returning false; the
// failures test prefixes it with "❌  " just as it does for a failure the window reports.
const QString UNAVAILABLE = QStringLiteral("The AI assistant isn't available right now.");
// Shown as an info body when the editor text is empty or only whitespace; in that case no prompt
// reaches the window.
const QString EMPTY_BODY = QStringLiteral("Add some text to the snippet before using Librarian.");
// After a result the card sets this placeholder on the window's input; Cancel, "Replace body" and
// a reset with a reason set INPUT_PLACEHOLDER back.
const QString REFINE_PLACEHOLDER = QStringLiteral("Refine this suggestion\u2026 (Ctrl+Enter to send)");
const QString INPUT_PLACEHOLDER = QStringLiteral("Ask me anything\u2026 (Ctrl+Enter to send)");

// The window's side of the card: one request at a time, answered by the test.
struct StandInWindow {
    // Non-empty by default so that a row click sends a prompt; tests clear it or blank it to reach
    // the empty-body path.
    QString body = QStringLiteral("Hello team, the meeting moves to Friday.");
    // When false, send_prompt returns false before storing any callback, which the card has to
    // show as a refused send.
    bool accepts = true;
    // Each accepted prompt in order of sending; tests read sent.last() for the latest one.
    QStringList sent;
    // Only the latest accepted request's callbacks are kept, because each send overwrites them, so
    // a test that needs an earlier request's answer copies it before the next send.
    musedeck::TextCallback done;
    musedeck::TextCallback failed;
    // Filled only through apply_to_editor; the flow tests expect it to stay empty until "Replace
    // body" is clicked.
    QStringList applied;
    // A count rather than a flag, so tests can check that Cancel or Replace clears the input
    // exactly once.
    int inputs_cleared = 0;
    QString placeholder;
    // Widgets in the order the card asked to scroll to them; it stays empty until the scroll timer
    // is fired.
    QList<QWidget *> scrolled_to;

    // Every callback captures this, so they are valid only while this window object lives; Flow
    // declares the window before the card so that the card is destroyed first.
    musedeck::CardCallbacks callbacks()
    {
        musedeck::CardCallbacks c;
        c.get_editor_text = [this] { return body; };
        c.apply_to_editor = [this](const QString &text) { applied << text; };
        // The continuations are stored rather than called, so each test decides whether and when
        // an answer or a failure arrives, including after the card has moved on.
        c.send_prompt = [this](const QString &prompt, musedeck::TextCallback on_done, musedeck::TextCallback on_error) {
            if (!accepts)
                return false;
            sent << prompt;
            done = std::move(on_done);
            failed = std::move(on_error);
            return true;
        };
        c.clear_input = [this] { ++inputs_cleared; };
        c.set_placeholder = [this](const QString &text) { placeholder = text; };
        c.scroll_to_widget = [this](QWidget *widget) { scrolled_to << widget; };
        return c;
    }
};

// One card wired to one window; the window member comes first so it exists before callbacks() is
// taken and outlives the card when the Flow is destroyed.
struct Flow {
    StandInWindow window;
    std::unique_ptr<WelcomeCard> card;

    // Tab button 3 is clicked so every test starts on the Librarian tab; the tab-switch cases
    // depend on leaving and re-entering it.
    Flow() : card(std::make_unique<WelcomeCard>(Labels(), window.callbacks(), card_actions()))
    {
        tab_button(card.get(), 3)->click();
    }

    LibrarianPreview *panel() const { return card->librarian_preview(); }
    // The tests judge most states by this plain text rather than by how the widget looks.
    QString body_shown() const { return named<QTextEdit>(panel(), "LibrarianPreviewBody")->toPlainText(); }
    // A hidden banner counts as empty even if its label still holds text from an earlier state.
    QString banner() const
    {
        auto *label = named<QLabel>(panel(), "LibrarianStatusBanner");
        return label->isHidden() ? QString() : label->text();
    }
    bool replace_enabled() const { return named<QPushButton>(panel(), "LibrarianReplaceBtn")->isEnabled(); }
    QList<ActionRow *> rows() const
    {
        // Deletions are flushed before the search so that rows the card has replaced are not
        // counted alongside the current ones.
        flush_deletions();
        return card->findChildren<ActionRow *>();
    }
    bool rows_enabled() const
    {
        const QList<ActionRow *> all = rows();
        // An empty row list also counts as enabled, because all_of over an empty range is true.
        return std::all_of(all.cbegin(), all.cend(), [](ActionRow *row) { return row->isEnabled(); });
    }
    // Indexes rows() without a bounds check; in these tests row 0 sends "Do: Tidy" and row 1 "Do:
    // Condense".
    void click_row(int index) const { QTest::mouseClick(rows()[index], Qt::LeftButton); }
    // Both timers are looked up by object name and fired by hand, so the tests never wait their 60
    // ms and 2500 ms intervals.
    QTimer *scroll_timer() const { return named<QTimer>(card.get(), "librarianScrollTimer"); }
    QTimer *auto_hide_timer() const { return named<QTimer>(card.get(), "librarianAutoHideTimer"); }

    // A first request answered with a suggestion.
    void suggest(const QString &suggestion)
    {
        // Leaves the preview in the result state with the suggestion shown and the scroll timer
        // started.
        click_row(0);
        window.done(suggestion);
    }
};

using FlowStep = std::function<void(Flow &)>;

} // namespace

// Registers the type so QTest data columns can carry lambdas that drive a Flow into a given
// situation.
Q_DECLARE_METATYPE(FlowStep)

class TestLibrarianFlow : public QObject {
    Q_OBJECT

private slots:
    void empty_body_sends_nothing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("empty") << "";
        // Whitespace of any kind counts as an empty body, not only a zero-length string.
        QTest::newRow("blanks and line breaks") << " \n\t \r\n ";
    }

    void empty_body_sends_nothing()
    {
        QFETCH(QString, body);
        Flow f;
        f.window.body = body;
        f.click_row(0);
        QCOMPARE(f.panel()->state(), QStringLiteral("info"));
        QCOMPARE(f.body_shown(), EMPTY_BODY);
        QVERIFY(f.rows_enabled());
        // The free-text path also refuses an empty body, and it returns false because nothing was
        // sent.
        QVERIFY(!f.card->handle_librarian_free_text(QStringLiteral("Make it formal")));
        QCOMPARE(f.body_shown(), EMPTY_BODY);
        QVERIFY(f.window.sent.isEmpty());
    }

    void first_request_and_its_answer()
    {
        Flow f;
        f.click_row(1);
        QCOMPARE(f.window.sent, QStringList{"Do: Condense"});
        QCOMPARE(f.panel()->state(), QStringLiteral("loading"));
        QCOMPARE(f.body_shown(), QStringLiteral("Librarian is reviewing your prompt\u2026"));
        // While a request runs, both rows are disabled so a second request cannot start from them.
        QVERIFY(!f.rows().value(0)->isEnabled());
        QVERIFY(!f.rows().value(1)->isEnabled());
        // No scrolling is scheduled while loading; the timer starts only when an answer arrives.
        QVERIFY(!f.scroll_timer()->isActive());

        f.window.done(QStringLiteral("Hello team, the meeting is on Friday."));
        QCOMPARE(f.panel()->state(), QStringLiteral("result"));
        QCOMPARE(f.body_shown(), QStringLiteral("Hello team, the meeting is on Friday."));
        QVERIFY(f.rows_enabled());
        QVERIFY(f.replace_enabled());
        QCOMPARE(f.window.placeholder, REFINE_PLACEHOLDER);
        // Scrolling waits 60 ms on the timer, and scroll_to_widget is called only when the timer
        // fires.
        QCOMPARE(f.scroll_timer()->interval(), 60);
        QVERIFY(f.window.scrolled_to.isEmpty());
        fire(f.scroll_timer());
        QCOMPARE(f.window.scrolled_to, (QList<QWidget *>{f.panel()}));
        QVERIFY(f.window.applied.isEmpty()); // nothing changes before "Replace body"
    }

    // Whether typed text is a refinement depends only on a suggestion being on screen: the third
    // row refines even though the body is blank.
    void typed_text_data()
    {
        QTest::addColumn<bool>("suggestion_on_screen");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("refines");
        QTest::newRow("no suggestion: first request") << false << "Some body" << false;
        QTest::newRow("suggestion: refinement") << true << "Some body" << true;
        QTest::newRow("suggestion, empty body: still a refinement") << true << "  " << true;
    }

    void typed_text()
    {
        QFETCH(bool, suggestion_on_screen);
        QFETCH(QString, body);
        QFETCH(bool, refines);
        Flow f;
        if (suggestion_on_screen)
            f.suggest(QStringLiteral("Suggested body"));
        f.window.body = body;
        QVERIFY(f.card->handle_librarian_free_text(QStringLiteral("More formal")));
        // A refinement wraps the shown suggestion and the instruction with
        // build_librarian_refine_prompt, while a first request sends the typed text as it is.
        const QString expected = refines
            ? prompts::build_librarian_refine_prompt(QStringLiteral("Suggested body"), QStringLiteral("More formal"))
            : QStringLiteral("More formal");
        QCOMPARE(f.window.sent.last(), expected);
        if (refines) {
            // A refinement keeps the old suggestion visible under a banner and disables Replace
            // until its answer comes back.
            QCOMPARE(f.body_shown(), QStringLiteral("Suggested body"));
            QCOMPARE(f.banner(), QStringLiteral("AI Librarian is refining your suggestion\u2026"));
            QVERIFY(!f.replace_enabled());
        } else {
            QCOMPARE(f.panel()->state(), QStringLiteral("loading"));
        }
        QCOMPARE(f.window.inputs_cleared, 0); // a failed refinement can be sent again
    }

    // A row click replaces the suggestion with a fresh first request instead of refining it.
    void row_click_with_a_suggestion_starts_afresh()
    {
        Flow f;
        f.suggest(QStringLiteral("Suggested body"));
        f.click_row(0);
        QCOMPARE(f.window.sent.last(), QStringLiteral("Do: Tidy"));
        QCOMPARE(f.panel()->state(), QStringLiteral("loading"));
        QVERIFY(!f.panel()->has_suggestion());
        f.window.body.clear();
        // The answer "x" leaves a suggestion on screen, but the next row click still reads the
        // now-empty editor text and shows EMPTY_BODY without sending.
        f.window.done(QStringLiteral("x"));
        f.click_row(0);
        QCOMPARE(f.body_shown(), EMPTY_BODY);
    }

    void failures_data()
    {
        // A refused request means send_prompt returned false; a failed one means the window calls
        // the stored error callback.
        QTest::addColumn<bool>("refinement");
        QTest::addColumn<bool>("refused");
        QTest::newRow("first request refused") << false << true;
        QTest::newRow("first request failed") << false << false;
        QTest::newRow("refinement refused") << true << true;
        QTest::newRow("refinement failed") << true << false;
    }

    void failures()
    {
        QFETCH(bool, refinement);
        QFETCH(bool, refused);
        Flow f;
        if (refinement)
            f.suggest(QStringLiteral("Suggested body"));
        f.window.accepts = !refused;
        f.card->handle_librarian_free_text(QStringLiteral("Shorter"));
        const QString message = refused ? UNAVAILABLE : QStringLiteral("503: overloaded");
        if (!refused)
            f.window.failed(message);
        QVERIFY(f.rows_enabled());
        // A refinement keeps its suggestion and puts the error in the banner with Replace usable
        // again; a first request has no suggestion to keep, so the whole body becomes the error.
        if (refinement) {
            QCOMPARE(f.body_shown(), QStringLiteral("Suggested body"));
            QCOMPARE(f.banner(), QStringLiteral("\u274C  ") + message);
            QVERIFY(f.replace_enabled());
        } else {
            QCOMPARE(f.panel()->state(), QStringLiteral("error"));
            QCOMPARE(f.body_shown(), QStringLiteral("\u274C  ") + message);
        }
        // Both kinds of failure schedule the same scroll to the panel as a result does.
        fire(f.scroll_timer());
        QCOMPARE(f.window.scrolled_to, (QList<QWidget *>{f.panel()}));
    }

    // An answer after the request was left behind changes nothing but the rows, whatever left it
    // behind.
    void stale_answers_are_dropped_data()
    {
        QTest::addColumn<FlowStep>("leave_behind");
        QTest::addColumn<QString>("state_after");
        QTest::newRow("Cancel") << FlowStep([](Flow &f) {
            named<QPushButton>(f.panel(), "LibrarianCancelBtn")->click();
        }) << "idle";
        QTest::newRow("reset") << FlowStep([](Flow &f) { f.card->reset_librarian(); }) << "idle";
        // Raising the generation alone leaves the preview showing "loading", yet the late answer
        // below is still ignored, so the generation rather than the shown state decides whether an
        // answer is stale.
        QTest::newRow("the window's Clear")
            << FlowStep([](Flow &f) { f.card->raise_librarian_generation(); }) << "loading";
        // Leaving the Librarian tab and coming back resets the preview to idle.
        QTest::newRow("tab switch") << FlowStep([](Flow &f) {
            tab_button(f.card.get(), 0)->click();
            tab_button(f.card.get(), 3)->click();
        }) << "idle";
    }

    void stale_answers_are_dropped()
    {
        QFETCH(FlowStep, leave_behind);
        QFETCH(QString, state_after);
        // Each way of leaving a request behind is checked with a late success and a late failure,
        // each on a fresh Flow.
        for (const bool succeeds : {true, false}) {
            Flow f;
            f.click_row(0);
            leave_behind(f);
            QCOMPARE(f.panel()->state(), state_after);
            if (succeeds)
                f.window.done(QStringLiteral("late answer"));
            else
                f.window.failed(QStringLiteral("late failure"));
            QCOMPARE(f.panel()->state(), state_after);
            // A dropped answer must not schedule a scroll to a panel that no longer shows it.
            QVERIFY(!f.scroll_timer()->isActive());
            QVERIFY(f.rows_enabled()); // the request it disabled them for has ended
        }
    }

    // Cancel, unlike a reset, also clears the input and puts back the ordinary placeholder.
    void cancel_clears_the_input_and_enables_the_rows()
    {
        Flow f;
        f.click_row(0);
        named<QPushButton>(f.panel(), "LibrarianCancelBtn")->click();
        QCOMPARE(f.panel()->state(), QStringLiteral("idle"));
        QCOMPARE(f.window.inputs_cleared, 1);
        QVERIFY(f.rows_enabled());
        QCOMPARE(f.window.placeholder, INPUT_PLACEHOLDER);
    }

    void reset_keeps_the_input_and_the_rows()
    {
        Flow f;
        f.click_row(0);
        f.card->reset_librarian();
        QCOMPARE(f.panel()->state(), QStringLiteral("idle"));
        QCOMPARE(f.window.inputs_cleared, 0);
        // After a reset the row stays disabled until the dropped request's answer arrives, which
        // then re-enables it (see stale_answers_are_dropped).
        QVERIFY(!f.rows().value(0)->isEnabled());
    }

    // A reset that gives its reason (the snippet changed outside the program) shows it in place of
    // the suggestion it drops, on screen or on its way, and an answer arriving later changes
    // nothing; where no suggestion is dropped, the preview is idle as after any reset.
    void a_reset_with_a_reason_shows_it_for_the_suggestion_dropped_data()
    {
        QTest::addColumn<FlowStep>("before");
        QTest::addColumn<QString>("state_after");
        // The "info" rows are exactly those in which a suggestion, shown or pending, is dropped;
        // the others end idle.
        QTest::newRow("idle") << FlowStep([](Flow &) {}) << "idle";
        QTest::newRow("a request on its way") << FlowStep([](Flow &f) { f.click_row(0); }) << "info";
        QTest::newRow("a suggestion") << FlowStep([](Flow &f) { f.suggest(QStringLiteral("Better")); }) << "info";
        QTest::newRow("a refinement on its way") << FlowStep([](Flow &f) {
            f.suggest(QStringLiteral("Better"));
            f.card->handle_librarian_free_text(QStringLiteral("Shorter"));
        }) << "info";
        // After "Replace body" the preview shows success rather than a suggestion, so there is
        // nothing to drop.
        QTest::newRow("a suggestion applied") << FlowStep([](Flow &f) {
            f.suggest(QStringLiteral("Better"));
            named<QPushButton>(f.panel(), "LibrarianReplaceBtn")->click();
        }) << "idle";
        QTest::newRow("a failure") << FlowStep([](Flow &f) {
            f.click_row(0);
            f.window.failed(QStringLiteral("Service down"));
        }) << "idle";
        QTest::newRow("an empty body") << FlowStep([](Flow &f) {
            f.window.body.clear();
            f.click_row(0);
        }) << "idle";
    }

    void a_reset_with_a_reason_shows_it_for_the_suggestion_dropped()
    {
        QFETCH(FlowStep, before);
        QFETCH(QString, state_after);
        const QString why = QStringLiteral("The snippet changed outside.");
        Flow f;
        before(f);
        f.card->reset_librarian(why);
        QCOMPARE(f.panel()->state(), state_after);
        // The body shows the reason exactly in the rows expected to end in "info".
        QCOMPARE(f.body_shown() == why, state_after == QStringLiteral("info"));
        QVERIFY(!f.replace_enabled());
        QCOMPARE(f.window.placeholder, INPUT_PLACEHOLDER);
        // done is empty when no request was ever accepted (the idle and empty-body rows), so it is
        // called only when set.
        if (f.window.done)
            f.window.done(QStringLiteral("late answer"));
        QCOMPARE(f.panel()->state(), state_after);
    }

    void a_refused_send_shows_until_the_running_answer_arrives()
    {
        Flow f;
        f.click_row(0);
        // A copy of the running request's callback is kept; the refused send below returns before
        // it could overwrite done anyway.
        const musedeck::TextCallback running = f.window.done;
        f.window.accepts = false;
        f.card->handle_librarian_free_text(QStringLiteral("Shorter"));
        QCOMPARE(f.body_shown(), QStringLiteral("\u274C  ") + UNAVAILABLE);
        QVERIFY(f.rows_enabled());
        // The refusal does not make the earlier request stale: its answer still replaces the
        // error.
        running(QStringLiteral("The running request's answer"));
        QCOMPARE(f.body_shown(), QStringLiteral("The running request's answer"));
    }

    void replace_and_the_auto_hide()
    {
        Flow f;
        f.suggest(QStringLiteral("Suggested body"));
        // Zeroed so that the count below reflects only the Replace click.
        f.window.inputs_cleared = 0;
        named<QPushButton>(f.panel(), "LibrarianReplaceBtn")->click();
        QCOMPARE(f.window.applied, QStringList{"Suggested body"});
        QCOMPARE(f.panel()->state(), QStringLiteral("success"));
        QCOMPARE(f.body_shown(), QStringLiteral("Prompt applied to snippet body."));
        QCOMPARE(f.window.inputs_cleared, 1);
        QCOMPARE(f.window.placeholder, INPUT_PLACEHOLDER);
        // Success hides itself after 2500 ms; firing the timer returns the preview to idle.
        QCOMPARE(f.auto_hide_timer()->interval(), 2500);
        fire(f.auto_hide_timer());
        QCOMPARE(f.panel()->state(), QStringLiteral("idle"));
    }

    void auto_hide_does_nothing_once_moved_on_data()
    {
        QTest::addColumn<FlowStep>("move_on");
        QTest::addColumn<QString>("state_after");
        // After Cancel, a new free-text request fails, so the preview shows an error that a late
        // auto-hide must not turn into idle.
        QTest::newRow("Cancel") << FlowStep([](Flow &f) {
            named<QPushButton>(f.panel(), "LibrarianCancelBtn")->click();
            f.card->handle_librarian_free_text(QStringLiteral("x"));
            f.window.failed(QStringLiteral("gone"));
        }) << "error";
        // A new request is loading when the auto-hide timer fires, and it has to stay that way.
        QTest::newRow("new request") << FlowStep([](Flow &f) { f.click_row(1); }) << "loading";
    }

    void auto_hide_does_nothing_once_moved_on()
    {
        QFETCH(FlowStep, move_on);
        QFETCH(QString, state_after);
        Flow f;
        f.suggest(QStringLiteral("Suggested body"));
        named<QPushButton>(f.panel(), "LibrarianReplaceBtn")->click();
        move_on(f);
        fire(f.auto_hide_timer());
        QCOMPARE(f.panel()->state(), state_after);
    }

    void tab_switch_cancels_the_pending_scroll()
    {
        Flow f;
        f.suggest(QStringLiteral("Suggested body"));
        QVERIFY(f.scroll_timer()->isActive());
        // Clicking the Librarian tab, even when it is already the current tab, stops the pending
        // scroll.
        tab_button(f.card.get(), 3)->click();
        fire(f.scroll_timer());
        QVERIFY(f.window.scrolled_to.isEmpty());
    }

    void refinement_over_the_limit()
    {
        Flow f;
        f.suggest(QStringLiteral("Suggested body"));
        f.card->handle_librarian_free_text(QStringLiteral("Longer"));
        // One character over the limit: the banner goes away, the limit warning shows, and Replace
        // stays disabled.
        f.window.done(QString(prompts::LIBRARIAN_MAX_CHARS + 1, u'x'));
        QCOMPARE(f.banner(), QString());
        QVERIFY(!named<QLabel>(f.panel(), "LibrarianLimitWarning")->isHidden());
        QVERIFY(!f.replace_enabled());
    }

    // The window may still hold the callbacks of a card it has closed: calling them touches no
    // freed widget (the sanitizers watch), reaches none of the window's callbacks, emits nothing
    // and leaves no widget behind.
    void answers_for_a_card_that_is_gone_do_nothing()
    {
        Flow f;
        f.click_row(0);
        // The spies are attached before the card is destroyed, so any emission during destruction
        // or from the late callbacks is counted.
        QSignalSpy actions(f.card.get(), &WelcomeCard::action_triggered);
        QSignalSpy tabs(f.card.get(), &WelcomeCard::tab_changed);
        const musedeck::TextCallback done = f.window.done;
        const musedeck::TextCallback failed = f.window.failed;
        const QString placeholder = f.window.placeholder;
        // The card is gone but the window still holds its callbacks, as a window can after closing
        // a card.
        f.card.reset();
        done(QStringLiteral("late"));
        failed(QStringLiteral("late"));
        flush_deletions();
        QVERIFY(f.window.applied.isEmpty());
        QVERIFY(f.window.scrolled_to.isEmpty());
        // Only the first request was ever sent; the late callbacks must not trigger another.
        QCOMPARE(f.window.sent, QStringList{"Do: Tidy"});
        QCOMPARE(f.window.inputs_cleared, 0);
        QCOMPARE(f.window.placeholder, placeholder);
        QCOMPARE(actions.count(), 0);
        QCOMPARE(tabs.count(), 0);
        // No widget may survive as a top-level window once its parent card is gone.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

QTEST_MAIN(TestLibrarianFlow)
#include "tst_librarian_flow.moc"
