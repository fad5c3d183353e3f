// The toolbar's formatting commands: size steps over mixed runs and pictures, bold, italic and
// underline decided by the moving end of the selection, and list switching over mixed lines.
#include "common/constants.h"
#include "document/point_sizes.h"
#include "editor/editor_fixture.h"
#include "shellview/body_format.h"

namespace {

// SemiBold is not a toolbar command: it gives "b" a weight of 600 so that has_style can show that
// the bold button does not take such text as bold.
enum class Style { Bold, Italic, Underline, SemiBold };

// The format carries only the one property of the style, so the runs it is merged into keep
// everything else.
QTextCharFormat style_format(Style style)
{
    QTextCharFormat fmt;
    switch (style) {
    case Style::Bold: fmt.setFontWeight(QFont::Bold); break;
    case Style::Italic: fmt.setFontItalic(true); break;
    case Style::Underline: fmt.setFontUnderline(true); break;
    case Style::SemiBold: fmt.setFontWeight(QFont::DemiBold); break;
    }
    return fmt;
}

// Bold and SemiBold are both tested against QFont::Bold (700), so a DemiBold (600) character reads
// as not bold.
bool has_style(const QTextCharFormat &fmt, Style style)
{
    switch (style) {
    case Style::Bold:
    case Style::SemiBold: return fmt.fontWeight() >= QFont::Bold;
    case Style::Italic: return fmt.fontItalic();
    case Style::Underline: return fmt.fontUnderline();
    }
    // Reached only for a value outside the enum, since each case above returns.
    return false;
}

// SemiBold falls to the default and is toggled with the bold button.
QPushButton *button_for(HostWindow &window, Style style)
{
    switch (style) {
    case Style::Italic: return window._tbItalic;
    case Style::Underline: return window._tbUnder;
    default: return window._tbBold;
    }
}

// The anchor is set first and the position moved with KeepAnchor, so position is the moving end;
// position below anchor gives a backward selection.
void select(HostWindow &window, int anchor, int position)
{
    QTextCursor cursor(window.bodyField->document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    window.bodyField->setTextCursor(cursor);
}

// A cursor's charFormat is the format of the character before its position, so the cursor is
// placed at pos + 1 to read the character at pos.
QTextCharFormat format_at(HostWindow &window, int pos)
{
    QTextCursor cursor(window.bodyField->document());
    cursor.setPosition(pos + 1);
    return cursor.charFormat();
}

// "size" for text at that size, "pic size" for an emoji picture rendered for it.
void fill_sized(HostWindow &window, const QStringList &pieces)
{
    // Empties the body, leaving only the caret, so the pieces are the whole first line.
    set_body(window, QStringLiteral("|"));
    QTextCursor cursor(window.bodyField->document());
    for (const QString &piece : pieces) {
        // "pic 20" is sliced after its four-character prefix to 20.0, the size the picture is
        // drawn for; each picture takes one position.
        if (piece.startsWith(u"pic ")) {
            shellview::insert_emoji_image(cursor, QStringLiteral("\U0001F600"), piece.sliced(4).toDouble(), 1.0);
        } else {
            // Each text piece is "ab" at that point size, two positions; {"pic 12", "12", "pic
            // 12"} puts pictures at 0 and 3 and "ab" at 1 and 2.
            QTextCharFormat fmt;
            fmt.setFontPointSize(piece.toDouble());
            cursor.insertText(QStringLiteral("ab"), fmt);
        }
    }
}

// Every fragment as "size" with "!" when its size is explicit; pictures as "pic size".
QStringList fragment_sizes(HostWindow &window)
{
    QStringList out;
    // Only the first block is read, which is all that fill_sized writes.
    const QTextBlock block = window.bodyField->document()->firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat fmt = it.fragment().charFormat();
        const QString explicit_mark = fmt.boolProperty(shellview::EXPLICIT_SIZE_PROP) ? QStringLiteral("!") : QString();
        // Pictures report their emoji size property instead of a font point size; both numbers go
        // through QString::arg, so 11.0 prints as "11" and 9.5 as "9.5".
        if (fmt.isImageFormat())
            out << QStringLiteral("pic %1%2").arg(fmt.doubleProperty(shellview::EMOJI_SIZE_PROP)).arg(explicit_mark);
        else
            out << QStringLiteral("%1%2").arg(fmt.fontPointSize()).arg(explicit_mark);
    }
    return out;
}

} // namespace

