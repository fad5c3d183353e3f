// The rich-text toolbar follows the text where the user works: toggles, font box, size box
// and list toggles.
#include "common/constants.h"
#include "document/point_sizes.h"
#include "editor/editor_fixture.h"
#include "shellview/body_format.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace {

// Pieces of text, each "text" or "text/attr/attr..." with the attributes bold, italic,
// underline, a family "f=Name" or a point size given as a number; "\n" starts a new line and
// "pic N" is an emoji picture at N points. Text is in Segoe UI at 12 points unless stated.
void fill_pieces(HostWindow &window, const QStringList &pieces)
{
    set_body(window, QStringLiteral("|"));
    QTextCursor cursor(window.bodyField->document());
    for (const QString &piece : pieces) {
        if (piece == u"\n") {
            cursor.insertBlock();
            continue;
        }
        if (piece.startsWith(u"pic ")) {
            shellview::insert_emoji_image(cursor, QStringLiteral("\U0001F600"), piece.sliced(4).toDouble(), 1.0);
            continue;
        }
        const QStringList parts = piece.split(u'/');
        QTextCharFormat fmt;
        fmt.setFontFamilies({QStringLiteral("Segoe UI")});
        fmt.setFontPointSize(12);
        for (const QString &attr : parts.sliced(1)) {
            if (attr == u"bold")
                fmt.setFontWeight(QFont::Bold);
            else if (attr == u"italic")
                fmt.setFontItalic(true);
            else if (attr == u"underline")
                fmt.setFontUnderline(true);
            else if (attr.startsWith(u"f="))
                fmt.setFontFamilies({attr.sliced(2)});
            else
                fmt.setFontPointSize(attr.toDouble());
        }
        cursor.insertText(parts[0], fmt);
    }
}

// "B I U • 1" as letters or "-", then the font box and the size box.
QString toolbar(const HostWindow &window)
{
    QString toggles;
    const QList<std::pair<QPushButton *, QChar>> buttons{{window._tbBold, u'B'},
                                                         {window._tbItalic, u'I'},
                                                         {window._tbUnder, u'U'},
                                                         {window._tbBullet, u'\u2022'},
                                                         {window._tbNum, u'1'}};
    for (const auto &[button, letter] : buttons)
        toggles += button->isChecked() ? letter : u'-';
    return toggles + u'|' + window._fontBtn->text() + u'|' + window._sizeBtn->text();
}

} // namespace

