/*
 * Checks the run-validation and paragraph-spec helpers of glyphrun. valid_runs keeps the [start,
 * end, value] items of a JSON or QVariant run list that fit a text of the given length and whose
 * value is of an allowed kind; valid_font_runs, valid_link_runs, valid_size_runs and
 * valid_para_runs return typed lists. clean_para_spec turns a paragraph spec into a complete map
 * or into nothing, and line_para_specs picks one cleaned spec per line. snap_size and
 * looks_like_system_font are checked on single values. describe and compact print results as JSON
 * text, so each expectation is a string.
 */
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include "codec_test_support.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace glyphrun;
using codec_test::compact;
using codec_test::json;

namespace {

// Prints each StoredRun back as a [start, end, value] array in one compact JSON string, so a whole
// result is compared in one QCOMPARE.
QString describe(const QList<StoredRun> &runs)
{
    QJsonArray out;
    for (const StoredRun &run : runs)
        out.append(QJsonArray{run.start, run.end, run.value});
    return compact(out);
}

} // namespace

class TestRuns : public QObject {
    Q_OBJECT
private slots:
    void validRuns_data();
    void validRuns();
    void nonFiniteNumbersDropped();
    void variantRunLists();
    void typedRuns();
    void cleanParaSpec_data();
    void cleanParaSpec();
    void lineParaSpecs_data();
    void lineParaSpecs();
    void snapSize_data();
    void snapSize();
    void systemFonts_data();
    void systemFonts();
};