class TestFormatting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { show_with_body_focus(window_); }

    // Each piece moves by one from its own size: 10, 14 and a picture at 20 become 11, 14 + 1 = 15
    // and 21, all marked explicit.
    void size_step_on_a_selection_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("mixed runs and a picture up")
            << QStringList{"10", "14", "pic 20"} << 1 << QStringList{"11!", "15!", "pic 21!"};
        // Fractional sizes keep their fraction: 10.5 steps down to 9.5.
        QTest::newRow("mixed runs and a picture down")
            << QStringList{"pic 9", "10.5", "12"} << -1 << QStringList{"pic 8!", "9.5!", "11!"};
        // Pieces that end at the same size become one.
        QTest::newRow("down to the lower limit") << QStringList{"1.5", "1"} << -1 << QStringList{"1!"};
        // 998.5 rises to 999 and 999 stays at the limit, so the two equal runs become one
        // fragment, as 1.5 and 1 do at 1 going down.
        QTest::newRow("up to the upper limit") << QStringList{"998.5", "999"} << 1 << QStringList{"999!"};
    }

    // Every slice moves from its own size and becomes explicit; one Ctrl+Z takes it all back.
    void size_step_on_a_selection()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, delta);
        QFETCH(QStringList, expected);
        fill_sized(window_, pieces);
        // characterCount includes the final paragraph separator, so minus one is the end of the
        // text and the selection covers every piece.
        select(window_, 0, window_.bodyField->document()->characterCount() - 1);
        // Taken before the click so that a single undo can be checked to bring back the exact
        // body.
        const BodySnapshot before = snapshot(window_);
        const QStringList sizes_before = fragment_sizes(window_);

        (delta > 0 ? window_._tbSizePlus : window_._tbSizeMinus)->click();
        QCOMPARE(fragment_sizes(window_), expected);
        // With a selection the click changes the text itself and records no size in
        // selected_sizes, unlike the caret-only test.
        QVERIFY(window_.selected_sizes.isEmpty());
        QVERIFY(window_.bodyField->textCursor().hasSelection());

        // One Ctrl+Z must undo the whole step, runs and pictures together, so the change has to be
        // made as one undo step.
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        QCOMPARE(fragment_sizes(window_), sizes_before);
        QVERIFY(snapshot(window_) == before);
    }

    // 12 steps to 13 and 10.5 to 11.5; at 999 going up and at 1 going down no size is chosen, so
    // the list stays empty.
    void size_step_without_a_selection_data()
    {
        QTest::addColumn<double>("typed_size");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<double>>("chosen");
        QTest::newRow("12 up") << 12.0 << 1 << QList<double>{13};
        QTest::newRow("10.5 up") << 10.5 << 1 << QList<double>{11.5};
        QTest::newRow("12 down") << 12.0 << -1 << QList<double>{11};
        QTest::newRow("999 up") << 999.0 << 1 << QList<double>{};
        QTest::newRow("1 down") << 1.0 << -1 << QList<double>{};
    }

    // The host chooses the size of the next typed text; the body does not change.
    void size_step_without_a_selection()
    {
        QFETCH(double, typed_size);
        QFETCH(int, delta);
        QFETCH(QList<double>, chosen);
        set_body(window_, QStringLiteral("|"));
        QTextCharFormat fmt;
        fmt.setFontPointSize(typed_size);
        // The typing format is set before "ab" is typed, so the caret ends after text of that
        // size.
        window_.bodyField->setCurrentCharFormat(fmt);
        press(window_.bodyField, QStringLiteral("ab"));
        const BodySnapshot before = snapshot(window_);
        // Cleared so that only sizes chosen by this click are compared.
        window_.selected_sizes.clear();
        (delta > 0 ? window_._tbSizePlus : window_._tbSizeMinus)->click();
        QCOMPARE(window_.selected_sizes, chosen);
        QVERIFY(snapshot(window_) == before);
    }

    // Pictures drawn anew at the new size stay inside the selection, also at its start, so
    // that a second step or size changes the same text and pictures again.
    void size_change_keeps_the_selection_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("size_box");
        QTest::addColumn<QStringList>("expected");
        const QStringList leading{"pic 12", "12", "pic 12"};
        // Pictures sit at 0 and 3 and "ab" at 1 and 2; the selection 0 to 4 covers all, and two
        // steps up from 12 end at 14.
        QTest::newRow("steps from a picture forwards")
            << leading << 0 << 4 << false << QStringList{"pic 14!", "14!", "pic 14!"};
        // The same range with the moving end at 0, the picture that is drawn anew.
        QTest::newRow("steps from a picture backwards")
            << leading << 4 << 0 << false << QStringList{"pic 14!", "14!", "pic 14!"};
        // Text at 0 and 1, picture at 2, text at 3 and 4; the selection 0 to 5 covers all.
        QTest::newRow("steps from text") << QStringList{"12", "pic 12", "12"} << 0 << 5 << false
                                         << QStringList{"14!", "pic 14!", "14!"};
        // The size box is given 18 and then 20, so the second size is what remains.
        QTest::newRow("size box from a picture forwards")
            << leading << 0 << 4 << true << QStringList{"pic 20!", "20!", "pic 20!"};
        QTest::newRow("size box from a picture backwards")
            << leading << 4 << 0 << true << QStringList{"pic 20!", "20!", "pic 20!"};
    }

    void size_change_keeps_the_selection()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(bool, size_box);
        QFETCH(QStringList, expected);
        fill_sized(window_, pieces);
        select(window_, anchor, position);
        // After each of the two changes the anchor and position must be exactly as first selected,
        // so a picture replaced at the selection's start must not push that end past it.
        for (int step = 0; step < 2; ++step) {
            if (size_box)
                shellview::apply_body_size(window_.bodyField, 18 + step * 2);
            else
                window_._tbSizePlus->click();
            const QTextCursor cursor = window_.bodyField->textCursor();
            QCOMPARE(cursor.anchor(), anchor);
            QCOMPARE(cursor.position(), position);
        }
        QCOMPARE(fragment_sizes(window_), expected);
    }

    // Moving end at 2 sits after the styled "b", so the click takes the style off both characters;
    // moving end at 0 sits by the plain "a", so it puts it on both.
    void style_by_the_moving_end_data()
    {
        QTest::addColumn<Style>("style");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("styled_after");
        // Body "ab" with only "b" styled.
        QTest::newRow("bold, left to right") << Style::Bold << 0 << 2 << false;
        QTest::newRow("bold, right to left") << Style::Bold << 2 << 0 << true;
        QTest::newRow("italic, left to right") << Style::Italic << 0 << 2 << false;
        QTest::newRow("italic, right to left") << Style::Italic << 2 << 0 << true;
        QTest::newRow("underline, left to right") << Style::Underline << 0 << 2 << false;
        QTest::newRow("underline, right to left") << Style::Underline << 2 << 0 << true;
        // At weight 600 "b" counts as not bold, so even a left-to-right selection makes both
        // characters bold.
        QTest::newRow("weight 600 is not bold") << Style::SemiBold << 0 << 2 << true;
    }

    void style_by_the_moving_end()
    {
        QFETCH(Style, style);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(bool, styled_after);
        set_body(window_, QStringLiteral("|"));
        QTextCursor cursor(window_.bodyField->document());
        // "a" gets an empty format and "b" only the style, so the two characters differ only in
        // that style.
        cursor.insertText(QStringLiteral("a"), QTextCharFormat());
        cursor.insertText(QStringLiteral("b"), style_format(style));
        select(window_, anchor, position);
        button_for(window_, style)->click();
        // Both characters are checked, so the click must set the style over the whole selection
        // rather than toggle each run.
        QCOMPARE(has_style(format_at(window_, 0), style), styled_after);
        QCOMPARE(has_style(format_at(window_, 1), style), styled_after);
        QCOMPARE(button_for(window_, style)->isChecked(), styled_after);
    }

    // Without a selection nothing changes, and the toggle goes on showing the text's state
    // although the click toggled it.
    void style_without_a_selection_data()
    {
        // Caret 0 is before the plain "a" and caret 1 before the styled "b", which decides whether
        // the button shows checked.
        QTest::addColumn<Style>("style");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("checked");
        // Body "ab" with only "b" styled; the character after the caret decides.
        QTest::newRow("bold off") << Style::Bold << 0 << false;
        QTest::newRow("bold on") << Style::Bold << 1 << true;
        QTest::newRow("italic off") << Style::Italic << 0 << false;
        QTest::newRow("italic on") << Style::Italic << 1 << true;
        QTest::newRow("underline off") << Style::Underline << 0 << false;
        QTest::newRow("underline on") << Style::Underline << 1 << true;
    }

    void style_without_a_selection()
    {
        QFETCH(Style, style);
        QFETCH(int, caret);
        QFETCH(bool, checked);
        set_body(window_, QStringLiteral("|"));
        QTextCursor cursor(window_.bodyField->document());
        cursor.insertText(QStringLiteral("a"), QTextCharFormat());
        cursor.insertText(QStringLiteral("b"), style_format(style));
        // Anchor and position are the same, so there is no selection.
        select(window_, caret, caret);
        const BodySnapshot before = snapshot(window_);
        button_for(window_, style)->click();
        // The body must be unchanged: without a selection the click formats no text.
        QVERIFY(snapshot(window_) == before);
        QCOMPARE(button_for(window_, style)->isChecked(), checked);
    }

    // "{" marks the selection's other end and "|" the caret; each line in the selection gets the
    // chosen prefix unless it already has that kind, which is taken off, and a number is the
    // line's place in the selection, so in "1. a", "b", "c" the first loses its number and the
    // others become 2 and 3.
    void list_switching_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("bullets");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three plain lines numbered") << "{a\nb\nc|" << false << "1. a \u21933\n2. b \u21933\n3. c";
        QTest::newRow("only the first numbered") << "{1. a\nb\nc|" << false << "a\n2. b \u21933\n3. c";
        QTest::newRow("bullet replaced by a number") << "{\u2022 a\nb|" << false << "1. a \u21933\n2. b";
        QTest::newRow("number, bullet, plain to bullets") << "{1. a\n\u2022 b\nc|" << true << "\u2022 a\nb\n\u2022 c";
        // The separator is left as it is and not counted, so "b" is numbered 2.
        QTest::newRow("separator line between") << "{a\n<hr>\nb|" << false << "1. a\n<hr>\n2. b";
        QTest::newRow("plain, bullet, number, separator to bullets")
            << "{a\n\u2022 b\n1. c\n<hr>\nd|" << true << "\u2022 a\nb\n\u2022 c\n<hr>\n\u2022 d";
        // The selection ends at the start of the "b" line, so that line is left out and only "a"
        // gets a bullet.
        QTest::newRow("selection ending at a line start") << "{a\n|b" << true << "\u2022 a\nb";
        QTest::newRow("selection backwards") << "|a\nb{" << true << "\u2022 a \u21933\n\u2022 b";
        // With only a caret, just the caret's line is switched.
        QTest::newRow("caret only") << "a\nb|" << false << "a\n1. b";
        QTest::newRow("bullet taken off") << "\u2022 a|" << true << "a";
        // A digit followed by a letter before the dot still reads as a number prefix and is taken
        // off.
        QTest::newRow("digit and letter count as a number") << "|1a. x" << false << "x";
        // Four digits are not read as a prefix, so the line gets "1. " in front of it.
        QTest::newRow("four digits do not") << "|1234. x" << false << "1. 1234. x";
        QTest::newRow("empty line") << "|" << true << "\u2022 ";
        QTest::newRow("before a picture") << "|[\U0001F600]" << true << "\u2022 [\U0001F600]";
    }

    // Prefixes and spacing change in one undo step.
    void list_switching()
    {
        QFETCH(QString, body);
        QFETCH(bool, bullets);
        QFETCH(QString, expected);
        set_body(window_, body);
        // Taken before the click; one Ctrl+Z must restore both the lines and the whole snapshot.
        const BodySnapshot before = snapshot(window_);
        (bullets ? window_._tbBullet : window_._tbNum)->click();
        QCOMPARE(dump(window_, 0, false), expected);
        press(window_.bodyField, QStringLiteral("<Ctrl+Z>"));
        QCOMPARE(snapshot(window_).lines, before.lines);
        QVERIFY(snapshot(window_) == before);
    }

    // A bullet before a bold, underlined link keeps the family and size but is plain text.
    void prefix_is_plain_text()
    {
        // The single line holds only the link, so the bullet goes before its first character.
        set_body(window_, QStringLiteral("|"));
        QTextCharFormat link;
        link.setFontWeight(QFont::Bold);
        link.setFontUnderline(true);
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://example.com/"));
        link.setFontFamilies({QStringLiteral("Courier New")});
        link.setFontPointSize(20);
        QTextCursor(window_.bodyField->document()).insertText(QStringLiteral("link"), link);
        select(window_, 0, 0);
        // Caret at 0 puts the bullet and its space at positions 0 and 1, pushing the link to 2.
        window_._tbBullet->click();
        QCOMPARE(window_.bodyField->document()->toPlainText(), QStringLiteral("\u2022 link"));
        // The bullet and the space take the link's family and size of 20 but none of its boldness,
        // underline or anchor.
        for (const int pos : {0, 1}) {
            const QTextCharFormat fmt = format_at(window_, pos);
            QCOMPARE(fmt.fontFamilies().toStringList(), QStringList{QStringLiteral("Courier New")});
            QCOMPARE(fmt.fontPointSize(), 20.0);
            QVERIFY(fmt.fontWeight() < QFont::Bold && !fmt.fontUnderline() && !fmt.isAnchor());
        }
        QVERIFY(format_at(window_, 2).isAnchor());
        // The stored link run starts at 2, after the two-character prefix, so the prefix is not
        // part of the link.
        QCOMPARE(shellview::encode_document_full(window_.bodyField->document()).link_runs.first().start, 2);
    }

private:
    HostWindow window_;
};

QTEST_MAIN(TestFormatting)
#include "tst_formatting.moc"
