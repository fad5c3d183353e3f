// Separator blocks: the rule property, stepping off a rule, converting separator lines.
#include <QTest>

#include "doc_fixture.h"
#include "common/constants.h"
#include "document/separators.h"

using namespace shellview;

namespace {

// Three U+2500 box-drawing characters, the shortest run the conversion accepts.
const QString rule3 = QStringLiteral("\u2500\u2500\u2500");

// "-" for a separator block, the text otherwise, one entry per block.
QStringList blocks_of(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks << (is_separator_block(block) ? QStringLiteral("-") + block.text() : block.text());
    return blocks;
}

} // namespace

class TestSeparators : public QObject {
    Q_OBJECT

private slots:
    // set_separator marks a block by its rule property alone, a 100 percent length under
    // detail::HR_PROP, and leaves its text in place. Unsetting a block that is not a separator
    // leaves its format untouched.
    void rule_property_alone_marks_a_separator()
    {
        QTextDocument doc;
        fill_lines(doc, {"text", "x"});
        QTextCursor cursor(&doc);
        set_separator(cursor, true);
        QVERIFY(is_separator_block(doc.begin()));
        QVERIFY(!is_separator_block(doc.begin().next()));
        const QTextLength rule = doc.begin().blockFormat().lengthProperty(detail::HR_PROP);
        QCOMPARE(rule, QTextLength(QTextLength::PercentageLength, 100));
        QCOMPARE(doc.begin().text(), QStringLiteral("text"));

        QTextCursor second = cursor_in_block(doc, 1);
        const QTextBlockFormat before = second.blockFormat();
        set_separator(second, false);
        QCOMPARE(second.blockFormat(), before);
    }

    // Block 0 becomes a separator, and the cursor, starting on it, must end at the start of block
    // 1 on an empty block. An existing empty block is reused; otherwise one is inserted, even at
    // the end of the document.
    void step_off_separator_data()
    {
        QTest::addColumn<QStringList>("lines");  // block 0 becomes the separator
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("cursor_block");
        QTest::newRow("empty line below") << QStringList{"", "", "x"} << QStringList{"-", "", "x"} << 1;
        QTest::newRow("text below") << QStringList{"", "x"} << QStringList{"-", "", "x"} << 1;
        // The rule3 line is converted first, so block 1 is itself a separator and a new empty
        // block goes between the two.
        QTest::newRow("separator below") << QStringList{"", rule3} << QStringList{"-", "", "-"} << 1;
        QTest::newRow("last block") << QStringList{""} << QStringList{"-", ""} << 1;
    }
    void step_off_separator()
    {
        QFETCH(QStringList, lines);
        QTextDocument doc;
        fill_lines(doc, lines);
        convert_separator_lines(&doc);
        QTextCursor first(&doc);
        set_separator(first, true);
        QTextCursor cursor(&doc);
        shellview::step_off_separator(cursor);
        QTEST(blocks_of(doc), "after");
        QTEST(cursor.blockNumber(), "cursor_block");
        QCOMPARE(cursor.positionInBlock(), 0);
    }

    // Untyped conversion accepts only a bare run of at least three U+2500. Typed conversion also
    // takes hyphens, underscores, equals signs, heavy box lines and em dashes, with whitespace
    // around them. In both cases the run must be one character repeated three or more times with
    // nothing else on the line.
    void convert_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("converted");
        const QString box24(24, QChar(0x2500));
        QTest::newRow("separator line") << box24 << false << true;
        QTest::newRow("three box") << rule3 << false << true;
        QTest::newRow("two box") << QStringLiteral("\u2500\u2500") << false << false;
        QTest::newRow("hyphens untyped") << "---" << false << false;
        QTest::newRow("spaced box untyped") << QStringLiteral(" \u2500\u2500\u2500 ") << false << false;
        QTest::newRow("hyphens") << "---" << true << true;
        QTest::newRow("underscores, tab") << "\t_____ " << true << true;
        QTest::newRow("equals") << "===" << true << true;
        QTest::newRow("heavy box") << QStringLiteral("\u2501\u2501\u2501") << true << true;
        QTest::newRow("em dashes") << QStringLiteral(" \u2014\u2014\u2014") << true << true;
        QTest::newRow("mixed") << "-=-" << true << false;
        QTest::newRow("spaced hyphens") << "- - -" << true << false;
        QTest::newRow("two hyphens") << "--" << true << false;
        QTest::newRow("run then text") << "---a" << true << false;
    }
    void convert()
    {
        QFETCH(QString, line);
        QFETCH(bool, typed);
        QFETCH(bool, converted);
        QTextDocument doc;
        fill_lines(doc, {"a", line, "b"});
        convert_separator_lines(&doc, 0, std::nullopt, typed);
        QCOMPARE(blocks_of(doc), (QStringList{"a", converted ? "-" : line, "b"}));
        // A converted line keeps no text, so its block is empty in the plain text.
        if (converted)
            QCOMPARE(doc.toPlainText(), QStringLiteral("a\n\nb"));
    }

    // The arguments count blocks, not positions: with three-character lines position 2 would lie
    // in block 0, yet (2, 2) converts only block 2. Without an end the range runs to the last
    // block, and a start past it converts nothing.
    void convert_range()
    {
        QTextDocument doc;
        fill_lines(doc, {rule3, rule3, rule3, rule3});
        convert_separator_lines(&doc, 2, 2);
        QCOMPARE(blocks_of(doc), (QStringList{rule3, rule3, "-", rule3}));
        convert_separator_lines(&doc, 1);
        QCOMPARE(blocks_of(doc), (QStringList{rule3, "-", "-", "-"}));
        convert_separator_lines(&doc, 9);
        QCOMPARE(blocks_of(doc), (QStringList{rule3, "-", "-", "-"}));
    }

    // A block that is already a separator keeps its rule text instead of being emptied.
    void existing_separator_keeps_its_text()
    {
        QTextDocument doc;
        fill_lines(doc, {rule3});
        QTextCursor cursor(&doc);
        set_separator(cursor, true);
        convert_separator_lines(&doc);
        QCOMPARE(blocks_of(doc), QStringList{"-" + rule3});
    }
};

QTEST_GUILESS_MAIN(TestSeparators)
#include "tst_separators.moc"
