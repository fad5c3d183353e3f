/*
 * Checks the position helpers of glyphrun: qt_offset, which turns a code-point index into a UTF-16
 * offset, pad_formatted_line_ends, is_list_line, spaced_lines, and detail::move_run_lists, which
 * moves run lists through splices made in a source text. Rows build strings from UTF-32 literals
 * with u32, parse run lists with json and print results back with compact, so expected values are
 * JSON text. shift_runs wraps one round of splices in a SpliceMap. A null expected string in
 * shiftRuns marks a call that must return no value.
 */
#include "codec_test_support.h"
#include "splice_map.h"

#include <glyphrun/positions.h>

#include <QtTest>

#include <limits>

using namespace glyphrun;
using codec_test::compact;
using codec_test::json;
using codec_test::points;
using codec_test::u32;
using glyphrun::detail::Splice;

// Registers QList<Splice> so a splice list can be a test column.
Q_DECLARE_METATYPE(QList<Splice>)

namespace {

// The run lists moved through one round of splices made in source.
std::optional<QList<QJsonArray>> shift_runs(const QString &source, const QList<Splice> &splices,
                                            const QList<QJsonArray> &run_lists)
{
    // One SpliceMap, built from the source and its splices, forms a one-round list for
    // move_run_lists; the tests below expect no value when any item cannot be moved.
    return detail::move_run_lists(run_lists, {detail::SpliceMap(source, splices)});
}

} // namespace

class TestPositions : public QObject {
    Q_OBJECT
private slots:
    void qtOffset_data();
    void qtOffset();
    void padFormattedLineEnds_data();
    void padFormattedLineEnds();
    void listLines_data();
    void listLines();
    void spacedLines_data();
    void spacedLines();
    void shiftRuns_data();
    void shiftRuns();
    void shiftRunsLeavesEmptyListsAlone();
};

void TestPositions::qtOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<qsizetype>("utf16");
    const QString smile = u32(U"a\U0001F600b");
    QTest::newRow("before the emoji") << smile << qsizetype(1) << qsizetype(1);
    // The emoji takes two UTF-16 units, so index 2 maps to 3 and the end index 3 maps to 4.
    QTest::newRow("after the emoji") << smile << qsizetype(2) << qsizetype(3);
    QTest::newRow("end") << smile << qsizetype(3) << qsizetype(4);
    // Past the end each index adds one unit: 4 + (10 − 3) = 11.
    QTest::newRow("beyond the end, not clamped") << smile << qsizetype(10) << qsizetype(11);
    QTest::newRow("empty") << QString() << qsizetype(0) << qsizetype(0);
    // The first letter takes two units and the combining mark one, so index 2 maps to 3.
    QTest::newRow("styled letters") << u32(U"\U0001D5EE\u0332\U0001D5EF") << qsizetype(2) << qsizetype(3);
}

void TestPositions::qtOffset()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);
    QFETCH(qsizetype, utf16);
    QCOMPARE(qt_offset(text, index), utf16);
}

void TestPositions::padFormattedLineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("padded");
    // A line ending in a styled letter or an underline mark gets a space before its '\n'; the last
    // line and empty lines do not.
    QTest::newRow("bold line before a plain one") << u32(U"\U0001D5EE\nb") << u32(U"\U0001D5EE \nb");
    QTest::newRow("last line never padded") << u32(U"b\n\U0001D5EE") << u32(U"b\n\U0001D5EE");
    QTest::newRow("underline mark only") << u32(U"a\u0332\nb") << u32(U"a\u0332 \nb");
    QTest::newRow("empty line") << u32(U"\n\nb") << u32(U"\n\nb");
    // Only '\n' ends a line here: the U+2028 inside the first line gets no space.
    QTest::newRow("soft break inside a line")
        << u32(U"\U0001D5EE\u2028\U0001D622\nb") << u32(U"\U0001D5EE\u2028\U0001D622 \nb");
    QTest::newRow("letterlike italic") << u32(U"\u210E\nb") << u32(U"\u210E \nb");
    QTest::newRow("no line break") << u32(U"\U0001D5EE") << u32(U"\U0001D5EE");
}

void TestPositions::padFormattedLineEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, padded);
    // Both sides are compared as code-point lists through points, so a mismatch shows which code
    // point differs.
    QCOMPARE(points(pad_formatted_line_ends(text)), points(padded));
}

