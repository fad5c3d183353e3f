// The chat bubble and the chat input: what a bubble shows (always as plain text, whole, however
// it grew), its badge and failed look, the input's height limits and which key presses ask for
// sending.
#include "chat/growing_text_view.h"
#include "panel_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>

using musedeck::Bubble;
using musedeck::ChatInput;
using musedeck::GrowingTextView;

namespace {

// Each line of the bubble from the top: its object name and text.
QStringList texts_below(Bubble &bubble)
{
    // Walks the bubble's top-level layout in order, so the list runs from top to bottom; every
    // layout item is taken to hold a widget.
    QStringList texts;
    for (int i = 0; i < bubble.layout()->count(); ++i) {
        QWidget *line = bubble.layout()->itemAt(i)->widget();
        // Any line that is not a GrowingTextView is read as a QLabel, which is what the bubbles
        // built in these tests hold besides the body, for instance the timestamp and the applied
        // badge.
        const QString text = qobject_cast<GrowingTextView *>(line) ? static_cast<GrowingTextView *>(line)->text()
                                                                   : static_cast<QLabel *>(line)->text();
        // Prefixing the object name, as in "BubbleText=Hi", lets one QStringList comparison check
        // which lines exist, their order and what each says.
        texts << line->objectName() + QLatin1Char('=') + text;
    }
    return texts;
}

// How a text is shown when it is given whole at once.
QString shown_whole(const QString &text)
{
    // A fresh QTextDocument is the reference: setPlainText then toPlainText gives the text as Qt
    // shows it when given whole, including whatever it does to line ends, so views are compared
    // with that and not with the raw string.
    QTextDocument document;
    document.setPlainText(text);
    return document.toPlainText();
}

} // namespace

// Qt Test runs each private slot as a test; a slot named X_data fills the rows that slot X reads
// with QFETCH, once per row.
class TestChatWidgets : public QObject {
    Q_OBJECT

private slots:
    void bubble_lines_data()
    {
        QTest::addColumn<bool>("is_user");
        QTest::addColumn<QString>("timestamp");
        QTest::addColumn<QString>("object_name");
        QTest::addColumn<QStringList>("labels");

        // A user bubble with a time gets a second line after the text holding the time, two spaces
        // and a mark; without a time that line is absent.
        QTest::newRow("user with a time")
            << true << "09:05"
            << "BubbleUser" << QStringList{"BubbleText=Hi", "BubbleTimestamp=09:05  \u2713"};
        QTest::newRow("user without a time") << true << ""
                                             << "BubbleUser" << QStringList{"BubbleText=Hi"};
        // An AI bubble ignores the timestamp argument, so the same "09:05" still yields the text
        // line alone.
        QTest::newRow("AI never shows a time") << false << "09:05"
                                               << "BubbleAI" << QStringList{"BubbleText=Hi"};
    }

    void bubble_lines()
    {
        QFETCH(bool, is_user);
        QFETCH(QString, timestamp);
        QFETCH(QString, object_name);
        QFETCH(QStringList, labels);
        // The bubble's object name, BubbleUser or BubbleAI, follows is_user alone.
        Bubble bubble(QStringLiteral("Hi"), is_user, timestamp);
        QCOMPARE(bubble.objectName(), object_name);
        QCOMPARE(texts_below(bubble), labels);
    }

