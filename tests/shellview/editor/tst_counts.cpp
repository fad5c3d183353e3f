// The footer's counters show what a word processor counts once the body is pasted there.
#include "editor/editor_fixture.h"

class TestCounts : public QObject {
    Q_OBJECT

private slots:
    // The window is shown once and reused by every row and test, so each test sets the body itself
    // before reading the counters.
    void initTestCase() { show_with_body_focus(window_); }

    // In each body "|" marks where the caret is left and is not counted: "hello world|" gives 11
    // characters, the length of "hello world" alone.
    void counts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("words");
        QTest::newRow("empty body") << "|"
                                    << "Characters: 0"
                                    << "Words: 0";
        QTest::newRow("two words") << "hello world|"
                                   << "Characters: 11"
                                   << "Words: 2";
        // Twelve thousand three hundred and forty-five characters are expected as "12345", with no
        // group separator in the number.
        QTest::newRow("plain digits past a thousand") << QString(12345, u'x') + u'|' << "Characters: 12345"
                                                      << "Words: 1";
        // "ab\ncd" gives 4, so the single break between two lines adds no character.
        QTest::newRow("paragraph break is not counted") << "ab\ncd|"
                                                        << "Characters: 4"
                                                        << "Words: 2";
        // The separator line between "ab" and "cd" adds neither a character nor a word, leaving
        // the same 4 and 2 as the plain break.
        QTest::newRow("separator line adds nothing") << "ab\n<hr>\ncd|"
                                                     << "Characters: 4"
                                                     << "Words: 2";
        // The soft break counts as one character (a, b, break, c, d make 5) and also ends a word.
        QTest::newRow("soft break counts and splits") << "ab\u21B5cd|"
                                                      << "Characters: 5"
                                                      << "Words: 2";
        // Only two letters, yet 6 are expected: a blank line between two lines is counted, unlike
        // the single break of the "ab\ncd" row.
        QTest::newRow("blank line as pasted") << "a\n\nb|"
                                              << "Characters: 6"
                                              << "Words: 2";
        // The emoji takes two UTF-16 units but is expected as one character: emoji, space and "a"
        // make 3.
        QTest::newRow("emoji as text") << "\U0001F600 a|"
                                       << "Characters: 3"
                                       << "Words: 2";
        // A picture of the emoji is counted the same as the typed emoji, one character and one
        // word.
        QTest::newRow("emoji as a picture") << "[\U0001F600] a|"
                                            << "Characters: 3"
                                            << "Words: 2";
        // The heart followed by a variation selector is expected as one character, not two.
        QTest::newRow("variation selector is not counted") << "\u2764\uFE0F|"
                                                           << "Characters: 1"
                                                           << "Words: 1";
        // The bullet and its space are counted as characters (6 in all) but the bullet is not a
        // word.
        QTest::newRow("bullet line") << "\u2022 word|"
                                     << "Characters: 6"
                                     << "Words: 1";
        // Unlike the bullet, "1." counts as a word, so "1. word" gives 2 words and 7 characters.
        QTest::newRow("numbered line") << "1. word|"
                                       << "Characters: 7"
                                       << "Words: 2";
        // En dash, em dash and bullet between letters each count as a character and split the
        // letters into 4 words.
        QTest::newRow("dashes and bullets split words") << "a\u2013b\u2014c\u2022d|"
                                                        << "Characters: 7"
                                                        << "Words: 4";
        QTest::newRow("hyphen does not") << "well-known|"
                                         << "Characters: 10"
                                         << "Words: 1";
        // The body is stored, and so pasted, without white space at either end.
        QTest::newRow("Enter after the last line") << "Hello\n|"
                                                   << "Characters: 5"
                                                   << "Words: 1";
        // Trailing empty lines are stripped, as in the row above, so only "Hello" is counted.
        QTest::newRow("empty lines after the text") << "Hello\n\n\n|"
                                                    << "Characters: 5"
                                                    << "Words: 1";
        // The caret sits before "Hello"; the leading empty lines are stripped and add nothing.
        QTest::newRow("empty lines before the text") << "\n\n|Hello"
                                                     << "Characters: 5"
                                                     << "Words: 1";
        // A body of empty lines only strips to nothing and counts as empty.
        QTest::newRow("only empty lines") << "\n\n|"
                                          << "Characters: 0"
                                          << "Words: 0";
        // The leading spaces and the trailing space and no-break space are stripped, leaving "a b"
        // with 3 characters.
        QTest::newRow("spaces around the text") << "  a b \u00A0|"
                                                << "Characters: 3"
                                                << "Words: 2";
        // The blank line between "a" and "b" still gives 6, as in the "blank line as pasted" row,
        // while the breaks at both ends are stripped.
        QTest::newRow("blank line inside still counts") << "\na\n\nb\n|"
                                                        << "Characters: 6"
                                                        << "Words: 2";
        // Accents held apart from their letter are pasted as the accented letter they make.
        QTest::newRow("accent held apart") << "cafe\u0301|"
                                           << "Characters: 4"
                                           << "Words: 1";
        // Both marks join the "e", so V, i, the accented letter and t make 4 characters.
        QTest::newRow("stacked accents held apart") << "Vie\u0323\u0302t|"
                                                    << "Characters: 4"
                                                    << "Words: 1";
        // Here the mark does not join "q" and is counted on its own, giving 2.
        QTest::newRow("accent without a letter to join") << "q\u0301|"
                                                         << "Characters: 2"
                                                         << "Words: 1";
        // Spaces at the end of a line that is not the last one are kept: "a", two spaces and "b"
        // make 4.
        QTest::newRow("spaces ending an inner line count") << "a  \nb|"
                                                           << "Characters: 4"
                                                           << "Words: 2";
    }

    // The labels are read straight after set_body, with no wait in between, so the counters must
    // already show the new body.
    void counts()
    {
        QFETCH(QString, body);
        QFETCH(QString, characters);
        QFETCH(QString, words);
        set_body(window_, body);
        QCOMPARE(window_.charCountLabel->text(), characters);
        QCOMPARE(window_.wordCountLabel->text(), words);
    }

    // Typing refreshes the counters; a format change refreshes them with the same numbers.
    void refreshed_by_edits()
    {
        // "one two" plus " three" is 13 characters and 3 words.
        set_body(window_, QStringLiteral("one two|"));
        press(window_.bodyField, QStringLiteral(" three"));
        QCOMPARE(window_.charCountLabel->text(), QStringLiteral("Characters: 13"));
        QCOMPARE(window_.wordCountLabel->text(), QStringLiteral("Words: 3"));
        // Clearing both labels makes the checks after the bold click prove that the click rewrote
        // them, not that the old text was left.
        window_.charCountLabel->clear();
        window_.wordCountLabel->clear();
        // A fresh cursor starts at 0; moving it to End with KeepAnchor selects the whole body for
        // the bold click.
        QTextCursor all(window_.bodyField->document());
        all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        window_.bodyField->setTextCursor(all);
        window_._tbBold->click();
        QCOMPARE(window_.charCountLabel->text(), QStringLiteral("Characters: 13"));
        QCOMPARE(window_.wordCountLabel->text(), QStringLiteral("Words: 3"));
    }

private:
    HostWindow window_;
};

QTEST_MAIN(TestCounts)
#include "tst_counts.moc"