void TestPositions::listLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("list");
    // A list line starts with U+2022, or with digits and a full stop, followed by a space; a
    // leading space, or a marker with nothing after it, is refused.
    QTest::newRow("bullet") << u32(U"\u2022 a") << true;
    QTest::newRow("bullet without space") << u32(U"\u2022a") << false;
    QTest::newRow("number") << u32(U"12. a") << true;
    QTest::newRow("number without space") << u32(U"12.a") << false;
    QTest::newRow("space before the number") << u32(U" 1. a") << false;
    QTest::newRow("digit and stop alone") << u32(U"1.") << false;
    // Digits of other scripts and the styled digit forms count, but underline marks after the
    // bullet stop it from being a list line.
    QTest::newRow("sans-serif bold digit") << u32(U"\U0001D7ED. a") << true;
    QTest::newRow("Arabic-Indic digit") << u32(U"\u0663. a") << true;
    QTest::newRow("underlined bullet") << u32(U"\u2022\u0332 \u0332") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPositions::listLines()
{
    QFETCH(QString, line);
    QFETCH(bool, list);
    QCOMPARE(is_list_line(line), list);
}

void TestPositions::spacedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QList<bool>>("flags");
    QTest::newRow("no runs") << u32(U"ab\nc") << QByteArray("null") << QList<bool>{false, false};
    QTest::newRow("empty runs") << u32(U"ab\nc") << QByteArray("[]") << QList<bool>{false, false};
    QTest::newRow("first line spaced") << u32(U"ab\nc") << QByteArray(R"([[0,3,{"before":6}]])")
                                       << QList<bool>{true, false};
    // A spec that clean_para_spec reduces to nothing flags no line.
    QTest::newRow("spec cleans to nothing")
        << u32(U"ab\nc") << QByteArray(R"([[0,3,{"before":0}]])") << QList<bool>{false, false};
    // The run ends at 5, past the 4 positions of the text, and is dropped.
    QTest::newRow("run past the decoded text")
        << u32(U"ab\nc") << QByteArray(R"([[0,5,{"before":6}]])") << QList<bool>{false, false};
    // Positions count in the decoded lines: [2,3] flags the second line, although raw position 2
    // is the break.
    QTest::newRow("lines decoded on their own")
        << u32(U"\U0001D5EE\u0332\nc") << QByteArray(R"([[2,3,{"before":6}]])") << QList<bool>{false, true};
}

void TestPositions::spacedLines()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, runs);
    QFETCH(QList<bool>, flags);
    // spaced_lines gets the text already split at '\n' and returns one flag per line.
    QCOMPARE(spaced_lines(text.split(u'\n'), json(runs)), flags);
}