void TestRuns::validRuns_data()
{
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("kept");
    // The kinds column holds the ValueKinds flags as an int, a form QTest can carry; validRuns
    // turns it back with fromInt.
    const int text = int(ValueKinds(ValueKind::Text));
    const int number = int(ValueKinds(ValueKind::Number));
    const int map = int(ValueKinds(ValueKind::Map));
    // A root that is not an array yields no runs, including a JSON string that holds array text.
    QTest::newRow("null") << QByteArray("null") << text << "[]";
    QTest::newRow("map") << QByteArray(R"({"0":[0,2,"A"]})") << text << "[]";
    QTest::newRow("number") << QByteArray("3") << text << "[]";
    QTest::newRow("text") << QByteArray(R"("[[0,2,\"A\"]]")") << text << "[]";
    // A run must cover at least one position, so [0,0] and [2,1] are dropped.
    QTest::newRow("empty and reversed") << QByteArray(R"([[0,0,"A"],[2,1,"A"]])") << text << "[]";
    // With a text length of 4, an end of 5 is dropped but an end equal to the length is kept.
    QTest::newRow("past the end dropped, to the end kept") << QByteArray(R"([[0,5,"A"],[0,4,"B"]])") << text
                                                           << R"([[0,4,"B"]])";
    // Offsets must be whole numbers: booleans, 0.5 and 2.5 are dropped, while 0.0 and 3.0 are read
    // as 0 and 3 in the next row.
    QTest::newRow("boolean and real offsets") << QByteArray(R"([[true,3,"A"],[0,false,"A"],[0.5,3,"A"],[0,2.5,"A"]])")
                                              << text << "[]";
    QTest::newRow("whole real reads as integer") << QByteArray(R"([[0.0,3.0,"A"]])") << text << R"([[0,3,"A"]])";
    QTest::newRow("text and null offsets") << QByteArray(R"([["0",3,"A"],[null,3,"A"]])") << text << "[]";
    QTest::newRow("negative start") << QByteArray(R"([[-1,3,"A"]])") << text << "[]";
    // Offsets beyond the 64-bit integer range (1e300, about 1e20) are dropped.
    QTest::newRow("huge offsets") << QByteArray(R"([[0,1e300,"A"],[0,99999999999999999999,"A"]])") << text << "[]";
    QTest::newRow("two or four elements") << QByteArray(R"([[0,3],[0,3,"A","B"]])") << text << "[]";
    // Unlike move_run_lists, a bad item is skipped here, and the good one after it is kept.
    QTest::newRow("item not an array") << QByteArray(R"([{"start":0},"x",7,null,[0,2,"A"]])") << text
                                       << R"([[0,2,"A"]])";
    // With the Text kind, a numeric value is refused.
    QTest::newRow("number is not a family") << QByteArray(R"([[0,3,12]])") << text << "[]";
    // Overlapping and repeated runs are neither merged nor reordered.
    QTest::newRow("overlapping kept in order") << QByteArray(R"([[2,4,"B"],[0,3,"A"],[2,4,"B"]])") << text
                                               << R"([[2,4,"B"],[0,3,"A"],[2,4,"B"]])";
    // Number accepts integers and reals as stored, but not booleans or numeric text.
    QTest::newRow("sizes stay as stored") << QByteArray(R"([[0,1,11],[1,2,10.5],[2,3,true],[3,4,"12"]])") << number
                                          << "[[0,1,11],[1,2,10.5]]";
    // Map accepts only objects; an empty array or a string is refused.
    QTest::newRow("paragraph specs are maps") << QByteArray(R"([[0,1,{"before":6}],[1,2,[]],[2,3,"x"]])") << map
                                              << R"([[0,1,{"before":6}]])";
}

void TestRuns::validRuns()
{
    QFETCH(QByteArray, runs);
    QFETCH(int, kinds);
    QFETCH(QString, kept);
    // Every row uses a text length of 4.
    QCOMPARE(describe(valid_runs(json(runs), 4, ValueKinds::fromInt(kinds))), kept);
}

void TestRuns::nonFiniteNumbersDropped()
{
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN or infinite value or offset drops its item; only the last run survives.
    const QJsonArray runs{QJsonArray{0, 1, std::nan("")}, QJsonArray{0, 1, inf}, QJsonArray{0, 1, -inf},
                          QJsonArray{0, inf, 12}, QJsonArray{std::nan(""), 1, 12}, QJsonArray{0, 1, 12}};
    QCOMPARE(describe(valid_runs(runs, 4, ValueKind::Number)), "[[0,1,12]]");
    QCOMPARE(valid_size_runs(runs, 4).size(), 1);

    // The QVariant path applies the same rule.
    const QVariantList variants{QVariantList{0, 1, std::nan("")}, QVariantList{0, 1, inf}, QVariantList{0, 1, 9.5}};
    QCOMPARE(describe(valid_runs(QVariant(variants), 4, ValueKind::Number)), "[[0,1,9.5]]");
}

void TestRuns::variantRunLists()
{
    // A QVariantList is checked like a JSON array: the boolean start and the map item are dropped.
    const QVariantList runs{QVariantList{0, 2, QStringLiteral("Arial")}, QVariantList{true, 2, QStringLiteral("A")},
                            QVariantMap{{QStringLiteral("0"), 1}}};
    QCOMPARE(describe(valid_runs(QVariant(runs), 4, ValueKind::Text)), R"([[0,2,"Arial"]])");
    // A map or an invalid QVariant yields no runs.
    QCOMPARE(valid_runs(QVariant(QVariantMap{}), 4, ValueKind::Text).size(), 0);
    QCOMPARE(valid_runs(QVariant(), 4, ValueKind::Text).size(), 0);
}

void TestRuns::typedRuns()
{
    const QJsonValue fonts = json(R"([[0,2,"Arial"],[1,3,5]])");
    // A font run needs a text value, so [1,3,5] is dropped.
    QCOMPARE(valid_font_runs(fonts, 4), (QList<FontRun>{{0, 2, QStringLiteral("Arial")}}));
    QCOMPARE(valid_link_runs(json(R"([[1,3,"https://a.example/?x=1&y=2"]])"), 4),
             (QList<LinkRun>{{1, 3, QStringLiteral("https://a.example/?x=1&y=2")}}));
    // Size values come out as doubles, 11 becoming 11.0.
    QCOMPARE(valid_size_runs(json("[[0,1,11],[1,2,10.5]]"), 4), (QList<SizeRun>{{0, 1, 11.0}, {1, 2, 10.5}}));
    const QList<ParaRun> paras = valid_para_runs(json(R"([[0,4,{"line":150}]])"), 4);
    QCOMPARE(paras.size(), 1);
    QCOMPARE(paras[0].value.value(QStringLiteral("line")).toDouble(), 150.0);
}

void TestRuns::cleanParaSpec_data()
{
    QTest::addColumn<QByteArray>("spec");
    QTest::addColumn<QString>("clean");  // "null" for no spec
    QTest::newRow("not a map") << QByteArray("[1]") << "null";
    QTest::newRow("null") << QByteArray("null") << "null";
    // A spec that is not a map, is empty or sets only zero spacing cleans to nothing.
    QTest::newRow("empty map") << QByteArray("{}") << "null";
    QTest::newRow("zero spacing") << QByteArray(R"({"before":0,"after":0})") << "null";
    // Each kept spec here has both "before" and "after", the missing one as 0; compact writes the
    // keys sorted, as QJsonObject stores them.
    QTest::newRow("before 12") << QByteArray(R"({"before":12})") << R"({"after":0,"before":12})";
    QTest::newRow("unusable befores count as zero")
        << QByteArray(R"({"before":true,"after":"12"})") << "null";
    // Spacing outside 0 to 1584 counts as zero (see the 1584.004 row below), so this spec is empty
    // too.
    QTest::newRow("out of range") << QByteArray(R"({"before":1585,"after":-1})") << "null";
    // An auto flag sets its side to 14 and replaces any number given for it, as the next row
    // shows.
    QTest::newRow("auto before") << QByteArray(R"({"auto_before":true})")
                                 << R"({"after":0,"auto_before":true,"before":14})";
    QTest::newRow("auto after overrides a number") << QByteArray(R"({"after":3,"auto_after":true})")
                                                   << R"({"after":14,"auto_after":true,"before":0})";
    // Only JSON true turns an auto flag on; 1 and "yes" do not.
    QTest::newRow("auto flag must be true itself") << QByteArray(R"({"auto_before":1,"auto_after":"yes"})") << "null";
    // A line spacing of 100 is dropped and 150 is kept; 1000.5 is out of range and is removed
    // alone, leaving before 1.
    QTest::newRow("single line spacing dropped") << QByteArray(R"({"line":100})") << "null";
    QTest::newRow("line 150") << QByteArray(R"({"line":150})") << R"({"after":0,"before":0,"line":150})";
    QTest::newRow("line out of range") << QByteArray(R"({"line":1000.5,"before":1})") << R"({"after":0,"before":1})";
    // "exact" is read by truthiness: non-empty text and a non-empty map give true, while an empty
    // array, 0 or a missing key give false.
    QTest::newRow("line_pt with text exact") << QByteArray(R"({"line_pt":18,"exact":"no"})")
                                             << R"({"after":0,"before":0,"exact":true,"line_pt":18})";
    QTest::newRow("line_pt wins over line") << QByteArray(R"({"line_pt":18,"line":150})")
                                            << R"({"after":0,"before":0,"exact":false,"line_pt":18})";
    QTest::newRow("line_pt too small keeps line") << QByteArray(R"({"line_pt":0.5,"line":150})")
                                                  << R"({"after":0,"before":0,"line":150})";
    QTest::newRow("falsy exact values") << QByteArray(R"({"line_pt":12,"exact":[]})")
                                        << R"({"after":0,"before":0,"exact":false,"line_pt":12})";
    QTest::newRow("exact zero") << QByteArray(R"({"line_pt":12,"exact":0})")
                                << R"({"after":0,"before":0,"exact":false,"line_pt":12})";
    QTest::newRow("exact map") << QByteArray(R"({"line_pt":12,"exact":{"a":1}})")
                               << R"({"after":0,"before":0,"exact":true,"line_pt":12})";
    // Values are rounded to two decimals: 0.125 becomes 0.12, the tie going to the even digit.
    QTest::newRow("ties to even") << QByteArray(R"({"before":0.125,"after":2.675})")
                                  << R"({"after":2.67,"before":0.12})";
    // The range is checked before rounding: 1584.004 is out and counts as 0, while 1583.999 is in
    // and rounds to 1584.
    QTest::newRow("range tested before rounding") << QByteArray(R"({"before":1584.004,"after":1583.999})")
                                                  << R"({"after":1584,"before":0})";
    // Keys the spec does not know are dropped.
    QTest::newRow("unknown keys ignored") << QByteArray(R"({"before":6,"colour":"red"})")
                                          << R"({"after":0,"before":6})";
}

void TestRuns::cleanParaSpec()
{
    QFETCH(QByteArray, spec);
    QFETCH(QString, clean);
    const std::optional<ParaSpec> result = clean_para_spec(json(spec));
    // A missing result is printed as "null" to match the row.
    QCOMPARE(result ? compact(*result) : QStringLiteral("null"), clean);
}

void TestRuns::lineParaSpecs_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QString>("specs");
    // SEPARATOR_LINE is inserted into the texts with arg; the run offsets 27 and 25 are the
    // positions of "b" after it.
    const QString sep = SEPARATOR_LINE;
    // Empty text still has one line and gives one null.
    QTest::newRow("empty text") << QString() << QByteArray(R"([[0,1,{"before":6}]])") << "[null]";
    QTest::newRow("no runs") << QStringLiteral("a\nb") << QByteArray("null") << "[null,null]";
    QTest::newRow("malformed runs") << QStringLiteral("a\nb") << QByteArray(R"([[0,9,{"before":6}],"x"])")
                                    << "[null,null]";
    QTest::newRow("first stored run wins")
        << QStringLiteral("ab\ncd") << QByteArray(R"([[0,2,{"before":6}],[0,5,{"before":9}]])")
        << R"([{"after":0,"before":6},{"after":0,"before":9}])";
    QTest::newRow("only the line start counts")
        << QStringLiteral("ab\ncd") << QByteArray(R"([[1,5,{"before":6}]])") << R"([null,{"after":0,"before":6}])";
    QTest::newRow("empty line covered by its break")
        << QStringLiteral("a\n\nb") << QByteArray(R"([[2,3,{"after":4}]])") << R"([null,{"after":4,"before":0},null])";
    // A separator line takes the spec from the spaced line above it, or from the one below when
    // the separator comes first, and consecutive separators share it.
    QTest::newRow("separator between spaced lines takes the upper spec")
        << QStringLiteral("a\n%1\nb").arg(sep) << QByteArray(R"([[0,1,{"before":1}],[27,28,{"before":2}]])")
        << R"([{"after":0,"before":1},{"after":0,"before":1},{"after":0,"before":2}])";
    QTest::newRow("separator first takes the spec below")
        << QStringLiteral("%1\nb").arg(sep) << QByteArray(R"([[25,26,{"before":2}]])")
        << R"([{"after":0,"before":2},{"after":0,"before":2}])";
    QTest::newRow("two separators below a spaced line")
        << QStringLiteral("a\n%1\n%1\nb").arg(sep) << QByteArray(R"([[0,1,{"before":1}]])")
        << R"([{"after":0,"before":1},{"after":0,"before":1},{"after":0,"before":1},null])";
    // An ordinary line gets no spec from its neighbours.
    QTest::newRow("ordinary line stays without")
        << QStringLiteral("a\nb") << QByteArray(R"([[0,1,{"before":1}]])") << R"([{"after":0,"before":1},null])";
    // A spec that cleans to nothing reaches no line, the separator included.
    QTest::newRow("specs that clean to nothing")
        << QStringLiteral("a\n%1").arg(sep) << QByteArray(R"([[0,1,{"before":0}]])") << "[null,null]";
}

void TestRuns::lineParaSpecs()
{
    QFETCH(QString, plain);
    QFETCH(QByteArray, runs);
    QFETCH(QString, specs);
    QJsonArray out;
    // Each line yields an optional spec, printed as null when absent.
    for (const std::optional<ParaSpec> &spec : line_para_specs(plain, json(runs)))
        out.append(spec ? QJsonValue(*spec) : QJsonValue());
    QCOMPARE(compact(out), specs);
}

void TestRuns::snapSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("snapped");
    // Sizes snap down to a multiple of 0.5: 10.8 and 10.75 give 10.5, and 12.25 gives 12.
    QTest::newRow("10.8") << 10.8 << 10.5;
    QTest::newRow("11") << 11.0 << 11.0;
    QTest::newRow("12.25") << 12.25 << 12.0;
    QTest::newRow("10.75") << 10.75 << 10.5;
    // A value 0.0004 below a step snaps up to it; 0.0006 below does not.
    QTest::newRow("just below 11") << 10.9996 << 11.0;
    QTest::newRow("further below 11") << 10.9994 << 10.5;
}

void TestRuns::snapSize()
{
    QFETCH(double, size);
    QFETCH(double, snapped);
    QCOMPARE(snap_size(size), snapped);
    // NaN and infinity pass through as NaN and infinity.
    QVERIFY(std::isnan(snap_size(std::nan(""))));
    QVERIFY(std::isinf(snap_size(std::numeric_limits<double>::infinity())));
}

void TestRuns::systemFonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("system");
    // The service family and a name starting with '@' count as system fonts; "Segoe UI" and the
    // lower-case "msfontservice" do not.
    QTest::newRow("font service") << QStringLiteral("WordVisiCarriageReturn_MSFontService") << true;
    QTest::newRow("vertical") << QStringLiteral("@Segoe UI") << true;
    QTest::newRow("Segoe UI") << QStringLiteral("Segoe UI") << false;
    QTest::newRow("lower case service") << QStringLiteral("msfontservice") << false;
}

void TestRuns::systemFonts()
{
    QFETCH(QString, family);
    QFETCH(bool, system);
    QCOMPARE(looks_like_system_font(family), system);
}

QTEST_APPLESS_MAIN(TestRuns)
#include "tst_runs.moc"