    void answers_are_plain_text()
    {
        // Tags, an image, an entity and a link together: shown as rich text, toPlainText would
        // drop the tags and turn "&amp;" into "&", so equality proves the text is plain.
        const QString answer = QStringLiteral("<b>bold</b> <img src=\"x\"> &amp; <a href=\"http://x\">link</a>");
        Bubble bubble(answer, false);
        auto *text = named<GrowingTextView>(&bubble, "BubbleText");
        QCOMPARE(text->toPlainText(), answer);
        // set_text must keep the text plain as well: "<br>" stays four literal characters, not a
        // line break.
        bubble.set_text(answer + QStringLiteral("<br>more"));
        QCOMPARE(bubble.text(), answer + QStringLiteral("<br>more"));
        QCOMPARE(text->toPlainText(), answer + QStringLiteral("<br>more"));
        // Selectable with the mouse only, like a label: read-only, no keyboard focus by Tab.
        QCOMPARE(text->textInteractionFlags(), Qt::TextSelectableByMouse);
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->focusPolicy(), Qt::ClickFocus);
        // Wrapping at the widget's width makes the bubble's height depend on its width, which the
        // height tests below rely on.
        QCOMPARE(text->lineWrapMode(), QTextEdit::WidgetWidth);
    }

    // As in a selectable label: a drag with the mouse selects, the keyboard copies the selection
    // and moves nothing.
    void text_is_selected_with_the_mouse()
    {
        // A parentless view shown as its own window, as high as its text needs at 300 pixels.
        GrowingTextView view(QStringLiteral("Thanks for your order"));
        view.resize(300, view.heightForWidth(300));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The cursor rectangle at the start of the document marks the first character, so the
        // press lands at the start of "Thanks".
        const QRect first_word = view.cursorRect(QTextCursor(view.document()));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, first_word.center());
        QTextCursor after_thanks(view.document());
        // Position 6 is just after the six letters of "Thanks", so the drag there selects exactly
        // that word.
        after_thanks.setPosition(6);
        QTest::mouseMove(view.viewport(), view.cursorRect(after_thanks).center());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.cursorRect(after_thanks).center());
        QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Thanks"));
        // Ctrl+C must copy even though the view is read-only and only mouse-selectable.
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Thanks"));
        // In an editable field Shift+Right would widen the selection by one character; here it
        // must stay "Thanks", since the flags allow no keyboard selection.
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Thanks"));
    }

    // Pieces appended one after another show exactly what the whole text shows at once, also
    // when a line end is split between two pieces or the text is replaced by another.
    void growing_text_shows_the_whole_data()
    {
        // Each step is the whole text handed to set_text, not the piece added; the view itself
        // must find what changed since the previous step.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("appended words") << QStringList{"Hel", "Hello", "Hello wor", "Hello world"};
        QTest::newRow("paragraphs") << QStringList{"One", "One\n", "One\nTwo", "One\nTwo\n\nThree"};
        // A lone "\r" completed by "\n" in the next step must end up as "\r\n" given at once.
        QTest::newRow("carriage return then line feed") << QStringList{"One\r", "One\r\n", "One\r\nTwo"};
        // Here the next step does not start with the previous text, so the old text must not stay
        // in front of the new.
        QTest::newRow("replaced") << QStringList{"Thinking\u2026", "Dear", "Dear Anna"};
        QTest::newRow("shortened") << QStringList{"Dear Anna ", "Dear Anna"};
        QTest::newRow("emptied and filled") << QStringList{"Text", "", "New"};
    }

    void growing_text_shows_the_whole()
    {
        QFETCH(QStringList, steps);
        GrowingTextView view;
        for (const QString &step : steps) {
            view.set_text(step);
            // text() returns the exact string given, while toPlainText must equal what a fresh
            // document shows for it.
            QCOMPARE(view.text(), step);
            QCOMPARE(view.toPlainText(), shown_whole(step));
        }
    }

    // A word too long to keep whole (an answer of one unbroken run) makes the text break anywhere,
    // which lays it out at once: looking for the word's end on every line it filled took minutes.
    // Ordinary words, and a long address, are still kept whole where they fit.
    void a_word_too_long_to_keep_whole_breaks_anywhere_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("anywhere");
        // A run of 1000 letters with no break opportunity.
        const QString run = QStringLiteral("x").repeated(1000);
        QTest::newRow("ordinary words") << QStringList{"Hello wor", "Hello world"} << false;
        // A run of 1000 is still kept whole, so word wrapping stays.
        QTest::newRow("a word just short enough") << QStringList{"see " + run + " and more"} << false;
        // Twenty runs give one word of 20000 letters, far past the limit, so the view switches to
        // WrapAnywhere.
        QTest::newRow("an unbroken run") << QStringList{run.repeated(20)} << true;
        // The last step holds a run of 1001, one letter more than the run kept whole above, so the
        // mode must switch while streaming.
        QTest::newRow("streamed past the limit") << QStringList{"Dear ", "Dear " + run, "Dear " + run + "x"} << true;
        // Cutting 1001 back to 1000 restores word wrapping, so the switch is undone and does not
        // stick.
        QTest::newRow("cut back below it") << QStringList{run + "x", run} << false;
        // Ordinary words after a long run also bring word wrapping back.
        QTest::newRow("a new text after it") << QStringList{run.repeated(5), "Dear Anna"} << false;
    }

    void a_word_too_long_to_keep_whole_breaks_anywhere()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, anywhere);
        GrowingTextView view;
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (const QString &step : steps) {
            view.set_text(step);
            // Resizing to heightForWidth after each step does what a growing bubble does, so
            // layout happens at every step and not only at the end.
            view.resize(300, view.heightForWidth(300));
        }
        // Copying everything shows that no wrap mode added a break to the text itself.
        view.selectAll();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown_whole(steps.last()));
        // Only the last step's mode is checked; WrapAtWordBoundaryOrAnywhere is the ordinary mode,
        // which still splits a word wider than the line.
        QCOMPARE(view.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // The document's default option must carry the same mode.
        QCOMPARE(view.document()->defaultTextOption().wrapMode(), view.wordWrapMode());
    }

    // A text streamed in piece by piece looks exactly like the same text given whole, at the width
    // it streamed in at and after the view is made narrower; copying it gives the text back
    // without any break the view made to keep its layout work small.
    void streamed_text_looks_and_copies_as_given_whole_data()
    {
        QTest::addColumn<QString>("text");
        // "word0 " to "word399 " add up to 3090 characters, so streaming in steps of 7 makes over
        // 400 calls.
        QString words;
        for (int i = 0; i < 400; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        QTest::newRow("one long paragraph") << words;
        QTest::newRow("paragraphs") << QStringLiteral("Dear Anna,\n\n") + words + QStringLiteral("\nBest regards\n") + words;
        // A right-to-left run, then a paragraph that starts with digits, so paragraphs of both
        // directions are laid out.
        QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ").repeated(80)
                                             + QStringLiteral("\n123 ") + words;
        // The address makes one word of 980 characters, below the 1001 that switched the mode in
        // the test above.
        QTest::newRow("a long address") << QStringLiteral("see https://example.com/") + QStringLiteral("abcdefgh").repeated(120)
                                               + QStringLiteral(" and ") + words;
    }

    void streamed_text_looks_and_copies_as_given_whole()
    {
        QFETCH(QString, text);
        // Two views of the same width: one gets growing prefixes, the other the full text once and
        // serves as the reference.
        GrowingTextView streamed;
        GrowingTextView whole;
        for (GrowingTextView *view : {&streamed, &whole}) {
            view->resize(300, 100);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        // Prefixes grow by 7 characters (0, 7, 14 and so on), cutting words and line ends at
        // arbitrary places; each is followed by a resize to its height.
        for (qsizetype end = 0; end < text.size(); end += 7) {
            streamed.set_text(text.left(end));
            streamed.resize(300, streamed.heightForWidth(300));
        }
        // The loop stops short of the full length, so both views get the full text here.
        streamed.set_text(text);
        whole.set_text(text);
        // More blocks than the same text given whole means the streamed view divided the text
        // beyond its paragraphs; everything below checks that this cannot be seen.
        QVERIFY2(streamed.document()->blockCount() > whole.document()->blockCount(), "nothing was frozen");

        // At 300, the width it streamed in at, and then at 220, height and pixels must be
        // identical.
        for (int width : {300, 220}) {
            for (GrowingTextView *view : {&streamed, &whole})
                view->resize(width, view->heightForWidth(width));
            QCOMPARE(streamed.height(), whole.height());
            // grab renders each widget, so any visible difference, such as a line broken
            // elsewhere, fails the comparison.
            QCOMPARE(streamed.grab().toImage(), whole.grab().toImage());
            if (width == 300) { // keep streaming at this width before it changes, then trim the end
                // Text streamed after the layout, then trimmed at the end, must still match the
                // reference.
                streamed.set_text(text + QStringLiteral("more words  "));
                streamed.set_text(text + QStringLiteral("more"));
            }
            // The reference takes the streamed text each round, so the next width compares the
            // same text.
            whole.set_text(streamed.text());
        }

        streamed.selectAll();
        streamed.copy();
        // Copying everything must give the text as shown whole, with none of the extra blocks
        // turned into line breaks.
        QCOMPARE(QGuiApplication::clipboard()->text(), shown_whole(streamed.text()));
        QTextCursor part(streamed.document());
        // characterCount counts one closing paragraph separator, so ending at count - 9 leaves 8
        // text characters off; with the start at 5 that is mid(5).chopped(8).
        part.setPosition(5);
        part.setPosition(streamed.document()->characterCount() - 9, QTextCursor::KeepAnchor);
        streamed.setTextCursor(part);
        streamed.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown_whole(streamed.text()).mid(5).chopped(8));
    }

    // A long answer streamed into a bubble of a laid-out conversation is shown whole at the
    // bubble's widest, a short one in a bubble as narrow as its text; asked for a width it is
    // not shown at, the view answers the height of its text at that width.
    void bubbles_are_as_high_as_their_text()
    {
        // Each bubble sits in a row with a stretch after it, so it takes only the width its text
        // asks for, up to its maximum of 320.
        QWidget conversation;
        auto *rows = new QVBoxLayout(&conversation);
        auto add_bubble = [&](const QString &text) {
            auto *bubble = new Bubble(text, false);
            // With a Minimum vertical policy the bubble may grow but is never given less height
            // than its size hint.
            bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            bubble->setMaximumWidth(320);
            auto *row = new QHBoxLayout;
            row->addWidget(bubble);
            row->addStretch();
            rows->addLayout(row);
            return bubble;
        };
        Bubble *short_one = add_bubble(QStringLiteral("Hi"));
        Bubble *long_one = add_bubble(QString());
        rows->addStretch();
        conversation.resize(480, 600);
        conversation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conversation));

        QString answer;
        // Line breaks come after word59, word119 and so on, five in all; the text is set at every
        // seventh word (i = 0, 7, 14...) and the layout activated each time, as streaming would
        // do.
        for (int i = 0; i < 300; ++i) {
            answer += QStringLiteral("word%1 ").arg(i);
            if (i % 60 == 59)
                answer += QLatin1Char('\n');
            if (i % 7 == 0) {
                long_one->set_text(answer);
                conversation.layout()->activate();
            }
        }
        // The loop last set the text at i = 294, so the full answer is set once more here.
        long_one->set_text(answer);
        conversation.layout()->activate();

        auto *text = named<GrowingTextView>(long_one, "BubbleText");
        // The long answer fills the bubble's 320 maximum.
        QCOMPARE(long_one->width(), 320);
        // The view is exactly as high as its document, rounded up, so nothing is cut or scrolled.
        QCOMPARE(text->height(), qCeil(text->document()->size().height()));
        // A fresh document with no margin and the view's font, options and width gives the
        // reference height at the shown width.
        QTextDocument fresh;
        fresh.setDocumentMargin(0);
        fresh.setDefaultFont(text->font());
        fresh.setDefaultTextOption(text->document()->defaultTextOption());
        fresh.setPlainText(answer);
        fresh.setTextWidth(text->width());
        QCOMPARE(text->height(), qCeil(fresh.size().height()));
        // Asked about 150, a width it is not shown at, the view must answer what the text needs
        // there.
        fresh.setTextWidth(150);
        QCOMPARE(text->heightForWidth(150), qCeil(fresh.size().height()));
        QCOMPARE(text->height(), qCeil(text->document()->size().height())); // the shown layout stays

        // The short "Hi" bubble stays under 100 pixels wide and on one line, so short text does
        // not stretch to the maximum.
        QVERIFY2(short_one->width() < 100, qPrintable(QString::number(short_one->width())));
        QCOMPARE(named<GrowingTextView>(short_one, "BubbleText")->document()->lineCount(), 1);
    }

    // The text is always shown whole: it never scrolls, and a wheel turned over it is left to the
    // conversation around it (Qt hands an ignored wheel from the system on to the parent).
    void the_wheel_over_a_bubble_is_left_to_the_conversation()
    {
        // The scroll area stands for the conversation; widgetResizable makes the bubble fill its
        // width.
        QScrollArea conversation;
        conversation.setWidgetResizable(true);
        const QString line = QStringLiteral("A line of the answer, long enough to wrap in the bubble\n");
        auto *bubble = new Bubble(line, false);
        conversation.setWidget(bubble);
        conversation.resize(300, 200);
        conversation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&conversation));
        const int width = bubble->width();
        // Eighty lines make the bubble taller at the same width, so the scroll area must gain a
        // scroll range while the text view gets none.
        bubble->set_text(line.repeated(80)); // taller at the same width
        QCOMPARE(bubble->width(), width);
        conversation.widget()->layout()->activate();
        // QTRY_VERIFY waits, since the scroll area updates its range through events.
        QTRY_VERIFY(conversation.verticalScrollBar()->maximum() > 0);
        auto *text = named<GrowingTextView>(bubble, "BubbleText");
        QCOMPARE(text->verticalScrollBar()->maximum(), 0);

        const QPoint inside = text->viewport()->rect().center();
        // A downward wheel step of 120, one usual notch, from the system and not inverted.
        QWheelEvent wheel(inside, text->viewport()->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(text->viewport(), &wheel);
        // The text view leaves the event unaccepted, which is what lets Qt pass it on to the
        // parent.
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(text->verticalScrollBar()->value(), 0);
    }

    void applied_badges_data()
    {
        // An empty label falls back to the English badge text; a given label follows the same mark
        // and two spaces.
        QTest::addColumn<QString>("applied_label");
        QTest::addColumn<QString>("badge");
        QTest::newRow("default text") << ""
                                      << "\u2705  Applied to editor";
        QTest::newRow("translated text") << "Indsat i editoren"
                                         << "\u2705  Indsat i editoren";
    }

    void applied_badges()
    {
        QFETCH(QString, applied_label);
        QFETCH(QString, badge);
        // The fourth argument is the badge label; the timestamp is left empty.
        Bubble bubble(QStringLiteral("New body"), false, {}, applied_label);
        bubble.mark_applied();
        QCOMPARE(texts_below(bubble), (QStringList{"BubbleText=New body", "BubbleApplied=" + badge}));
        QCOMPARE(named<QLabel>(&bubble, "BubbleApplied")->font().pointSize(), 9);
        bubble.mark_applied(); // each call adds one more
        QCOMPARE(bubble.findChildren<QLabel *>(QStringLiteral("BubbleApplied")).size(), 2);
    }

    void error_look_keeps_the_text()
    {
        Bubble bubble(QStringLiteral("\u274C  500: broken"), false);
        auto *text = named<GrowingTextView>(&bubble, "BubbleText");
        // The "error" property is absent until mark_error and then reads "true", while the text
        // stays exactly as given.
        QVERIFY(!text->property("error").isValid());
        bubble.mark_error();
        QCOMPARE(text->property("error").toString(), QStringLiteral("true"));
        QCOMPARE(bubble.text(), QStringLiteral("\u274C  500: broken"));
    }

    void input_height_follows_the_text()
    {
        ChatInput input;
        input.resize(300, input.height());
        input.show();
        QVERIFY(QTest::qWaitForWindowExposed(&input));
        // An empty input sits at MIN_H, two lines raise it, thirty are capped at MAX_H, and
        // returning to two lines gives the same height, so the height follows the text both ways.
        QCOMPARE(input.height(), ChatInput::MIN_H);
        input.setPlainText(QStringLiteral("one\ntwo"));
        const int two_lines = input.height();
        QVERIFY(two_lines > ChatInput::MIN_H);
        input.setPlainText(QStringLiteral("line\n").repeated(30));
        QCOMPARE(input.height(), ChatInput::MAX_H);
        input.setPlainText(QStringLiteral("one\ntwo"));
        QCOMPARE(input.height(), two_lines);
        input.clear();
        QCOMPARE(input.height(), ChatInput::MIN_H);
    }

    void send_keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("sends");

        // Only Control alone with Return or Enter sends; any further modifier, the keypad flag
        // included, leaves the key to editing.
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Enter on the keypad")
            << int(Qt::Key_Enter) << (Qt::ControlModifier | Qt::KeypadModifier) << false;
        QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+Return") << int(Qt::Key_Return) << (Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }

    // A key that does not send reaches the text edit's own handling, as in a plain QTextEdit.
    void send_keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, sends);
        ChatInput input;
        QTextEdit plain;
        // Both edits get the same text with the cursor at its end, so a key that does not send can
        // be compared edit for edit.
        for (QTextEdit *edit : {static_cast<QTextEdit *>(&input), &plain}) {
            edit->setPlainText(QStringLiteral("draft"));
            edit->moveCursor(QTextCursor::End);
        }
        QSignalSpy sent(&input, &ChatInput::send_requested);
        QTest::keyClick(&input, Qt::Key(key), modifiers);
        QCOMPARE(sent.size(), sends ? 1 : 0);
        if (sends) {
            // Sending leaves the draft as it was; no line break is inserted.
            QCOMPARE(input.toPlainText(), QStringLiteral("draft"));
        } else {
            QTest::keyClick(&plain, Qt::Key(key), modifiers);
            // toRawText keeps paragraph separators, so an inserted line break shows up in the
            // comparison.
            QCOMPARE(input.document()->toRawText(), plain.document()->toRawText());
        }
    }

    void dropped_and_pasted_data_go_in_as_plain_text_data()
    {
        QTest::addColumn<QStringList>("flavours"); // format, data, format, data...
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("expected");

        // Read as Markdown, this text would give a heading, a list item and a picture of a local
        // file.
        const QString markdown = QStringLiteral("# Head\n\n* item\n\n![pic](file:///dev/zero) **bold**\n");
        const QStringList markdown_first{QStringLiteral("text/markdown"), markdown, QStringLiteral("text/plain"),
                                         QStringLiteral("Head item bold")};
        // Where plain text is offered too, it is taken instead of the Markdown, whether dropped or
        // pasted.
        QTest::newRow("dropped Markdown before plain text") << markdown_first << true << "Head item bold";
        QTest::newRow("pasted Markdown before plain text") << markdown_first << false << "Head item bold";
        // Markdown alone goes in as its literal source.
        QTest::newRow("pasted Markdown alone")
            << QStringList{QStringLiteral("text/markdown"), markdown} << false << markdown;
        QTest::newRow("dropped HTML beside plain text")
            << QStringList{QStringLiteral("text/html"), QStringLiteral("<b>bold</b><img src=\"file:///dev/zero\">"),
                           QStringLiteral("text/plain"), QStringLiteral("bold")}
            << true << "bold";
        // A dropped file list goes in as the link's text.
        QTest::newRow("dropped file") << QStringList{QStringLiteral("text/uri-list"),
                                                     QStringLiteral("file:///tmp/a.png")}
                                      << true << "file:///tmp/a.png";
    }

    // Whatever flavours come, only text goes in: no picture, list or heading of Qt's own.
    void dropped_and_pasted_data_go_in_as_plain_text()
    {
        QFETCH(QStringList, flavours);
        QFETCH(bool, dropped);
        QFETCH(QString, expected);
        auto *data = new QMimeData; // the clipboard takes it over; a drop leaves it to the test
        // Pairs are read format then data; a trailing format without data is skipped by i + 1 <
        // size.
        for (qsizetype i = 0; i + 1 < flavours.size(); i += 2)
            data->setData(flavours[i], flavours[i + 1].toUtf8());
        ChatInput input;
        input.resize(300, input.height());
        if (dropped) {
            std::unique_ptr<QMimeData> owned(data);
            const QPointF at(10, 10);
            // Enter, move and drop go to the viewport in the order a real drag delivers them.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(input.viewport(), &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(input.viewport(), &move);
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(input.viewport(), &drop);
        } else {
            // The pasted case reads whatever the clipboard holds at this moment.
            QApplication::clipboard()->setMimeData(data);
            input.paste();
        }
        QCOMPARE(input.toPlainText(), expected);
        // The HTML is searched for img, li and h1 tags, so neither a picture, a list nor a heading
        // got in as rich content.
        const QString html = input.toHtml();
        QVERIFY2(!html.contains(QStringLiteral("<img")) && !html.contains(QStringLiteral("<li"))
                     && !html.contains(QStringLiteral("<h1")),
                 qPrintable(html));
    }

    void plain_return_starts_a_new_paragraph()
    {
        // Return without Control ends the paragraph, leaving two blocks.
        ChatInput input;
        input.setPlainText(QStringLiteral("draft"));
        input.moveCursor(QTextCursor::End);
        QTest::keyClick(&input, Qt::Key_Return);
        QCOMPARE(input.document()->blockCount(), 2);
    }
};

// QTEST_MAIN gives a main that creates the application and runs every test slot; the moc include
// supplies the meta-object code for the class declared in this file.
QTEST_MAIN(TestChatWidgets)
#include "tst_chat_widgets.moc"