class TestToolbarState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { show_with_body_focus(window_); }

    void state_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // The caret at 1 sits between the plain "a" and the bold "b", and the toggles follow the
        // "b" after it.
        QTest::newRow("the character after the caret decides")
            << QStringList{"a", "b/bold", "c"} << 1 << 1 << "B----|Segoe UI|12";
        // Position 2 is the end of the line, with nothing after it, so the bold "b" before the
        // caret decides instead.
        QTest::newRow("at the end of a line the one before")
            << QStringList{"a", "b/bold"} << 2 << 2 << "B----|Segoe UI|12";
        // This row and the next select the same three characters in opposite directions; both show
        // the first character "a", whatever the direction.
        QTest::newRow("selection's first character, forwards")
            << QStringList{"a/italic/underline", "bc"} << 0 << 3 << "-IU--|Segoe UI|12";
        QTest::newRow("selection's first character, backwards")
            << QStringList{"a/italic", "bc"} << 3 << 0 << "-I---|Segoe UI|12";
        QTest::newRow("family of the text") << QStringList{"a/f=Courier New/20"} << 0 << 0 << "-----|Courier New|20";
        // The family is shared, but 10 and 12 points differ, so the size box is left empty rather
        // than showing either size.
        QTest::newRow("mixed sizes leave the size box empty")
            << QStringList{"a/10", "b/12"} << 0 << 2 << "-----|Segoe UI|";
        // 10.02 and 10.04 both round to 10.0 at one decimal, so they count as one size, shown
        // without a trailing ".0".
        QTest::newRow("sizes equal to one decimal")
            << QStringList{"a/10.02", "b/10.04"} << 0 << 2 << "-----|Segoe UI|10";
        QTest::newRow("half point") << QStringList{"a/10.5"} << 1 << 1 << "-----|Segoe UI|10.5";
        // The picture's 20 points decide here, not the 12 points of the text around it, because
        // the picture is the character after the caret.
        QTest::newRow("right before a picture") << QStringList{"a", "pic 20", "b"} << 1 << 1 << "-----|Segoe UI|20";
        QTest::newRow("after a picture at the line end") << QStringList{"a", "pic 20"} << 2 << 2 << "-----|Segoe UI|20";
        // Position 3 is the end of "• x"; the bullet toggle comes from the line's leading "• ",
        // not from where the caret stands in it.
        QTest::newRow("bullet line") << QStringList{"\u2022 x"} << 3 << 3 << "---\u2022-|Segoe UI|12";
        // These three rows pin the numbered test: "12. " and "1a. " turn the toggle on, "1234. "
        // does not.
        QTest::newRow("numbered line") << QStringList{"12. x"} << 0 << 0 << "----1|Segoe UI|12";
        QTest::newRow("digit and letter count as numbered") << QStringList{"1a. x"} << 0 << 0 << "----1|Segoe UI|12";
        QTest::newRow("four digits do not") << QStringList{"1234. x"} << 0 << 0 << "-----|Segoe UI|12";
        // This row and the last one agree with the line that holds the cursor's position deciding
        // the list toggles. Here position 6, after "b", lies on the plain line, so both list
        // toggles stay off.
        QTest::newRow("selection from a numbered line into a plain one")
            << QStringList{"1. a", "\n", "b"} << 0 << 6 << "-----|Segoe UI|12";
        // The selection runs backwards to position 1, on the bullet line, so the bullet shows even
        // though the plain line is selected too.
        QTest::newRow("selection from a plain line up into a bullet line")
            << QStringList{"\u2022 a", "\n", "b"} << 5 << 1 << "---\u2022-|Segoe UI|12";
    }

    // The toolbar is compared straight after setTextCursor, with no waiting, so placing the cursor
    // must update it before this returns.
    void state()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, expected);
        fill_pieces(window_, pieces);
        QTextCursor cursor(window_.bodyField->document());
        // The anchor is set first and the position is then moved with KeepAnchor, so a position
        // below the anchor gives a backward selection.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        window_.bodyField->setTextCursor(cursor);
        QCOMPARE(toolbar(window_), expected);
    }

    // Deleting all text resets the toolbar, and typing starts again in Segoe UI 12, plain.
    void emptied_body()
    {
        // A single piece, "bold", in bold Courier New at 20 points, unlike every default it should
        // fall back to.
        fill_pieces(window_, {QStringLiteral("bold/bold/f=Courier New/20")});
        QTextCursor all(window_.bodyField->document());
        // From position 0 to End, the whole body is selected, so one Backspace empties it.
        all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        window_.bodyField->setTextCursor(all);
        QCOMPARE(toolbar(window_), QStringLiteral("B----|Courier New|20"));
        press(window_.bodyField, QStringLiteral("<Backspace>"));
        QCOMPARE(toolbar(window_), QStringLiteral("-----|Segoe UI|12"));
        press(window_.bodyField, QStringLiteral("x"));
        QTextCursor typed(window_.bodyField->document());
        // charFormat reads the character before the cursor, so position 1 gives the format of the
        // typed "x".
        typed.setPosition(1);
        QCOMPARE(typed.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Segoe UI")});
        QCOMPARE(typed.charFormat().fontPointSize(), 12.0);
        // "Below Bold" is the test for plain, so any lighter weight passes.
        QVERIFY(typed.charFormat().fontWeight() < QFont::Bold);
    }

    // A font or size chosen on an empty body holds through clicks, cursor keys and the toolbar
    // refreshes after them, until the first character takes it.
    void choice_on_an_empty_body_data()
    {
        // An empty family or a size of 0.0 stands for "not chosen"; the test expects Segoe UI and
        // 12 to remain in those cases.
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("size, then a click") << QString() << 13.0 << "click"
                                            << "-----|Segoe UI|13";
        QTest::newRow("size, then an arrow") << QString() << 13.0 << "<Left>"
                                             << "-----|Segoe UI|13";
        QTest::newRow("size, then Shift") << QString() << 13.0 << "shift"
                                          << "-----|Segoe UI|13";
        QTest::newRow("size, then Down and End") << QString() << 10.5 << "<Down><End>"
                                                 << "-----|Segoe UI|10.5";
        QTest::newRow("font, then an arrow") << "Courier New" << 0.0 << "<Right>"
                                             << "-----|Courier New|12";
        QTest::newRow("font, then a click") << "Courier New" << 0.0 << "click"
                                            << "-----|Courier New|12";
        QTest::newRow("font and size, then Home") << "Courier New" << 20.0 << "<Home>"
                                                  << "-----|Courier New|20";
    }

    void choice_on_an_empty_body()
    {
        QFETCH(QString, family);
        QFETCH(double, size);
        QFETCH(QString, action);
        QFETCH(QString, expected);
        QTextEdit *body = window_.bodyField;
        set_body(window_, QStringLiteral("|"));
        // Each row starts from an empty body at the defaults, so whatever the previous row chose
        // does not leak in.
        QCOMPARE(toolbar(window_), QStringLiteral("-----|Segoe UI|12"));
        shellview::apply_body_family(body, family);
        shellview::apply_body_size(body, size);

        // A checked toggle shows when the refresh after the action has run.
        window_._tbBold->setChecked(true);
        if (action == u"click")
            QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (action == u"shift")
            QTest::keyClick(body, Qt::Key_Shift);
        else
            press(body, action);
        QTRY_VERIFY(!window_._tbBold->isChecked());
        QCOMPARE(toolbar(window_), expected);

        press(body, QStringLiteral("x"));
        QTextCursor typed(body->document());
        typed.setPosition(1);
        const QTextCharFormat fmt = typed.charFormat();
        // The typed "x" must take the chosen family, or Segoe UI when none was chosen.
        QCOMPARE(fmt.fontFamilies().toStringList(), QStringList{family.isEmpty() ? u"Segoe UI"_qs : family});
        QCOMPARE(fmt.fontPointSize(), size > 0 ? size : 12.0);
        // The explicit markers are set only for what was actually chosen, so a default family or
        // size leaves its marker false.
        QCOMPARE(fmt.boolProperty(shellview::EXPLICIT_FONT_PROP), !family.isEmpty());
        QCOMPARE(fmt.boolProperty(shellview::EXPLICIT_SIZE_PROP), size > 0);
        QCOMPARE(toolbar(window_), expected);
    }

    // A size chosen with nothing selected is the size of what comes next, also right after an
    // emoji picture: the size box goes on showing it, a size step starts from it, and a picked
    // emoji and typed text take it.
    void size_chosen_after_a_picture_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        // Every row sets 20 points with nothing selected. The caret is at position 2 each time:
        // after "ab", after the picture following "a", or after two 30-point pictures, where 30
        // must not show.
        QTest::newRow("after text") << QStringList{"ab"} << 2 << "20";
        QTest::newRow("after a picture at the line end") << QStringList{"a", "pic 12"} << 2 << "20";
        QTest::newRow("after two large pictures") << QStringList{"pic 30", "pic 30"} << 2 << "20";
        // The size box shows the character after the caret.
        QTest::newRow("after a picture before text") << QStringList{"a", "pic 12", "b/16"} << 2 << "16";
    }

    // Each row checks three things in order: what the size box shows, what one size-up step
    // produces, and what the picked emoji and a typed "x" end up with.
    void size_chosen_after_a_picture()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        QTextEdit *body = window_.bodyField;
        fill_pieces(window_, pieces);
        QTextCursor cursor(body->document());
        cursor.setPosition(caret);
        body->setTextCursor(cursor);
        shellview::apply_body_size(body, 20);

        // The size box is emptied so that waiting for it to fill again proves a refresh ran after
        // the Shift.
        window_._sizeBtn->setText(QString());
        QTest::keyClick(body, Qt::Key_Shift);
        QTRY_VERIFY(!window_._sizeBtn->text().isEmpty());
        QCOMPARE(window_._sizeBtn->text(), shown);

        // selected_sizes is cleared first, so it holds only what this one plus step reports.
        window_.selected_sizes.clear();
        window_._tbSizePlus->click();
        // The step starts from the chosen 20 and gives 21 in every row, including the last one,
        // where the box shows 16.
        QCOMPARE(window_.selected_sizes, QList<double>{21});

        window_._pick_emoji(QStringLiteral("\U0001F600"));
        press(body, QStringLiteral("x"));
        QTextCursor picked(body->document());
        // At caret + 1, charFormat reads the emoji placed at the caret, and it must be a picture
        // at 20 points.
        picked.setPosition(caret + 1);
        QVERIFY(picked.charFormat().isImageFormat());
        QCOMPARE(picked.charFormat().doubleProperty(shellview::EMOJI_SIZE_PROP), 20.0);
        // At caret + 2 it reads the "x" typed after the emoji, which must be text at 20 points.
        picked.setPosition(caret + 2);
        QVERIFY(!picked.charFormat().isImageFormat());
        QCOMPARE(picked.charFormat().fontPointSize(), 20.0);
    }

    // A font and size chosen with the caret on a separator line are the format of what is put
    // in there, which goes to the line below the rule: the choice goes along with it.
    void choice_on_a_separator_line_data()
    {
        // In the body markup, "|" marks the caret, here on the line of the rule; "road" names how
        // the character gets in.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("road");
        QTest::newRow("typed, a line below") << "a\n<hr>|\nb"
                                             << "typed";
        QTest::newRow("typed, an empty line below") << "a\n<hr>|\n\nb"
                                                    << "typed";
        QTest::newRow("typed on the last rule") << "a\n<hr>|"
                                                << "typed";
        QTest::newRow("after a soft line break") << "a\n<hr>|\nb"
                                                 << "soft break";
        QTest::newRow("input method, an empty line below") << "a\n<hr>|\n\nb"
                                                           << "input method";
        QTest::newRow("emoji picked on the last rule") << "a\n<hr>|"
                                                       << "emoji";
    }

    void choice_on_a_separator_line()
    {
        QFETCH(QString, body);
        QFETCH(QString, road);
        QTextEdit *editor = window_.bodyField;
        // set_body replaces whatever the previous row left, so each row starts on its own rule
        // line.
        set_body(window_, body);
        shellview::apply_body_family(editor, QStringLiteral("Courier New"));
        shellview::apply_body_size(editor, 20);

        // "put" is what is searched for afterwards: an "x" for typed roads, the object replacement
        // character for a picked emoji.
        QChar put = u'x';
        if (road == u"typed") {
            press(editor, QStringLiteral("x"));
        } else if (road == u"soft break") {
            press(editor, QStringLiteral("<Shift+Return>x"));
        } else if (road == u"input method") {
            // A bare input method event whose commit string is "x", sent straight to the editor,
            // stands in for typing through an input method.
            QInputMethodEvent committed;
            committed.setCommitString(QStringLiteral("x"));
            QCoreApplication::sendEvent(editor, &committed);
        } else {
            window_._pick_emoji(QStringLiteral("\U0001F600"));
            put = QChar::ObjectReplacementCharacter;
        }

        // There is exactly one "x" or picture in the body, and it must come after the leading "a",
        // so at > 0.
        const int at = int(editor->document()->toPlainText().indexOf(put));
        QVERIFY(at > 0);
        QTextCursor cursor(editor->document());
        cursor.setPosition(at);
        // Selecting the one character makes charFormat read its own format.
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat fmt = cursor.charFormat();
        // The character must have moved off the rule into an ordinary line, taking the chosen
        // format with it.
        QVERIFY(!shellview::is_separator_block(cursor.block()));
        QCOMPARE(fmt.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
        // The size is read through fragment_point_size, so the same check covers both the text and
        // the picture.
        QCOMPARE(shellview::fragment_point_size(fmt, editor->document()), 20.0);
        QVERIFY(fmt.boolProperty(shellview::EXPLICIT_FONT_PROP));
        // This waits rather than comparing at once, because the refresh can follow later in the
        // event loop.
        QTRY_COMPARE(toolbar(window_), QStringLiteral("-----|Courier New|20"));
    }

    // A release in the editor refreshes the toolbar once the event loop turns, and a toggle
    // set by the refresh runs no command.
    void release_refreshes_later()
    {
        // The "plain" text has no styles, so any toggle the refresh leaves checked would be wrong.
        fill_pieces(window_, {QStringLiteral("plain")});
        const BodySnapshot before = snapshot(window_);
        // Bold is checked as a marker. It is still checked just after the release, which shows the
        // refresh has not run yet, and it clears only once the event loop turns.
        window_._tbBold->setChecked(true);
        QTest::keyRelease(window_.bodyField, Qt::Key_Shift);
        QVERIFY(window_._tbBold->isChecked());
        QTRY_VERIFY(!window_._tbBold->isChecked());
        // The same check is done with a mouse release, using italic as the marker.
        window_._tbItalic->setChecked(true);
        QTest::mouseRelease(window_.bodyField->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!window_._tbItalic->isChecked());
        // An unchanged body shows that neither checking the markers nor the refresh unchecking
        // them ran any command on the text.
        QVERIFY(snapshot(window_) == before);
    }

    // Undo and redo show the formats they bring back, also when the caret ends where it stood
    // and only a selection goes, whether they come from the toolbar or the context menu.
    void undo_redo_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("road");
        // The toggles are the same after the undo and the redo because the restored "b" and the
        // "x" that replaced it share one style.
        QTest::addColumn<QString>("shown"); // the toggles after the undo, and again after the redo
        QTest::newRow("bold, toolbar") << "bold"
                                       << "toolbar"
                                       << "B----";
        QTest::newRow("italic, toolbar") << "italic"
                                         << "toolbar"
                                         << "-I---";
        QTest::newRow("underline, context menu") << "underline"
                                                 << "context menu"
                                                 << "--U--";
        QTest::newRow("bold, context menu") << "bold"
                                            << "context menu"
                                            << "B----";
    }

    // "ab", the "b" styled, then typed over with an "x", which takes its style; the whole body
    // is selected before the undo and the redo, which leave the caret at the end.
    void undo_redo()
    {
        QFETCH(QString, style);
        QFETCH(QString, road);
        QFETCH(QString, shown);
        // The body is "a" plain and "b" in the row's style. Selecting "b" and typing "x" replaces
        // it, and the "x" takes that style.
        fill_pieces(window_, {QStringLiteral("a"), QStringLiteral("b/") + style});
        QTextCursor b(window_.bodyField->document());
        b.setPosition(1);
        b.setPosition(2, QTextCursor::KeepAnchor);
        window_.bodyField->setTextCursor(b);
        press(window_.bodyField, QStringLiteral("x"));
        // Before each step the whole body is selected. The expected toggles then come from the
        // character before the caret at the end, not from the selection's plain first character
        // "a".
        const auto select_all_and = [&](bool redo) {
            QTextCursor all(window_.bodyField->document());
            all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            window_.bodyField->setTextCursor(all);
            if (road == u"toolbar") {
                (redo ? window_._tbRedo : window_._tbUndo)->click();
                return;
            }
            // createStandardContextMenu returns a new menu that is owned here, so unique_ptr
            // deletes it when the lambda ends.
            const std::unique_ptr<QMenu> menu(window_.bodyField->createStandardContextMenu());
            // Qt names the undo and redo actions of its standard menu "edit-undo" and "edit-redo".
            auto *action = menu->findChild<QAction *>(redo ? QStringLiteral("edit-redo") : QStringLiteral("edit-undo"));
            QVERIFY(action);
            action->trigger();
        };
        select_all_and(false);
        // The undo brings back "ab". The toggle part, the first five characters of toolbar(), must
        // show the restored "b"'s style.
        QCOMPARE(window_.bodyField->toPlainText(), QStringLiteral("ab"));
        QTRY_COMPARE(toolbar(window_).first(5), shown);
        select_all_and(true);
        // The redo brings back "ax", and the "x" shows the same style.
        QCOMPARE(window_.bodyField->toPlainText(), QStringLiteral("ax"));
        QTRY_COMPARE(toolbar(window_).first(5), shown);
    }

    // A step that only changed formats, undone or redone where the caret or selection stands,
    // leaves them there, so the toolbar shows the formats that came back in that text rather
    // than those of the character after it. A caret elsewhere, and a step that changed text,
    // end where the editor puts them.
    void format_step_undone_and_redone_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("road");
        // The anchor and caret are where the selection or caret is placed before both the undo and
        // the redo.
        QTest::addColumn<int>("anchor"); // where the caret or selection is put before each step
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("undone"); // the toolbar after the undo
        QTest::addColumn<QString>("redone"); // and after the redo
        // In dump's output, "|" marks the caret and "{" the anchor of a selection, as in "hello
        // |world{ again" for anchor 11 and caret 6. A " / " separates the state after the undo
        // from the state after the redo.
        QTest::addColumn<QString>("after");  // the body and caret after the undo, and after the redo
        // The caret at 8, inside "world", stays there through both steps. The toolbar follows
        // "world"'s format: plain after the undo, bold after the redo.
        QTest::newRow("bold, caret inside, keys") << "bold"
                                                  << "keys" << 8 << 8 << "-----|Segoe UI|12"
                                                  << "B----|Segoe UI|12"
                                                  << "hello wo|rld again";
        QTest::newRow("bold, caret inside, toolbar") << "bold"
                                                     << "toolbar" << 8 << 8 << "-----|Segoe UI|12"
                                                     << "B----|Segoe UI|12"
                                                     << "hello wo|rld again";
        QTest::newRow("bold, caret inside, context menu") << "bold"
                                                          << "context menu" << 8 << 8 << "-----|Segoe UI|12"
                                                          << "B----|Segoe UI|12"
                                                          << "hello wo|rld again";
        QTest::newRow("bold, word selected from the right, keys") << "bold"
                                                                  << "keys" << 11 << 6 << "-----|Segoe UI|12"
                                                                  << "B----|Segoe UI|12"
                                                                  << "hello |world{ again";
        QTest::newRow("italic, caret at the word's start, keys") << "italic"
                                                                 << "keys" << 6 << 6 << "-----|Segoe UI|12"
                                                                 << "-I---|Segoe UI|12"
                                                                 << "hello |world again";
        // One size-up step on 12-point text gives 13.
        QTest::newRow("size up, caret inside, toolbar") << "size up"
                                                        << "toolbar" << 8 << 8 << "-----|Segoe UI|12"
                                                        << "-----|Segoe UI|13"
                                                        << "hello wo|rld again";
        // With the caret at 2, outside the changed word, both steps leave it at 11, the end of
        // "world". The character after it is a plain space, so nothing is toggled even after the
        // redo.
        QTest::newRow("bold, caret elsewhere, keys") << "bold"
                                                     << "keys" << 2 << 2 << "-----|Segoe UI|12"
                                                     << "-----|Segoe UI|12"
                                                     << "hello world| again";
        // Typing "there" over "world" changes the text, so the caret goes to 11 after both the
        // undo and the redo.
        QTest::newRow("typed text, caret inside, keys") << "type"
                                                        << "keys" << 8 << 8 << "-----|Segoe UI|12"
                                                        << "-----|Segoe UI|12"
                                                        << "hello world| again / hello there| again";
    }

    void format_step_undone_and_redone()
    {
        QFETCH(QString, command);
        QFETCH(QString, road);
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QString, undone);
        QFETCH(QString, redone);
        QFETCH(QString, after);
        // Every row starts from the same 17-character line in Segoe UI at 12 points.
        fill_pieces(window_, {QStringLiteral("hello world again")});
        const auto place = [&](int from, int to) {
            QTextCursor cursor(window_.bodyField->document());
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            window_.bodyField->setTextCursor(cursor);
        };
        // "world" is selected, from 6 to 11, for every command, including the typing, which
        // replaces it.
        place(6, 11);
        if (command == u"bold")
            window_._tbBold->click();
        else if (command == u"italic")
            window_._tbItalic->click();
        else if (command == u"size up")
            window_._tbSizePlus->click();
        else
            press(window_.bodyField, QStringLiteral("there"));
        const auto step = [&](bool redo) {
            place(anchor, caret);
            if (road == u"keys") {
                press(window_.bodyField, redo ? QStringLiteral("<Ctrl+Shift+Z>") : QStringLiteral("<Ctrl+Z>"));
            } else if (road == u"toolbar") {
                (redo ? window_._tbRedo : window_._tbUndo)->click();
            } else {
                // The editor's own menu, as the menu key opens it, with its Undo or Redo chosen.
                QTimer::singleShot(0, this, [redo] {
                    QWidget *popup = QApplication::activePopupWidget();
                    QVERIFY(popup);
                    auto *action =
                        popup->findChild<QAction *>(redo ? QStringLiteral("edit-redo") : QStringLiteral("edit-undo"));
                    QVERIFY(action);
                    action->trigger();
                    popup->close();
                });
                QWidget *viewport = window_.bodyField->viewport();
                // The keyboard reason with the caret rectangle's center mimics the menu key, which
                // opens the menu at the caret.
                const QPoint point = window_.bodyField->cursorRect().center();
                QContextMenuEvent event(QContextMenuEvent::Keyboard, point, viewport->mapToGlobal(point));
                QApplication::sendEvent(viewport, &event);
            }
        };
        step(false);
        // The toolbar is waited for, since the refresh may follow the step, while the body and
        // caret are checked at once.
        QTRY_COMPARE(toolbar(window_), undone);
        // section 0 takes the part before " / ", and section -1 the part after it. For rows
        // without " / ", both give the whole string.
        QCOMPARE(dump(window_), after.section(QStringLiteral(" / "), 0, 0));
        step(true);
        QTRY_COMPARE(toolbar(window_), redone);
        QCOMPARE(dump(window_), after.section(QStringLiteral(" / "), -1));
    }

private:
    // A single window is shown once and shared by every test and row. Each test resets the body
    // itself, while the toolbar state carries over.
    HostWindow window_;
};

QTEST_MAIN(TestToolbarState)
#include "tst_toolbar_state.moc"