void TestPositions::shiftRuns_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<Splice>>("splices");
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QString>("moved"); // null: the call fails, with no result
    const QString blank = u32(U"A\n\nB");
    // In "A\n\nB" this splice replaces positions 1–3 (the two breaks) with 4 positions, so later
    // positions move by 2: [3,4] becomes [5,6].
    const QList<Splice> gap{{1, 3, 4}};
    QTest::newRow("after the splice") << blank << gap << QByteArray(R"([[3,4,"f"]])") << R"([[5,6,"f"]])";
    QTest::newRow("before the splice") << blank << gap << QByteArray(R"([[0,1,"f"]])") << R"([[0,1,"f"]])";
    QTest::newRow("across the splice") << blank << gap << QByteArray(R"([[0,4,"f"]])") << R"([[0,6,"f"]])";
    // A start inside the spliced range moves back to the splice start, 1; an end at the splice end
    // moves to 1 + 4 = 5, as in the next row.
    QTest::newRow("from inside") << blank << gap << QByteArray(R"([[2,4,"f"]])") << R"([[1,6,"f"]])";
    QTest::newRow("start at the splice start") << blank << gap << QByteArray(R"([[1,3,"f"]])") << R"([[1,5,"f"]])";
    // A run wholly inside the spliced range collapses to an empty run at the splice start.
    QTest::newRow("wholly inside becomes empty")
        << u32(U"A\n  \nB") << QList<Splice>{{1, 5, 4}} << QByteArray(R"([[2,4,11]])") << "[[1,1,11]]";
    // The splice counts raw positions, the mark being one of them, while the run is given in
    // decoded ones; B still moves by 2.
    QTest::newRow("underline mark in decoded coordinates")
        << u32(U"A\u0332\n\nB") << QList<Splice>{{2, 4, 4}} << QByteArray(R"([[3,4,"f"]])") << R"([[5,6,"f"]])";
    // The shifts add up: c at 6 gains 2 + 1 and lands at 9.
    QTest::newRow("two splices") << u32(U"a\n\nb\n\nc") << QList<Splice>{{1, 3, 4}, {4, 6, 3}}
                                 << QByteArray(R"([[3,4,"f"],[6,7,"g"],[0,7,"h"]])")
                                 << R"([[5,6,"f"],[9,10,"g"],[0,10,"h"]])";
    // Order matters: with the same splices reversed, [3,4] is not moved while [6,7] still gains 3.
    QTest::newRow("splices out of order taken in the given order")
        << u32(U"a\n\nb\n\nc") << QList<Splice>{{4, 6, 3}, {1, 3, 4}} << QByteArray(R"([[3,4,"f"],[6,7,"g"]])")
        << R"([[3,4,"f"],[9,10,"g"]])";
    QTest::newRow("cut inside a unit") << u32(U"q\u0301\u0323x") << QList<Splice>{{2, 4, 1}}
                                       << QByteArray(R"([[3,4,"f"]])") << R"([[2,3,"f"]])";
    // An item that is not a run cannot be moved: passed on, it would cover other text.
    const QString fails;
    // Each malformed item makes the whole call fail, even when other items are fine or there are
    // no splices.
    QTest::newRow("item of two elements") << blank << gap << QByteArray(R"([[3,4,"f"],[3,4]])") << fails;
    QTest::newRow("real position") << blank << gap << QByteArray(R"([[3,4,"f"],[0,2.5,"f"]])") << fails;
    QTest::newRow("boolean position") << blank << gap << QByteArray(R"([[true,4,"f"]])") << fails;
    QTest::newRow("position as text") << blank << gap << QByteArray(R"([[3,"4","f"]])") << fails;
    QTest::newRow("item that is no array") << blank << gap << QByteArray(R"([null,[3,4,"f"]])") << fails;
    QTest::newRow("item of four elements") << blank << gap << QByteArray(R"([[3,4,"f","g"]])") << fails;
    QTest::newRow("malformed item without splices") << blank << QList<Splice>{} << QByteArray(R"([[3,4]])") << fails;
    // The run value is passed on as stored, whatever its kind.
    QTest::newRow("value passed on as stored")
        << blank << gap << QByteArray(R"([[3,4,{"before":6}]])") << R"([[5,6,{"before":6}]])";
    // With no splices, positions are not checked against the text: [9,99] comes back as is.
    QTest::newRow("no splices") << blank << QList<Splice>{} << QByteArray(R"([[9,99,"f"]])") << R"([[9,99,"f"]])";
}

void TestPositions::shiftRuns()
{
    QFETCH(QString, source);
    QFETCH(QList<Splice>, splices);
    QFETCH(QByteArray, runs);
    QFETCH(QString, moved);
    // The row's runs are passed as the second of two lists, so the checks also confirm that list
    // order and count are kept and that the empty first list stays empty.
    const std::optional<QList<QJsonArray>> result = shift_runs(source, splices, {QJsonArray(), json(runs).toArray()});
    // A null expected string means the call must give no value.
    QCOMPARE(result.has_value(), !moved.isNull());
    if (!result)
        return;
    QCOMPARE(result->size(), 2);
    QVERIFY(result->at(0).isEmpty());
    QCOMPARE(compact(result->at(1)), moved);
}

void TestPositions::shiftRunsLeavesEmptyListsAlone()
{
    const QList<QJsonArray> none{{}, {}, {}, {}};
    // Four empty lists come back equal to the input.
    QCOMPARE(shift_runs(u32(U"A\n\nB"), {{1, 3, 4}}, none).value(), none);

    // Positions so large that moving them would overflow are passed on unchanged.
    const qint64 huge = std::numeric_limits<qint64>::max();
    const QJsonArray runs{QJsonValue(QJsonArray{0, huge, 1})};
    // The run starts at 0, before the splice, so only its end would move.
    QCOMPARE(shift_runs(u32(U"A\n\nB"), {{1, 3, 4}}, {runs}).value(), QList<QJsonArray>{runs});
}

QTEST_APPLESS_MAIN(TestPositions)
#include "tst_positions.moc"
