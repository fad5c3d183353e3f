// The Librarian preview on its own: what each state shows, the counter against the limit in code
// points, the refinement banner over a result, the body's height and the wheel kept inside it.
#include "panel_fixture.h"

#include <prompts/prompts.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

using musedeck::LibrarianPreview;

namespace {

// Used to show that the counter counts code points: 1234 of these make 2468 UTF-16 units but the
// counter reads "1,234".
const QString ASTRAL = QStringLiteral("\U0001F4DA"); // two UTF-16 units, one character

// What the panel shows besides its fixed title and buttons.
struct Shown {
    QString body;
    // "none" stands in for an empty optional, because state() returns std::optional.
    QString state;
    QString counter;
    // Whether the limit warning label is visible.
    bool warning;
    // Whether the refinement status banner is visible, whatever its text.
    bool banner;
    // Whether the "Replace body" button is enabled.
    bool replace;
};

// Gathers the six things the state tests compare in one value, so one QCOMPARE covers a whole
// state.
Shown shown(LibrarianPreview &panel)
{
    return {named<QTextEdit>(&panel, "LibrarianPreviewBody")->toPlainText(),
            panel.state().value_or(QStringLiteral("none")),
            named<QLabel>(&panel, "LibrarianCharCount")->text(),
            !named<QLabel>(&panel, "LibrarianLimitWarning")->isHidden(),
            !named<QLabel>(&panel, "LibrarianStatusBanner")->isHidden(),
            named<QPushButton>(&panel, "LibrarianReplaceBtn")->isEnabled()};
}

// Needed by QCOMPARE; every field counts, so a stray banner or an enabled button fails the row.
bool operator==(const Shown &a, const Shown &b)
{
    return a.body == b.body && a.state == b.state && a.counter == b.counter && a.warning == b.warning
        && a.banner == b.banner && a.replace == b.replace;
}

using ShowState = std::function<void(LibrarianPreview &)>;

// The text's characters as the user sees them: an emoji sequence, or a letter with its marks, is one.
QStringList characters(const QString &text)
{
    // For empty text toNextBoundary returns -1 at once and the list stays empty.
    QStringList found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype from = 0;
    // Each step slices from the previous boundary to the next one, so "e" followed by two
    // combining marks comes out as one entry three units long.
    for (qsizetype to = finder.toNextBoundary(); to != -1; to = finder.toNextBoundary()) {
        found.append(text.sliced(from, to - from));
        from = to;
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(ShowState)
Q_DECLARE_METATYPE(Shown)

namespace QTest {
// Gives readable failure output; the body is cut to 60 characters, and qstrdup is used because
// QTest frees the string itself.
template <>
char *toString(const Shown &s)
{
    return qstrdup(qPrintable(QStringLiteral("{%1 | %2 | %3 | warning %4 | banner %5 | replace %6}")
                                  .arg(s.body.left(60), s.state, s.counter)
                                  .arg(s.warning)
                                  .arg(s.banner)
                                  .arg(s.replace)));
}
} // namespace QTest

class TestLibrarianPreview : public QObject {
    Q_OBJECT

private slots:
    void untouched_panel_has_no_state()
    {
        LibrarianPreview panel{musedeck::Labels()};
        // Before any show_* call the panel reports no state at all, not "idle".
        QCOMPARE(panel.state(), std::nullopt);
        QVERIFY(!panel.has_suggestion());
        QVERIFY(!named<QPushButton>(&panel, "LibrarianReplaceBtn")->isEnabled());
    }

    void states_data()
    {
        QTest::addColumn<ShowState>("show");
        QTest::addColumn<Shown>("expected");
        QTest::addColumn<bool>("suggestion");

        const QString idle =
            QStringLiteral("Choose an action above, or enter your own instruction below, to generate a "
                           "Librarian suggestion. Your snippet will not change until you select "
                           "\u201cReplace body\u201d.");
        const QString loading = QStringLiteral("Librarian is reviewing your prompt\u2026");
        using Show = ShowState;
        QTest::newRow("idle") << Show([](LibrarianPreview &p) { p.show_idle(); })
                              << Shown{idle, "idle", "", false, false, false} << false;
        QTest::newRow("loading") << Show([](LibrarianPreview &p) { p.show_loading(); })
                                 << Shown{loading, "loading", "", false, false, false} << false;
        // An empty message falls back to the default loading text, the same as passing no message.
        QTest::newRow("loading with an empty message") << Show([](LibrarianPreview &p) { p.show_loading(""); })
                                                       << Shown{loading, "loading", "", false, false, false} << false;
        QTest::newRow("loading with a message") << Show([](LibrarianPreview &p) { p.show_loading("Reading"); })
                                                << Shown{"Reading", "loading", "", false, false, false} << false;
        QTest::newRow("info") << Show([](LibrarianPreview &p) { p.show_info("Add text"); })
                              << Shown{"Add text", "info", "", false, false, false} << false;
        QTest::newRow("error") << Show([](LibrarianPreview &p) { p.show_error("500: down"); })
                               << Shown{"\u274C  500: down", "error", "", false, false, false} << false;
        // "Tidy body" has 9 characters; the limit is shown with a group separator as "5,000".
        QTest::newRow("result") << Show([](LibrarianPreview &p) { p.show_result("Tidy body"); })
                                << Shown{"Tidy body", "result", "9 / 5,000", false, false, true} << true;
        // An empty result still enters the result state with Replace enabled, but it does not
        // count as a suggestion.
        QTest::newRow("empty result") << Show([](LibrarianPreview &p) { p.show_result(""); })
                                      << Shown{"", "result", "0 / 5,000", false, false, true} << false;
        // 1234 astral characters take 2468 UTF-16 units, yet the counter shows 1,234.
        QTest::newRow("result counted in code points")
            << Show([](LibrarianPreview &p) { p.show_result(ASTRAL.repeated(1234)); })
            << Shown{ASTRAL.repeated(1234), "result", "1,234 / 5,000", false, false, true} << true;
        // Exactly 5000 code points (10000 UTF-16 units) is still within the limit: no warning, and
        // Replace stays enabled.
        QTest::newRow("result at the limit")
            << Show([](LibrarianPreview &p) { p.show_result(ASTRAL.repeated(prompts::LIBRARIAN_MAX_CHARS)); })
            << Shown{ASTRAL.repeated(prompts::LIBRARIAN_MAX_CHARS), "result", "5,000 / 5,000", false, false, true}
            << true;
        // 5001 characters shows the warning and disables Replace, although the text still counts
        // as a suggestion.
        QTest::newRow("result over the limit")
            << Show([](LibrarianPreview &p) { p.show_result(QString(5001, u'x')); })
            << Shown{QString(5001, u'x'), "result", "5,001 / 5,000", true, false, false} << true;
        // Success drops the counter and the warning left by an over-limit result.
        QTest::newRow("success after a result") << Show([](LibrarianPreview &p) {
            p.show_result(QString(5001, u'x'));
            p.show_success();
        }) << Shown{"Prompt applied to snippet body.", "success", "", false, false, false}
                                                << false;
        // Refining keeps the result state, the body and the counter, adds the banner and disables
        // Replace while the refinement runs.
        QTest::newRow("refining a result") << Show([](LibrarianPreview &p) {
            p.show_result("Tidy body");
            p.show_refining("Refining");
        }) << Shown{"Tidy body", "result", "9 / 5,000", false, true, false}
                                           << true;
        // A failed refinement re-enables Replace when the kept result is within the limit; in the
        // next row it stays disabled over the limit.
        QTest::newRow("refinement failed within the limit") << Show([](LibrarianPreview &p) {
            p.show_result("Tidy body");
            p.show_refining("Refining");
            p.show_refine_error("busy");
        }) << Shown{"Tidy body", "result", "9 / 5,000", false, true, true}
                                                            << true;
        QTest::newRow("refinement failed over the limit") << Show([](LibrarianPreview &p) {
            p.show_result(QString(5001, u'x'));
            p.show_refining("Refining");
            p.show_refine_error("busy");
        }) << Shown{QString(5001, u'x'), "result", "5,001 / 5,000", true, true, false}
                                                          << true;
        // show_refine_error also works without show_refining, and any later state hides the
        // banner.
        QTest::newRow("a new state drops the banner") << Show([](LibrarianPreview &p) {
            p.show_result("Tidy body");
            p.show_refine_error("busy");
            p.show_loading();
        }) << Shown{loading, "loading", "", false, false, false}
                                                      << false;
    }

    void states()
    {
        QFETCH(ShowState, show);
        QFETCH(Shown, expected);
        QFETCH(bool, suggestion);
        LibrarianPreview panel{musedeck::Labels()};
        show(panel);
        QCOMPARE(shown(panel), expected);
        QCOMPARE(panel.has_suggestion(), suggestion);
    }

    void over_limit_property_and_texts()
    {
        LibrarianPreview panel{musedeck::Labels()};
        auto *counter = named<QLabel>(&panel, "LibrarianCharCount");
        panel.show_result(QString(5001, u'x'));
        // The counter's "over" property follows the limit and is read back as the string "true" or
        // "false"; the warning text writes 5000 without a separator.
        QCOMPARE(counter->property("over").toString(), QStringLiteral("true"));
        QCOMPARE(named<QLabel>(&panel, "LibrarianLimitWarning")->text(),
                 QStringLiteral("The AI result exceeds the 5000 characters limit. Shorten the result before applying "
                                "it."));
        panel.show_result(QStringLiteral("short"));
        QCOMPARE(counter->property("over").toString(), QStringLiteral("false"));

        panel.show_refining(QStringLiteral("Refining"));
        auto *banner = named<QLabel>(&panel, "LibrarianStatusBanner");
        // The banner's "kind" property changes from info to error, and the error text gets the "❌
        // " prefix.
        QCOMPARE(banner->property("kind").toString(), QStringLiteral("info"));
        QCOMPARE(banner->text(), QStringLiteral("Refining"));
        panel.show_refine_error(QStringLiteral("busy"));
        QCOMPARE(banner->property("kind").toString(), QStringLiteral("error"));
        QCOMPARE(banner->text(), QStringLiteral("\u274C  busy"));
    }

    void translated_texts()
    {
        // A translation set to an empty string is used as it is, while a key that is not given
        // (the title here) keeps its English default.
        LibrarianPreview panel{musedeck::Labels(QJsonObject{
            {"ai_librarian_replace", "Erstat"}, {"ai_librarian_cancel", ""}, {"ai_librarian_loading", "Vent\u2026"}})};
        QCOMPARE(named<QPushButton>(&panel, "LibrarianReplaceBtn")->text(), QStringLiteral("Erstat"));
        QCOMPARE(named<QPushButton>(&panel, "LibrarianCancelBtn")->text(), QString());
        QCOMPARE(named<QLabel>(&panel, "LibrarianPreviewTitle")->text(), QStringLiteral("AI Librarian suggestion"));
        panel.show_loading();
        QCOMPARE(shown(panel).body, QStringLiteral("Vent\u2026"));
    }

    void buttons_ask_and_change_nothing()
    {
        LibrarianPreview panel{musedeck::Labels()};
        QSignalSpy replace(&panel, &LibrarianPreview::replace_requested);
        QSignalSpy cancel(&panel, &LibrarianPreview::cancelled);
        panel.show_result(QStringLiteral("Suggestion"));
        panel.show_refine_error(QStringLiteral("busy"));
        named<QPushButton>(&panel, "LibrarianReplaceBtn")->click();
        named<QPushButton>(&panel, "LibrarianCancelBtn")->click();
        // The first emission's single argument carries the shown suggestion, even after a failed
        // refinement.
        QCOMPARE(replace.value(0).value(0).toString(), QStringLiteral("Suggestion"));
        QCOMPARE(cancel.size(), 1);
        // Neither button changes the panel's state by itself; the card acts on the signals.
        QCOMPARE(shown(panel).state, QStringLiteral("result"));
    }

    void success_keeps_a_hidden_panel_hidden()
    {
        LibrarianPreview panel{musedeck::Labels()};
        panel.hide();
        // show_success leaves a hidden panel hidden, while show_idle makes it visible again.
        panel.show_success();
        QVERIFY(panel.isHidden());
        panel.show_idle();
        QVERIFY(!panel.isHidden());
    }

    void body_cap_data()
    {
        QTest::addColumn<int>("window_height");
        QTest::addColumn<int>("cap");
        // Every row agrees with half the window height, rounded down, kept between 200 and 600:
        // 401 gives 200, 1001 gives 500, and 2000 gives 600 at most.
        QTest::newRow("300") << 300 << 200;
        QTest::newRow("401") << 401 << 200;
        QTest::newRow("1000") << 1000 << 500;
        QTest::newRow("1001") << 1001 << 500;
        QTest::newRow("2000") << 2000 << 600;
    }

    void body_cap()
    {
        QFETCH(int, window_height);
        QFETCH(int, cap);
        LibrarianPreview panel{musedeck::Labels()};
        panel.resize(420, 400);
        // 200 lines are taller than any cap, so the body's height equals the cap itself.
        panel.show_result(QStringLiteral("line\n").repeated(200));
        panel.resize_to(window_height);
        QCOMPARE(named<QTextEdit>(&panel, "LibrarianPreviewBody")->height(), cap);
    }

    void short_text_keeps_a_short_body()
    {
        LibrarianPreview panel{musedeck::Labels()};
        panel.resize(420, 400);
        panel.resize_to(2000);
        panel.show_result(QStringLiteral("One line"));
        const int height = named<QTextEdit>(&panel, "LibrarianPreviewBody")->height();
        // Even with a 600 cap, one line keeps the body between 60 and 120 pixels.
        QVERIFY2(height >= 60 && height < 120, qPrintable(QString::number(height)));
    }

    // A suggestion with a word too long to keep whole (one unbroken run) breaks anywhere, which lays
    // it out at once: looking for the word's end on every line it filled took minutes. The next
    // text of ordinary words keeps its words whole again.
    void a_word_too_long_to_keep_whole_breaks_anywhere_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("anywhere");
        // 1000 letters in a row still count as a word the body can keep whole; twenty of them
        // joined make one 20000-letter run that switches the body to WrapAnywhere.
        const QString run = QStringLiteral("x").repeated(1000);
        QTest::newRow("ordinary words") << QStringList{"Dear Anna, thank you."} << false;
        QTest::newRow("a word just short enough") << QStringList{"see " + run + " and more"} << false;
        QTest::newRow("an unbroken run") << QStringList{run.repeated(20)} << true;
        QTest::newRow("words after it") << QStringList{run.repeated(20), "Dear Anna"} << false;
    }

    void a_word_too_long_to_keep_whole_breaks_anywhere()
    {
        QFETCH(QStringList, results);
        QFETCH(bool, anywhere);
        LibrarianPreview panel{musedeck::Labels()};
        panel.resize(420, 400);
        // The panel is shown and exposed so that layout runs at its real width.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *body = named<QTextEdit>(&panel, "LibrarianPreviewBody");
        for (const QString &result : results) {
            panel.show_result(result);
            QCOMPARE(body->toPlainText(), result);
        }
        // The mode follows the latest result only, and show_idle returns it to breaking at word
        // boundaries.
        QCOMPARE(body->wordWrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        panel.show_idle();
        QCOMPARE(body->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // A failure holding a word longer than the banner's line (an address, an unbroken reply from a
    // server) wraps inside the banner: it widened the panel past its window, out of which the
    // counter, Cancel and "Replace body" went. Nothing of the message is lost on the way.
    void a_long_word_in_the_banner_stays_inside_the_panel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refining");
        const QString address = QStringLiteral("https://example.invalid/") + QString(400, u'x');
        QTest::newRow("an address") << QStringLiteral("500: ") + address << false;
        QTest::newRow("a request id") << QStringLiteral("429: request ") + QStringLiteral("A1b2").repeated(100)
                                      << false;
        // Each repeat is one character built from a letter and two combining marks, which a break
        // must never split.
        QTest::newRow("letters with marks") << QStringLiteral("e\u0301\u0327").repeated(200) << false;
        // Sequences joined with a zero-width joiner, repeated 60 times, each shown as one
        // character.
        QTest::newRow("emoji sequences") << QStringLiteral("x\U0001F469\u200D\U0001F4BB").repeated(60) << false;
        QTest::newRow("a long word while refining") << address << true;
    }

    void a_long_word_in_the_banner_stays_inside_the_panel()
    {
        QFETCH(QString, message);
        QFETCH(bool, refining);
        QWidget window;
        // A fixed 460-pixel window, so a banner that widened the panel would push it past the
        // window's edge.
        window.setFixedWidth(460);
        auto *layout = new QVBoxLayout(&window);
        auto *panel = new LibrarianPreview(musedeck::Labels());
        layout->addWidget(panel);
        panel->show_result(QStringLiteral("A suggestion"));
        if (refining)
            panel->show_refining(message);
        else
            panel->show_refine_error(message);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The layout is activated so that the geometries measured below are final.
        layout->activate();

        QVERIFY2(panel->minimumSizeHint().width() <= window.width(),
                 qPrintable(QString::number(panel->minimumSizeHint().width())));
        QVERIFY(window.rect().contains(panel->geometry()));
        // The counter, the Replace button and the banner itself must each lie entirely inside the
        // panel.
        for (const char *name : {"LibrarianCharCount", "LibrarianReplaceBtn", "LibrarianStatusBanner"}) {
            auto *widget = named(panel, name);
            QVERIFY2(panel->rect().contains(QRect(widget->mapTo(panel, QPoint()), widget->size())), name);
        }
        // Only breaks were added, never inside a character that shows as one.
        QStringList shown = characters(named<QLabel>(panel, "LibrarianStatusBanner")->text());
        // Zero-width spaces are the breaks added to the banner text; they are removed before
        // comparing, and the expected text carries the "❌  " prefix only for an error.
        shown.removeAll(QStringLiteral("\u200B"));
        QCOMPARE(shown, characters(refining ? message : QStringLiteral("\u274C  ") + message));
    }

    // A wheel turn over the body at its end stays there: the chat behind does not scroll.
    void wheel_stays_inside_the_body()
    {
        // The panel sits between 600-pixel spacers inside a chat only 500 pixels tall, so both the
        // chat and the body can scroll.
        QScrollArea chat;
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *panel = new LibrarianPreview(musedeck::Labels());
        layout->addSpacing(600);
        layout->addWidget(panel);
        layout->addSpacing(600);
        chat.setWidget(content);
        chat.setWidgetResizable(true);
        chat.resize(460, 500);
        // A 400-pixel window caps the body at 200 pixels, so 100 lines overflow it and give it a
        // scroll bar.
        panel->resize_to(400);
        panel->show_result(QStringLiteral("line\n").repeated(100));
        chat.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chat));
        auto *body = named<QTextEdit>(panel, "LibrarianPreviewBody");
        chat.ensureWidgetVisible(body);
        // The chat's position once the body is in view; no wheel turn below may change it.
        const int chat_at = chat.verticalScrollBar()->value();
        QScrollBar *inner = body->verticalScrollBar();
        QVERIFY(inner->maximum() > 0);

        // Sends a synthetic wheel event to the centre of the body's viewport; a negative delta
        // scrolls down.
        const auto turn = [&](int delta) {
            const QPoint at = body->viewport()->rect().center();
            QWheelEvent wheel(at, body->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(body->viewport(), &wheel);
        };
        turn(-120);
        // The first turn moves the body's own scroll bar, which shows that the body takes the
        // wheel.
        QVERIFY(inner->value() > 0);
        inner->setValue(inner->maximum());
        // With the body already at its end, further turns downward must stop there instead of
        // reaching the chat.
        turn(-120);
        turn(-120);
        QCOMPARE(inner->value(), inner->maximum());
        QCOMPARE(chat.verticalScrollBar()->value(), chat_at);
        inner->setValue(0);
        // At the top, a turn upward must not pass to the chat either.
        turn(120);
        QCOMPARE(chat.verticalScrollBar()->value(), chat_at);
    }
};

QTEST_MAIN(TestLibrarianPreview)
#include "tst_librarian_preview.moc"
