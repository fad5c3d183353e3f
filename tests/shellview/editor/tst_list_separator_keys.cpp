// Enter, Backspace and Delete in the body editor around list lines and separator lines: the
// resulting lines, prefixes, spacing and rules, one undo step per edit, and a view that stays.
#include "editor/editor_fixture.h"

#include <glyphrun/separators.h>

#include <QInputMethodEvent>
#include <QTextLayout>

namespace {

// Count handed to set_body, snapshot and dump as their second argument wherever the view's
// scrolling is checked. enter_on_the_last_visible_line needs the view to scroll after Enter, so
// that test and keys run with this count, while the other tests leave it out.
constexpr int FILLER = 30;

} // namespace

// One shared HostWindow serves every slot and data row. Each test begins with set_body, so the
// body text and caret come from that call and not from the test that ran before it.
class TestListSeparatorKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so the window is shown and the body editor has focus for every
    // row that follows.
    void initTestCase() { show_with_body_focus(window_); }

    // Rows use one notation. In body and expected, "|" is the caret and "{" is the other end of a
    // selection: for example, "a\n|\n<hr>{" is selected up from the rule to the empty line. "<hr>"
    // is a separator line. In keys, "<Name>" is one key press and any other character is typed as
    // text.
    void keys_data()
    {
        // The expected column is what dump prints after the keys, in the same notation as body.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");

        // Enter on list lines.
        QTest::newRow("bullet continues") << "\u2022 one|"
                                          << "<Return>"
                                          << "\u2022 one \u21933\n\u2022 |";
        // The new item's number is one more than the current one, and it carries into a new digit:
        // 9 becomes 10.
        QTest::newRow("one digit continues") << "9. nine|"
                                             << "<Return>"
                                             << "9. nine \u21933\n10. |";
        // Two-digit numbers continue: 41 gives 42.
        QTest::newRow("two digits continue") << "41. a|"
                                             << "<Return>"
                                             << "41. a \u21933\n42. |";
        // Three-digit numbers continue too: 123 gives 124. The next row shows that a four-digit
        // number is not a list prefix.
        QTest::newRow("three digits continue") << "123. x|"
                                               << "<Return>"
                                               << "123. x \u21933\n124. |";
        // "1234. " is not a list prefix, so Enter is a plain line break with no new prefix.
        QTest::newRow("four digits do not") << "1234. x|"
                                            << "<Return>"
                                            << "1234. x\n|";
        // The period must be followed by a space; "1." touching the text is ordinary text.
        QTest::newRow("no space after the period") << "1.x|"
                                                   << "<Return>"
                                                   << "1.x\n|";
        // Only digits may come before the period. "1.5." is not a prefix, because the first period
        // is followed by a digit and not by a space.
        QTest::newRow("decimal number") << "1.5. x|"
                                        << "<Return>"
                                        << "1.5. x\n|";
        // A letter among the digits also makes the line ordinary text.
        QTest::newRow("digit and letter") << "1a. x|"
                                          << "<Return>"
                                          << "1a. x\n|";
        // The line is split after the prefix and not at the caret. The old line keeps just "• ",
        // and "one" moves to a new item with a fresh bullet. The caret lands after that bullet.
        QTest::newRow("caret at the line start still continues") << "\u2022 |one"
                                                                 << "<Return>"
                                                                 << "\u2022  \u21933\n\u2022 |one";
        // A caret before the bullet counts as being at the end of the prefix, so the bullet is
        // never split off from its line.
        QTest::newRow("caret before the bullet") << "|\u2022 one"
                                                 << "<Return>"
                                                 << "\u2022  \u21933\n\u2022 |one";
        // A caret inside the prefix is treated the same way as one at the end of it.
        QTest::newRow("caret inside the bullet prefix") << "\u2022| one"
                                                        << "<Return>"
                                                        << "\u2022  \u21933\n\u2022 |one";
        // A caret inside the digits does not cut the number. The whole 12 stays on the first line,
        // and the next item is numbered 13.
        QTest::newRow("caret inside the number") << "1|2. one"
                                                 << "<Return>"
                                                 << "12.  \u21933\n13. |one";
        // A caret before the period likewise keeps "1." together; the new item is numbered 2.
        QTest::newRow("caret before the number's period") << "1|. one"
                                                          << "<Return>"
                                                          << "1.  \u21933\n2. |one";
        // The text after the caret keeps its leading space and moves after the new "• " prefix.
        QTest::newRow("middle of a bullet item") << "\u2022 one| two"
                                                 << "<Return>"
                                                 << "\u2022 one \u21933\n\u2022 | two";
        // A numbered item splits the same way: "cd" moves to item 3.
        QTest::newRow("middle of a numbered item") << "2. ab|cd"
                                                   << "<Return>"
                                                   << "2. ab \u21933\n3. |cd";
        // Enter on an item with nothing after its prefix ends the list. The prefix is removed and
        // no new line is added.
        QTest::newRow("empty bullet ends the list") << "\u2022 one\n\u2022 |"
                                                    << "<Return>"
                                                    << "\u2022 one\n|";
        // A number followed only by spaces also counts as an empty item, and all of it is removed.
        QTest::newRow("number and spaces end the list") << "1. one\n2.   |"
                                                        << "<Return>"
                                                        << "1. one\n|";
        // Ending the list on a middle item leaves the item below it, "• c", unchanged.
        QTest::newRow("bullet between items ends there") << "\u2022 a\n\u2022 |\n\u2022 c"
                                                         << "<Return>"
                                                         << "\u2022 a\n|\n\u2022 c";
        // A line with no prefix gets a plain line break.
        QTest::newRow("plain line") << "one|"
                                    << "<Return>"
                                    << "one\n|";
        // Ctrl+Return takes the same path as Return.
        QTest::newRow("Ctrl+Enter is Enter") << "\u2022 one|"
                                             << "<Ctrl+Return>"
                                             << "\u2022 one \u21933\n\u2022 |";
        // The keypad Enter key behaves like Return.
        QTest::newRow("keypad Enter is Enter") << "\u2022 one|"
                                               << "<Enter>"
                                               << "\u2022 one \u21933\n\u2022 |";
        // Shift+Return puts a soft break, shown as ↵, inside the same line, so no new item or
        // prefix is made.
        QTest::newRow("Shift+Enter breaks the line softly") << "\u2022 one|"
                                                            << "<Shift+Return>"
                                                            << "\u2022 one\u21B5|";
        // The selected "ne" is deleted first. The item then continues from where the caret is
        // left.
        QTest::newRow("selection replaced by the new item") << "\u2022 o{ne|"
                                                            << "<Return>"
                                                            << "\u2022 o \u21933\n\u2022 |";

        // Typed separator lines.
        QTest::newRow("dashes") << "a\n---|"
                                << "<Return>"
                                << "a\n<hr>\n|";
        // Spaces around a run of one repeated rule character are allowed; the whole line becomes a
        // separator.
        QTest::newRow("equals with spaces") << "  =====  |"
                                            << "<Return>"
                                            << "<hr>\n|";
        // Three underscores also make a rule.
        QTest::newRow("underscores") << "___|"
                                     << "<Return>"
                                     << "<hr>\n|";
        // Three box-drawing characters also make a rule.
        QTest::newRow("box drawing") << "\u2500\u2500\u2500|"
                                     << "<Return>"
                                     << "<hr>\n|";
        // Two dashes are too few. The rows above that do make a rule all have at least three
        // characters.
        QTest::newRow("two dashes stay text") << "--|"
                                              << "<Return>"
                                              << "--\n|";
        // The characters must all be the same; "-=-" stays as text.
        QTest::newRow("mixed characters stay text") << "-=-|"
                                                    << "<Return>"
                                                    << "-=-\n|";
        // The line only becomes a rule when Enter is pressed at its end. With the caret inside,
        // Enter is an ordinary split.
        QTest::newRow("caret inside the rule splits") << "-|--"
                                                      << "<Return>"
                                                      << "-\n|--";
        // The dash line between two bullets becomes a rule, and the new line under it has no
        // bullet. The item below stays as it is.
        QTest::newRow("rule between list items") << "\u2022 a\n---|\n\u2022 b"
                                                 << "<Return>"
                                                 << "\u2022 a\n<hr>\n|\n\u2022 b";
        // Enter on an existing rule keeps the rule and opens an empty line under it.
        QTest::newRow("Enter on a separator line") << "a\n<hr>|\nb"
                                                   << "<Return>"
                                                   << "a\n<hr>\n|\nb";

        // Backspace and Delete on and next to separator lines.
        QTest::newRow("Backspace on a separator line") << "a\n<hr>|\nb"
                                                       << "<Backspace>"
                                                       << "a\n|\nb";
        // Delete on a rule, like Backspace, turns it into an empty line and leaves the lines
        // around it in place.
        QTest::newRow("Delete on a separator line") << "a\n<hr>|\nb"
                                                    << "<Delete>"
                                                    << "a\n|\nb";
        // Backspace at the start of the line below a rule removes the rule. "b" stays on its own
        // line and is not joined to "a".
        QTest::newRow("Backspace at the start below a rule") << "a\n<hr>\n|b"
                                                             << "<Backspace>"
                                                             << "a\n|b";
        // Away from the line's start, Backspace is ordinary and leaves the rule above alone.
        QTest::newRow("Backspace inside the line below a rule") << "a\n<hr>\nb|c"
                                                                << "<Backspace>"
                                                                << "a\n<hr>\n|c";
        // Delete at the end of the line above a rule removes the rule, and "b" keeps its own line.
        QTest::newRow("Delete at the end above a rule") << "a|\n<hr>\nb"
                                                        << "<Delete>"
                                                        << "a|\nb";
        // Text is never typed into a rule. It goes on a new line opened below the rule.
        QTest::newRow("typing on a rule opens a line below") << "a\n<hr>|\nb"
                                                             << "x"
                                                             << "a\n<hr>\nx|\nb";
        // An empty line already below the rule is reused, so no second empty line is added.
        QTest::newRow("typing on a rule uses the empty line below") << "a\n<hr>|\n\nb"
                                                                    << "x"
                                                                    << "a\n<hr>\nx|\nb";
        // A rule directly below does not count as an empty line, so a new line is put between the
        // two rules.
        QTest::newRow("typing on a rule above another rule") << "<hr>|\n<hr>"
                                                             << "x"
                                                             << "<hr>\nx|\n<hr>";
        // Tab follows the same rule as typed text.
        QTest::newRow("Tab on a rule goes below it") << "a\n<hr>|\nb"
                                                     << "<Tab>"
                                                     << "a\n<hr>\n\t|\nb";
        // The selection covers the empty line and the rule, and both are replaced by the typed
        // text. Only "b" remains below.
        QTest::newRow("typing over an empty line selected up from a rule") << "a\n|\n<hr>{\nb"
                                                                           << "xy"
                                                                           << "a\nxy|\nb";
        // When the selection runs from the start of "a" through the rule, "a" and the rule are
        // both replaced.
        QTest::newRow("typing over a whole line selected up from a rule") << "|a\n<hr>{\nb"
                                                                          << "xy"
                                                                          << "xy|\nb";
        // When the selection starts at the end of "a", the rule goes and the text is added to "a".
        QTest::newRow("typing over a line end selected up from a rule") << "a|\n<hr>{\nb"
                                                                        << "x"
                                                                        << "ax|\nb";
        // The direction of the selection does not matter. Here the anchor is on the empty line and
        // the caret is on the rule.
        QTest::newRow("typing over an empty line selected down onto a rule") << "a\n{\n<hr>|\nb"
                                                                             << "xy"
                                                                             << "a\nxy|\nb";
        // The rule is the last line here, and a selection of the whole body is replaced by "x"
        // alone.
        QTest::newRow("typing over everything down onto a last rule") << "{a\n<hr>|"
                                                                      << "x"
                                                                      << "x|";
        // Tab over such a selection replaces it, just as typed text does.
        QTest::newRow("Tab over a selection up from a rule") << "a\n|\n<hr>{\nb"
                                                             << "<Tab>"
                                                             << "a\n\t|\nb";
        // Shift+Return over the same selection leaves a soft break in its place.
        QTest::newRow("Shift+Enter over a selection up from a rule") << "a\n|\n<hr>{\nb"
                                                                     << "<Shift+Return>"
                                                                     << "a\n\u21B5|\nb";
        // On a rule, Shift+Return moves below it, just as typed text does.
        QTest::newRow("Shift+Enter on a rule goes below it") << "a\n<hr>|\nb"
                                                             << "<Shift+Return>"
                                                             << "a\n<hr>\n\u21B5|\nb";
        // With no line after the last rule, a new one is made to hold the soft break.
        QTest::newRow("Shift+Enter on the last rule") << "a\n<hr>|"
                                                      << "<Shift+Return>"
                                                      << "a\n<hr>\n\u21B5|";
        // A no-break space is treated as typed text and not as a key.
        QTest::newRow("no-break space on a rule goes below it") << "a\n<hr>|\nb"
                                                                << "\u00A0"
                                                                << "a\n<hr>\n\u00A0|\nb";
        // Tab in an ordinary line inserts a tab character.
        QTest::newRow("Tab in a line") << "a|b"
                                       << "<Tab>"
                                       << "a\t|b";

        // Backspace and Delete at and around list prefixes.
        QTest::newRow("Backspace right after the bullet") << "\u2022 a\n\u2022 |b"
                                                          << "<Backspace>"
                                                          << "\u2022 a\n\u2022|b";
        // Backspace inside a prefix deletes just one character, the period.
        QTest::newRow("Backspace inside a number prefix") << "1. a\n2.| b"
                                                          << "<Backspace>"
                                                          << "1. a\n2| b";
        // After a five-digit number, Backspace deletes only the space, the same as after a bullet.
        QTest::newRow("Backspace after a long number prefix") << "1. a\n12345. |b"
                                                              << "<Backspace>"
                                                              << "1. a\n12345.|b";
        // Delete inside a number prefix removes a single digit.
        QTest::newRow("Delete inside a number prefix") << "1. a\n|2. b"
                                                       << "<Delete>"
                                                       << "1. a\n|. b";
        // Backspace at the very start of an item joins the whole line, prefix and all, onto the
        // end of the line above.
        QTest::newRow("Backspace at a list line start joins") << "\u2022 a\n|\u2022 b"
                                                              << "<Backspace>"
                                                              << "\u2022 a|\u2022 b";
        // Delete at the end of an item pulls the next line, with its prefix, onto this one. The
        // item after it stays on its own line.
        QTest::newRow("Delete at a list line end joins") << "\u2022 a|\n\u2022 b\n\u2022 c"
                                                         << "<Delete>"
                                                         << "\u2022 a|\u2022 b \u21933\n\u2022 c";
        // Backspace after the last item's bullet removes only the space.
        QTest::newRow("Backspace after the prefix of the last item") << "\u2022 a\n\u2022 b\n\u2022 |c"
                                                                     << "<Backspace>"
                                                                     << "\u2022 a \u21933\n\u2022 b\n\u2022|c";
        // A selection that spans two items is deleted as a whole, and the first item's prefix
        // stays.
        QTest::newRow("Backspace over a selection in two items") << "\u2022 {a\n\u2022 b|"
                                                                 << "<Backspace>"
                                                                 << "\u2022 |";
        // In a line with no prefix, Backspace deletes one character as usual.
        QTest::newRow("Backspace inside ordinary text") << "abc|"
                                                        << "<Backspace>"
                                                        << "ab|";
    }

    // Every row ends with one edit: it is one undo step, and neither it nor its undo moves the
    // view, which shows the caret's line in its middle.
    void keys()
    {
        // The rows come from keys_data.
        QFETCH(QString, body);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        // The filler lines make the view scroll, so a change in its position can be seen.
        set_body(window_, body, FILLER);
        // The snapshot is taken before any key is pressed, so a single undo can be compared with
        // it later.
        const BodySnapshot before = snapshot(window_, FILLER);
        // This scroll position is checked against the view after the edit and again after the
        // undo.
        const int scrolled = window_.bodyField->verticalScrollBar()->value();

        // press sends the whole keys string to the body field.
        press(window_.bodyField, keys);
        // The dump uses the same notation as the expected column.
        QCOMPARE(dump(window_, FILLER), expected);
        // The edit must not move the view.
        QCOMPARE(window_.bodyField->verticalScrollBar()->value(), scrolled);

        // One Ctrl+Z is enough only if the whole edit was recorded as a single undo step.
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        const BodySnapshot undone = snapshot(window_, FILLER);
        // Both the visible lines and the stored form must match what they were before.
        QCOMPARE(undone.lines, before.lines);
        // QVERIFY with == is used here, so a failure reports no values; only the lines above it
        // are printed by QCOMPARE.
        QVERIFY(undone.stored == before.stored);
        // The undo must not move the view either.
        QCOMPARE(window_.bodyField->verticalScrollBar()->value(), scrolled);
    }

    // Text an input method commits (a dead key, a Chinese or Japanese input method, the emoji
    // panel) goes where a typed character goes, in one undo step, and the rule stays a rule.
    void input_method_commit_data()
    {
        // Commit strings arrive as a whole, with no key events, so this path is separate from the
        // typed keys in keys_data.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        // A composed letter committed on a rule goes on a new line below the rule.
        QTest::newRow("dead key on a rule") << "a\n<hr>|\nb"
                                            << "\u00e4"
                                            << "a\n<hr>\n\u00e4|\nb";
        // A two-character commit reuses the empty line below the rule, just as typing does.
        QTest::newRow("Chinese on a rule, empty line below") << "a\n<hr>|\n\nb"
                                                             << "\u4f60\u597d"
                                                             << "a\n<hr>\n\u4f60\u597d|\nb";
        // The emoji lies outside the Basic Multilingual Plane, so the commit holds a surrogate
        // pair. It still goes below the last rule.
        QTest::newRow("emoji panel on the last rule") << "a\n<hr>|"
                                                      << "\U0001F600"
                                                      << "a\n<hr>\n\U0001F600|";
        // A rule right below is not reused; a new line is put between the two rules.
        QTest::newRow("rule above another rule") << "<hr>|\n<hr>"
                                                 << "\u00e9"
                                                 << "<hr>\n\u00e9|\n<hr>";
        // The selection of the empty line and the rule is replaced by the commit.
        QTest::newRow("selection up from a rule") << "a\n|\n<hr>{\nb"
                                                  << "\u00e4"
                                                  << "a\n\u00e4|\nb";
        // On an ordinary line the commit is simply inserted, and the rule below is unchanged.
        QTest::newRow("ordinary line") << "a|\n<hr>"
                                       << "\u00e4"
                                       << "a\u00e4|\n<hr>";
    }

    // Unlike keys, this runs with no filler and does not check the view's position.
    void input_method_commit()
    {
        QFETCH(QString, body);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        set_body(window_, body);
        const BodySnapshot before = snapshot(window_);
        // Only a commit string is set, with no preedit text, so the event is a pure commit.
        QInputMethodEvent committed;
        committed.setCommitString(commit);
        // sendEvent delivers the event synchronously, so the result can be checked right away.
        QCoreApplication::sendEvent(window_.bodyField, &committed);
        QCOMPARE(dump(window_), expected);

        // A single undo must undo the whole commit.
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        const BodySnapshot undone = snapshot(window_);
        QCOMPARE(undone.lines, before.lines);
        QVERIFY(undone.stored == before.stored);
    }

    // A composition that starts on a rule shows, and is committed, on the line below it.
    void composition_starts_below_a_rule()
    {
        // The caret is at the end of a rule.
        set_body(window_, QStringLiteral("a\n<hr>|\nb"));
        // A preedit of "ni" with no attributes is the start of the composition.
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        QCoreApplication::sendEvent(window_.bodyField, &composing);
        // Preedit text is not part of the line's text, so the dump shows an empty line. The caret
        // has already moved below the rule before anything is committed.
        QCOMPARE(dump(window_), QStringLiteral("a\n<hr>\n|\nb"));
        // The preedit is on the layout of the caret's line, which is the new line and not the
        // rule.
        QCOMPARE(window_.bodyField->textCursor().block().layout()->preeditAreaText(), QStringLiteral("ni"));
        QInputMethodEvent committed;
        // The commit replaces the preedit on that same line.
        committed.setCommitString(QStringLiteral("\u4f60"));
        QCoreApplication::sendEvent(window_.bodyField, &committed);
        QCOMPARE(dump(window_), QStringLiteral("a\n<hr>\n\u4f60|\nb"));
        // In the encoded text the rule is written as glyphrun::SEPARATOR_LINE, and the committed
        // character has its own line between the rule and "b".
        QCOMPARE(shellview::encode_document_full(window_.bodyField->document()).text,
                 u"a\n"_qs + glyphrun::SEPARATOR_LINE + u"\n\u4f60\nb"_qs);
    }

    // Ordinary deletions merge into one undo step, as the editor's own do; those that touch a
    // list prefix or join lines are each a step of their own.
    void deletions_undo_data()
    {
        // after_one_undo is the body after the keys are pressed and then a single Ctrl+Z.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after_one_undo");
        // Both backspaces are undone together, so they were merged into one step.
        QTest::newRow("backspaces in ordinary text") << "abcd|"
                                                     << "<Backspace><Backspace>"
                                                     << "abcd";
        // Deletes merge into one step in the same way.
        QTest::newRow("deletes in ordinary text") << "|abcd"
                                                  << "<Delete><Delete>"
                                                  << "abcd";
        // The first two backspaces remove "b" and "a" as one step. The third removes the space of
        // the prefix as a step of its own, so a single undo brings back only that space: "• ".
        QTest::newRow("backspaces into a prefix") << "\u2022 ab|"
                                                  << "<Backspace><Backspace><Backspace>"
                                                  << "\u2022 ";
        // The first backspace joins the lines into "a|b", and the second deletes "a". One undo
        // brings back only "a", which shows that the join was a separate step.
        QTest::newRow("backspace joining lines") << "a\n|b"
                                                 << "<Backspace><Backspace>"
                                                 << "ab";
    }

    // No filler is used here, and the view's position is not checked.
    void deletions_undo()
    {
        QFETCH(QString, body);
        QFETCH(QString, keys);
        QFETCH(QString, after_one_undo);
        set_body(window_, body);
        press(window_.bodyField, keys);
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        // The rows' expected strings have no caret mark; dump gets 0 filler and false here.
        QCOMPARE(dump(window_, 0, false), after_one_undo);
    }

    // The editor forgets the typing format on a second empty line in a row; Enter keeps it.
    void enter_keeps_the_typing_format()
    {
        // The body starts empty, so everything typed takes the current format set below.
        set_body(window_, QStringLiteral("|"));
        QTextCharFormat bold;
        // Weight, size and family are all set, so a loss of any one of them would show.
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(20);
        bold.setFontFamilies({QStringLiteral("Courier New")});
        // The format is set after set_body, so the body's own text does not take it.
        window_.bodyField->setCurrentCharFormat(bold);
        // After "x", the Returns make a run of empty lines, and then "y" is typed on the last of
        // them.
        press(window_.bodyField, QStringLiteral("x<Return><Return><Return>y"));
        // The cursor is moved to the end of the last line; QTextCursor::charFormat there gives the
        // format of the "y" just before it.
        QTextCursor last(window_.bodyField->document()->lastBlock());
        last.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(last.block().text(), QStringLiteral("y"));
        // fontWeight returns an int, so the enum value is cast to int for the comparison.
        QCOMPARE(last.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(last.charFormat().fontPointSize(), 20.0);
        QCOMPARE(last.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
    }

    // A line opened right after an emoji picture types ordinary text.
    void enter_after_a_picture_types_text()
    {
        // The square brackets are the dump's notation for the emoji picture, and the caret is
        // right after it.
        set_body(window_, QStringLiteral("a[\U0001F600]|"));
        // A new line is opened, and "b" is typed at its start.
        press(window_.bodyField, QStringLiteral("<Return>b"));
        // "b" appears outside the brackets, so it was typed as ordinary text and not as part of a
        // picture.
        QCOMPARE(dump(window_), QStringLiteral("a[\U0001F600]\nb|"));
    }

    // At the bottom of the view Enter scrolls just far enough to show the new line.
    void enter_on_the_last_visible_line()
    {
        // The filler makes the body taller than the view, so lines exist below the last visible
        // one.
        set_body(window_, QStringLiteral("|"), FILLER);
        // A point 4 pixels inside the bottom-left corner of the viewport hits the last line that
        // can be seen.
        QTextEdit *edit = window_.bodyField;
        const QTextBlock last_visible = edit->cursorForPosition(QPoint(4, edit->viewport()->height() - 4)).block();
        QTextCursor caret(last_visible);
        // Moving to the end of that line makes Return open a new line just below the visible area.
        caret.movePosition(QTextCursor::EndOfBlock);
        edit->setTextCursor(caret);
        const int before = edit->verticalScrollBar()->value();
        press(edit, QStringLiteral("<Return>"));
        const int after = edit->verticalScrollBar()->value();
        // The scroll bar value must grow so that the new line comes into view.
        QVERIFY2(after > before, "the view follows the new line");
        // The view may move by at most three line heights, which allows some slack but rules out a
        // jump to a distant position.
        QVERIFY2(after - before <= 3 * edit->cursorRect().height(), "and goes no further than that");
        // cursorRect is in viewport coordinates, so this checks that the caret can be seen.
        QVERIFY(edit->viewport()->rect().contains(edit->cursorRect()));
    }

private:
    // This one window is shared by every slot; each test resets its body at the start.
    HostWindow window_;
};

// QTEST_MAIN creates the application and runs each private slot in order. The included .moc file
// is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestListSeparatorKeys)
#include "tst_list_separator_keys.moc"
