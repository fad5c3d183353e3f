// Paragraph spacing: specs on blocks, the editor's list gap and the spacing pass.
#include "common/constants.h"
#include "doc_fixture.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"

#include <QTest>

using namespace shellview;

namespace {

// Spacing that the auto_before and auto_after rows expect at a boundary: 14 points turned into
// pixels with PT_TO_PX.
constexpr double AUTO_PX = 14 * PT_TO_PX;

struct Margins {
    double top;
    double bottom;
};

// Reads each block's top and bottom margin in document order, one entry per block.
QList<Margins> margins_of(const QTextDocument &doc)
{
    QList<Margins> margins;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        margins.append({block.blockFormat().topMargin(), block.blockFormat().bottomMargin()});
    return margins;
}

} // namespace

class TestParagraphSpacing : public QObject {
    Q_OBJECT

private slots:
    // Each row lists block texts and the bottom margin the pass should leave on each block. A list
    // line gets a 3 px gap only when the next block is also a list line, so the last line of a run
    // gets none.
    void editor_list_gaps_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("bottoms");
        QTest::newRow("three bullets then text")
            << QStringList{"\u2022 a", "\u2022 b", "\u2022 c", "d"} << QList<double>{3, 3, 0, 0};
        // A numbered line such as "12. b" counts as a list line, so the bullet before it keeps the
        // 3 px gap.
        QTest::newRow("bullet then numbered") << QStringList{"\u2022 a", "12. b"} << QList<double>{3, 0};
        // "1.2 a" is not a list line because a digit follows the full stop, so neither block
        // expects a gap.
        QTest::newRow("digit after full stop") << QStringList{"1.2 a", "\u2022 b"} << QList<double>{0, 0};
        // A bullet needs a space after it to make a list line.
        QTest::newRow("bullet without space") << QStringList{"\u2022a", "\u2022 b"} << QList<double>{0, 0};
        // A bullet must start the line; a leading space means the line is not a list line.
        QTest::newRow("space before bullet") << QStringList{" \u2022 a", "\u2022 b"} << QList<double>{0, 0};
        // After convert_separator_lines the rule line is a separator block, which breaks the list
        // run, so the first bullet gets no gap.
        QTest::newRow("list then separator")
            << QStringList{"\u2022 a", "\u2500\u2500\u2500", "\u2022 b"} << QList<double>{0, 0, 0};
        // An empty block also ends the run.
        QTest::newRow("list then empty line") << QStringList{"\u2022 a", "", "\u2022 b"} << QList<double>{0, 0, 0};
    }
    // Separator lines are converted before the pass so that the separator row sees a separator
    // block. Every block is also expected to end with no top margin and with single line height.
    void editor_list_gaps()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, bottoms);
        QTextDocument doc;
        fill_lines(doc, lines);
        convert_separator_lines(&doc);
        apply_paragraph_spacing(&doc);
        const auto margins = margins_of(doc);
        // A count mismatch means blocks were added or removed along the way.
        QCOMPARE(margins.size(), bottoms.size());
        for (qsizetype i = 0; i < margins.size(); ++i) {
            QCOMPARE(margins[i].top, 0.0);
            QCOMPARE(margins[i].bottom, bottoms[i]);
            QCOMPARE(doc.findBlockByNumber(int(i)).blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));
        }
    }

    // Each row sets a JSON spec on block spaced and gives the WantedSpacing it should produce as
    // top, bottom, line height type and line height. The rows pair 3, 6 and 12 pt with 4, 8 and 16
    // px.
    void spec_spacing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("spaced"); // the block that carries the spec
        QTest::addColumn<QByteArray>("spec");
        QTest::addColumn<WantedSpacing>("wanted");
        const int single = QTextBlockFormat::SingleHeight;
        const QByteArray auto_before = R"({"before": 0, "after": 6, "auto_before": true})";
        const QByteArray auto_after = R"({"before": 0, "after": 0, "auto_after": true})";
        // auto_before adds AUTO_PX only when there is a previous block and the two are not both
        // list lines. On block 0 it adds nothing, while after still turns 6 pt into 8 px.
        QTest::newRow("auto before, first block")
            << QStringList{"a", "b"} << 0 << auto_before << WantedSpacing{0, 8, single, 0};
        QTest::newRow("auto before after text")
            << QStringList{"a", "b"} << 1 << auto_before << WantedSpacing{AUTO_PX, 8, single, 0};
        QTest::newRow("auto before, list after list")
            << QStringList{"\u2022 a", "\u2022 b"} << 1 << auto_before << WantedSpacing{0, 8, single, 0};
        QTest::newRow("auto before, text after list")
            << QStringList{"\u2022 a", "b"} << 1 << auto_before << WantedSpacing{AUTO_PX, 8, single, 0};
        // auto_after adds AUTO_PX below a list line only when the next block is not a list line,
        // or when there is no next block.
        QTest::newRow("auto after, list before list")
            << QStringList{"\u2022 a", "\u2022 b"} << 0 << auto_after << WantedSpacing{0, 0, single, 0};
        QTest::newRow("auto after, list before text")
            << QStringList{"\u2022 a", "b"} << 0 << auto_after << WantedSpacing{0, AUTO_PX, single, 0};
        QTest::newRow("auto after, last list line")
            << QStringList{"\u2022 a"} << 0 << auto_after << WantedSpacing{0, AUTO_PX, single, 0};
        QTest::newRow("list gap not added to a spec")
            << QStringList{"\u2022 a", "\u2022 b"} << 0 << QByteArray(R"({"before": 3, "after": 0, "line": 150})")
            << WantedSpacing{4, 0, QTextBlockFormat::ProportionalHeight, 150};
        // exact true chooses FixedHeight and exact false chooses MinimumHeight, both turning
        // line_pt 12 into 16 px.
        QTest::newRow("exact line") << QStringList{"a"} << 0 << QByteArray(R"({"line_pt": 12, "exact": true})")
                                    << WantedSpacing{0, 0, QTextBlockFormat::FixedHeight, 16};
        QTest::newRow("at least line") << QStringList{"a"} << 0 << QByteArray(R"({"line_pt": 12, "exact": false})")
                                       << WantedSpacing{0, 0, QTextBlockFormat::MinimumHeight, 16};
    }
    // Checks wanted_spacing against the row within 1e-9 and prints the four values it got on
    // failure. It then runs the pass and expects the block to hold exactly those values and to be
    // flagged as spaced.
    void spec_spacing()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, spaced);
        QFETCH(QByteArray, spec);
        QFETCH(WantedSpacing, wanted);
        QTextDocument doc;
        fill_lines(doc, lines);
        QTextCursor cursor = cursor_in_block(doc, spaced);
        set_para_spec(cursor, QJsonDocument::fromJson(spec).object());
        const QTextBlock block = doc.findBlockByNumber(spaced);
        const WantedSpacing got = wanted_spacing(block, block_para_spec(block));
        QVERIFY2(
            std::abs(got.top - wanted.top) < 1e-9 && std::abs(got.bottom - wanted.bottom) < 1e-9
                && got.line_type == wanted.line_type && std::abs(got.line - wanted.line) < 1e-9,
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.top).arg(got.bottom).arg(got.line_type).arg(got.line)));
        apply_paragraph_spacing(&doc);
        const QTextBlockFormat fmt = doc.findBlockByNumber(spaced).blockFormat();
        QCOMPARE(fmt.topMargin(), got.top);
        QCOMPARE(fmt.bottomMargin(), got.bottom);
        QCOMPARE(fmt.lineHeightType(), got.line_type);
        QCOMPARE(spaced_block_flags(&doc).value(spaced), true);
    }

    // A spec property that is not valid JSON is treated as no spec: no block is flagged, and block
    // 0 gets the plain 3 px list gap.
    void unreadable_spec_counts_as_none()
    {
        QTextDocument doc;
        fill_lines(doc, {"\u2022 a", "\u2022 b"});
        QTextCursor cursor = cursor_in_block(doc, 0);
        QTextBlockFormat fmt = cursor.blockFormat();
        fmt.setProperty(PARA_SPACING_PROP, QStringLiteral("{not json"));
        cursor.setBlockFormat(fmt);
        QVERIFY(!block_para_spec(doc.begin()));
        QCOMPARE(spaced_block_flags(&doc), (QList<bool>{false, false}));
        QCOMPARE(wanted_spacing(doc.begin(), block_para_spec(doc.begin())),
                 (WantedSpacing{0, 3, QTextBlockFormat::SingleHeight, 0}));
    }

    // set_para_spec stores the spec as compact JSON with its keys in sorted order, whatever order
    // they were given in.
    void stored_spec_is_sorted_json()
    {
        QTextDocument doc;
        fill_lines(doc, {"a"});
        QTextCursor cursor(&doc);
        set_para_spec(cursor, json_object(R"({"line": 150, "after": 6, "before": 0})"));
        const QString stored = doc.begin().blockFormat().property(PARA_SPACING_PROP).toString();
        QCOMPARE(stored, QStringLiteral(R"({"after":6,"before":0,"line":150})"));
    }

    // set_para_spec adds an undo step only when the stored property would change.
    void set_para_spec_without_change_adds_no_undo_step()
    {
        QTextDocument doc;
        fill_lines(doc, {"a", "b"});
        const int steps = doc.availableUndoSteps();
        QTextCursor cursor(&doc);
        // Clearing a block that has no spec changes nothing.
        set_para_spec(cursor, QJsonValue());
        set_para_spec(cursor, json_object(R"({"before": 0, "after": 0})")); // cleans to none
        QCOMPARE(doc.availableUndoSteps(), steps);
        // A real spec changes the property and adds exactly one step.
        set_para_spec(cursor, json_object(R"({"before": 6, "after": 0})"));
        const int with_spec = doc.availableUndoSteps();
        QCOMPARE(with_spec, steps + 1);
        set_para_spec(cursor, json_object(R"({"after": 0, "before": 6})")); // the same spec again
        QCOMPARE(doc.availableUndoSteps(), with_spec);
    }

    // set_para_spec touches only the property, and margins follow a spec only when
    // apply_paragraph_spacing runs. So after removal, the 8 px top (6 pt) stays until the next
    // pass resets it to 0.
    void removing_a_spec_keeps_margins_until_the_pass()
    {
        QTextDocument doc;
        fill_lines(doc, {"a"});
        QTextCursor cursor(&doc);
        set_para_spec(cursor, json_object(R"({"before": 6, "after": 0})"));
        apply_paragraph_spacing(&doc);
        QCOMPARE(doc.begin().blockFormat().topMargin(), 8.0);
        set_para_spec(cursor, QJsonValue());
        QVERIFY(!doc.begin().blockFormat().hasProperty(PARA_SPACING_PROP));
        QCOMPARE(doc.begin().blockFormat().topMargin(), 8.0);
        apply_paragraph_spacing(&doc);
        QCOMPARE(doc.begin().blockFormat().topMargin(), 0.0);
    }

    // A second pass over a document that is already spaced must find nothing to rewrite, and so
    // must add no undo step.
    void pass_over_spaced_document_adds_no_undo_step()
    {
        QTextDocument doc;
        fill_lines(doc, {"\u2022 a", "\u2022 b", "c"});
        QTextCursor cursor = cursor_in_block(doc, 2);
        set_para_spec(cursor, json_object(R"({"before": 6, "after": 0, "line": 150})"));
        apply_paragraph_spacing(&doc);
        const int steps = doc.availableUndoSteps();
        apply_paragraph_spacing(&doc);
        QCOMPARE(doc.availableUndoSteps(), steps);

        // Within the tolerance, and a stored height on a single-height line, nothing is rewritten.
        QTextBlockFormat near = doc.begin().blockFormat();
        near.setTopMargin(0.005);
        near.setLineHeight(100, QTextBlockFormat::SingleHeight);
        QTextCursor(doc.begin()).setBlockFormat(near);
        // setBlockFormat itself adds a step, so the count is taken after the nudge.
        const int after_nudge = doc.availableUndoSteps();
        apply_paragraph_spacing(&doc);
        QCOMPARE(doc.availableUndoSteps(), after_nudge);
        // The nudged margin is left as it is rather than snapped back to 0.
        QCOMPARE(doc.begin().blockFormat().topMargin(), 0.005);
    }

    // A pass run while a cursor holds an edit block open is expected to join it, so the edit and
    // its respacing undo as one step.
    void pass_joins_an_open_edit_block()
    {
        QTextDocument doc;
        fill_lines(doc, {"\u2022 a", "b"});
        apply_paragraph_spacing(&doc);
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        edit.movePosition(QTextCursor::EndOfBlock);
        edit.insertText(QStringLiteral("\n\u2022 x"));
        apply_paragraph_spacing(&doc);
        edit.endEditBlock();
        // The inserted "• x" block now follows "• a", so block 0 carries the 3 px list gap.
        QCOMPARE(doc.begin().blockFormat().bottomMargin(), 3.0);
        doc.undo(); // one step reverts the edit and the respacing
        QCOMPARE(doc.toPlainText(), QStringLiteral("\u2022 a\nb"));
        // With "• a" again followed by plain text, block 0 has no gap.
        QCOMPARE(doc.begin().blockFormat().bottomMargin(), 0.0);
    }

    // Each row gives the first and last block of the range and the blocks the pass should rewrite.
    // These run from the start block through the block after the end block. So an end one block
    // before the start still covers the start block, and an end two blocks before it covers
    // nothing.
    void pass_range_data()
    {
        QTest::addColumn<int>("start_block");
        QTest::addColumn<int>("end_block"); // -1: no end
        QTest::addColumn<QList<int>>("rewritten");
        QTest::newRow("2 to 4") << 2 << 4 << QList<int>{2, 3, 4, 5};
        QTest::newRow("to the end") << 7 << -1 << QList<int>{7, 8, 9};
        QTest::newRow("end two blocks before start") << 5 << 3 << QList<int>{};
        QTest::newRow("end one block before start") << 5 << 4 << QList<int>{5};
    }
    void pass_range()
    {
        QFETCH(int, start_block);
        QFETCH(int, end_block);
        QFETCH(QList<int>, rewritten);
        QTextDocument doc;
        fill_lines(doc, {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"});
        // Every block gets a 5 px top margin. With no specs and no lists the wanted top is 0, so a
        // top of 0 marks a block the pass rewrote.
        QTextBlockFormat wrong;
        wrong.setTopMargin(5);
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(wrong);
        // The range is passed as document positions, each one past a block's start and so inside
        // that block.
        const auto position_in = [&](int number) { return doc.findBlockByNumber(number).position() + 1; };
        apply_paragraph_spacing(&doc, position_in(start_block),
                                end_block < 0 ? std::nullopt : std::optional<int>(position_in(end_block)));
        QList<int> fixed;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().topMargin() == 0)
                fixed.append(block.blockNumber());
        }
        QCOMPARE(fixed, rewritten);
    }

    // An empty document still has one block. A range running far past the end still respaces it,
    // clearing the bottom margin and the proportional line height.
    void empty_document()
    {
        QTextDocument doc;
        QTextBlockFormat wrong;
        wrong.setBottomMargin(7);
        wrong.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        QTextCursor(&doc).setBlockFormat(wrong);
        apply_paragraph_spacing(&doc, 0, 99);
        const QTextBlockFormat fmt = doc.begin().blockFormat();
        QCOMPARE(fmt.bottomMargin(), 0.0);
        QCOMPARE(fmt.lineHeightType(), int(QTextBlockFormat::SingleHeight));
    }
};

QTEST_GUILESS_MAIN(TestParagraphSpacing)
#include "tst_paragraph_spacing.moc"
