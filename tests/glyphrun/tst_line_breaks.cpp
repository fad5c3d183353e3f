/*
 * Checks protect_line_breaks_ex and protect_line_breaks, which rewrite the breaks of an encoded
 * snippet so that blank lines survive. Each break of a blank line becomes a no-break space plus
 * U+2028, and with soft set a single break becomes U+2028. Font, size, link and paragraph runs are
 * moved to match, in code points of the decoded text. Items that are not [start, end, value]
 * arrays with integer positions make the call fail when text moves; with_well_formed_runs drops
 * such items first.
 */
#include <glyphrun/line_breaks.h>
#include <glyphrun/separators.h>

#include <QJsonDocument>
#include <QtTest>

using namespace glyphrun;
using namespace Qt::Literals::StringLiterals;

namespace {

// Parses a JSON array; text that is not an array gives an empty array.
QJsonArray json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

// Serializes runs compactly so that moved runs compare as strings.
QString compact(const QJsonArray &runs) { return QString::fromUtf8(QJsonDocument(runs).toJson(QJsonDocument::Compact)); }

// Turns a string such as "010" into one spaced flag per line, where '1' means spaced.
QList<bool> flags(const QString &bits)
{
    QList<bool> out;
    for (QChar c : bits)
        out.append(c == u'1');
    return out;
}

const QString NB = QStringLiteral("\u00a0");
const QString LS = QStringLiteral("\u2028");
// One protected break: a no-break space followed by U+2028.
const QString PAIR = NB + LS;
const QString RULE = SEPARATOR_LINE;

} // namespace

class TestLineBreaks : public QObject {
    Q_OBJECT
private slots:
    void protect_data();
    void protect();
    void paraRunsMoveAndSpace();
    void withoutParaRuns();
    void wellFormedRunsKept();
};

void TestLineBreaks::protect_data()
{
    // runs go in as font, size and link runs alike and must come out moved alike.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("spaced");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<QString>("expected");  // null: the call fails, with no result
    QTest::addColumn<QString>("movedRuns");

    // Both breaks become pairs, so B moves from offset 3 to 5 and its run from [3,4] to [5,6];
    // soft changes nothing here.
    QTest::newRow("one blank line") << "A\n\nB" << R"([[3,4,"r"]])" << "" << false << "A" + PAIR + PAIR + "B"
                                    << R"([[5,6,"r"]])";
    QTest::newRow("one blank line, soft") << "A\n\nB" << R"([[3,4,"r"]])" << "" << true << "A" + PAIR + PAIR + "B"
                                          << R"([[5,6,"r"]])";
    // With soft, a single break becomes U+2028 of the same length, so runs keep their offsets.
    QTest::newRow("enter becomes a soft break") << "A\nB" << R"([[2,3,"r"]])" << "" << true << "A" + LS + "B"
                                                << R"([[2,3,"r"]])";
    QTest::newRow("enter kept without soft") << "A\nB" << "[]" << "" << false << "A\nB" << "[]";
    // Before a list line, the last break stays a real newline after a no-break space.
    QTest::newRow("blank line before a list") << "A\n\n\u2022 L" << R"([[3,6,"r"]])" << "" << true
                                              << "A" + PAIR + NB + "\n\u2022 L" << R"([[5,8,"r"]])";
    QTest::newRow("blank line before a list, no soft") << "A\n\n\u2022 L" << R"([[3,6,"r"]])" << "" << false
                                                       << "A" + PAIR + NB + "\n\u2022 L" << R"([[5,8,"r"]])";
    QTest::newRow("two blank lines before a list") << "A\n\n\n\u2022 L" << "[]" << "" << false
                                                   << "A" + PAIR + PAIR + NB + "\n\u2022 L" << "[]";
    // Spaces and tabs on blank lines are removed, and a run lying only on them collapses to an
    // empty run: [2,3] becomes [1,1].
    QTest::newRow("blank lines before a list lose their white space")
        << "A\n \n\t\n1. L" << R"([[2,3,"a"],[4,5,"b"],[6,7,"c"]])" << "" << false
        << "A" + PAIR + PAIR + NB + "\n1. L" << R"([[1,1,"a"],[6,6,"b"],[7,8,"c"]])";
    // Breaks at the end become pairs, and white space after the last break is kept.
    QTest::newRow("blank lines at the end") << "A\n\n" << "[]" << "" << true << "A" + PAIR + PAIR + PAIR << "[]";
    QTest::newRow("blank last line keeps its white space") << "A\n\n " << "[]" << "" << false
                                                           << "A" + PAIR + PAIR + PAIR + " " << "[]";
    QTest::newRow("white space of a blank line goes") << "A\n  \nB" << R"([[2,4,"s"],[5,6,"b"]])" << "" << false
                                                      << "A" + PAIR + PAIR + "B" << R"([[1,1,"s"],[5,6,"b"]])";
    // A single leading break becomes just U+2028 under soft, while two leading breaks become two
    // pairs.
    QTest::newRow("blank first line") << "\nA" << "[]" << "" << true << LS + "A" << "[]";
    QTest::newRow("two blank first lines") << "\n\nA" << "[]" << "" << true << PAIR + PAIR + "A" << "[]";
    // A blank line after a list line is kept as it is, and with soft only its second break turns
    // into U+2028.
    QTest::newRow("blank line after a list") << "\u2022 L\n\nB" << R"([[5,6,"r"]])" << "" << false
                                             << "\u2022 L\n\nB" << R"([[5,6,"r"]])";
    QTest::newRow("blank line after a list, soft") << "\u2022 L\n\nB" << R"([[5,6,"r"]])" << "" << true
                                                   << "\u2022 L\n" + LS + "B" << R"([[5,6,"r"]])";
    // A line flagged spaced keeps its breaks even under soft.
    QTest::newRow("spaced blank line") << "A\n\nB" << "[]" << "010" << true << "A\n\nB" << "[]";
    QTest::newRow("flags of another length ignored") << "A\n\nB" << "[]" << "01" << false << "A" + PAIR + PAIR + "B"
                                                     << "[]";
    QTest::newRow("spaced ordinary line keeps its breaks") << "A\nB\nC" << "[]" << "010" << true << "A\nB\nC"
                                                           << "[]";
    QTest::newRow("separator line") << "A\n" + RULE + "\nB" << "[]" << "" << true << "A\n" + RULE + "\nB" << "[]";
    // A blank line before a separator line is handled like one before a list line.
    QTest::newRow("blank line before a separator") << "A\n\n" + RULE << "[]" << "" << true
                                                   << "A" + PAIR + NB + "\n" + RULE << "[]";
    // No-break spaces at the end of a line are cut, so B moves from 4 to 2 and the run on them
    // collapses to [1,1].
    QTest::newRow("trailing no-break spaces cut") << "A\u00a0\u00a0\nB" << R"([[4,5,"b"],[1,3,"n"]])" << ""
                                                  << false << "A\nB" << R"([[2,3,"b"],[1,1,"n"]])";
    // A no-break space right after U+2028, or at the start of the text, is not cut.
    QTest::newRow("no-break space after a soft break stays") << "A" + LS + NB + "\nB" << "[]" << "" << false
                                                             << "A" + LS + NB + "\nB" << "[]";
    QTest::newRow("no-break space at the start stays") << NB + "\nB" << "[]" << "" << false << NB + "\nB" << "[]";
    QTest::newRow("no-break spaces after a lone surrogate are cut in code points")
        << QString(QChar(0xDC00)) + "A" + NB + NB + "\nB" << R"([[1,2,"a"],[5,6,"b"]])" << "" << false
        << QString(QChar(0xDC00)) + "A\nB" << R"([[1,2,"a"],[3,4,"b"]])";
    QTest::newRow("no-break space after an emoji is cut") << "\U0001F600\u00a0\nB" << R"([[3,4,"b"]])" << ""
                                                          << false << "\U0001F600\nB" << R"([[2,3,"b"]])";
    // A line holding only U+2028 is not blank, so with soft each break just becomes U+2028.
    QTest::newRow("line of a soft break is not blank") << "A\n" + LS + "\nB" << "[]" << "" << true
                                                       << "A" + LS + LS + LS + "B" << "[]";
    QTest::newRow("no line break at all") << "A\u00a0\u00a0" << R"([[0,3,"r"]])" << "" << true << "A\u00a0\u00a0"
                                          << R"([[0,3,"r"]])";
    // Here the blank line is paired as if no list followed, while in the next row the single break
    // before the same line is kept under soft.
    QTest::newRow("underlined marker is no list line as stored")
        << "A\n\n\u2022\u0332 \u0332L" << "[]" << "" << true << "A" + PAIR + PAIR + "\u2022\u0332 \u0332L" << "[]";
    QTest::newRow("underlined marker is a list line decoded") << "A\n\u2022\u0332 \u0332L" << "[]" << "" << true
                                                              << "A\n\u2022\u0332 \u0332L" << "[]";
    // The styled A and its mark decode to one code point, so B's run moves from [3,4] to [5,6]
    // even though the encoded text has more units before B.
    QTest::newRow("styled text moves in decoded positions")
        << "\U0001D5D4\u0332\n\nB" << R"([[0,1,"a"],[3,4,"b"]])" << "" << false
        << "\U0001D5D4\u0332" + PAIR + PAIR + "B" << R"([[0,1,"a"],[5,6,"b"]])";
    // Items that are not runs cannot move with the text; where nothing moves they come back.
    const QString fails;
    // Each of these items is malformed and the text would move, so the call returns nothing.
    QTest::newRow("item of two elements") << "A\n\nB" << R"([[3,4,"r"],[3,4]])" << "" << false << fails << "";
    QTest::newRow("real position") << "A\n\nB" << R"([[0,2.5,"r"]])" << "" << true << fails << "";
    QTest::newRow("item that is no array") << "A\n\nB" << R"(["r",[3,4,"r"]])" << "" << true << fails << "";
    QTest::newRow("malformed item and a cut no-break space") << "A\u00a0\nB" << R"([[3,4]])" << "" << false << fails
                                                             << "";
    // Soft only swaps the break for U+2028, so nothing moves and the malformed items come back
    // unchanged.
    QTest::newRow("malformed item where nothing moves") << "A\nB" << R"([[2,3],[0,1.5,"r"]])" << "" << true
                                                        << "A" + LS + "B" << R"([[2,3],[0,1.5,"r"]])";
}

void TestLineBreaks::protect()
{
    QFETCH(QString, text);
    QFETCH(QString, runs);
    QFETCH(QString, spaced);
    QFETCH(bool, soft);
    QFETCH(QString, expected);
    QFETCH(QString, movedRuns);

    const QJsonArray given = json(runs);
    const std::optional<SnippetBody> result =
        protect_line_breaks_ex({text, given, given, given, {}}, soft, flags(spaced));
    QCOMPARE(result.has_value(), !expected.isNull());
    if (!result)
        return;
    const SnippetBody &out = *result;
    QCOMPARE(out.encoded_text, expected);
    QCOMPARE(compact(out.font_runs), compact(json(movedRuns)));
    QCOMPARE(out.size_runs, out.font_runs);
    QCOMPARE(out.link_runs, out.font_runs);
    QVERIFY(out.para_runs.isEmpty());
}

void TestLineBreaks::paraRunsMoveAndSpace()
{
    // C carries spacing: the blank line before it keeps its break, the one before B does not.
    const SnippetBody out =
        protect_line_breaks_ex({"A\n\nB\n\nC", {}, {}, {}, json(R"([[6,7,{"before":6}]])")}).value();
    // The blank line before C, whose paragraph run has spacing before it, keeps a no-break space
    // and a real newline, and the run on C moves from [6,7] to [10,11].
    QCOMPARE(out.encoded_text, "A" + PAIR + PAIR + "B" + PAIR + NB + "\nC");
    QCOMPARE(compact(out.para_runs), QStringLiteral(R"([[10,11,{"before":6}]])"));

    // A blank line with spacing is left alone, and so are its runs.
    const QJsonArray spaced = json(R"([[2,3,{"after":12}]])");
    const SnippetBody kept = protect_line_breaks_ex({"A\n\nB", {}, {}, {}, spaced}).value();
    QCOMPARE(kept.encoded_text, QStringLiteral("A\n\nB"));
    QCOMPARE(kept.para_runs, spaced);

    // Flags of the right length stand in for the paragraph runs; the runs still move.
    const SnippetBody flagged =
        protect_line_breaks_ex({"A\n\nB", {}, {}, {}, spaced}, true, {false, false, false}).value();
    QCOMPARE(flagged.encoded_text, "A" + PAIR + PAIR + "B");
    // Three false flags make the spaced blank line an ordinary one, so it is paired and the run on
    // it widens from [2,3] to [1,5].
    QCOMPARE(compact(flagged.para_runs), QStringLiteral(R"([[1,5,{"after":12}]])"));

    // A paragraph run that cannot move fails the call like any other.
    QVERIFY(!protect_line_breaks_ex({"A\n\nB", {}, {}, {}, json(R"([[3,4,{"before":6}],[3,4]])")}, true,
                                    {false, false, false}));
}

void TestLineBreaks::withoutParaRuns()
{
    // protect_line_breaks takes font, size and link runs without paragraph runs; the link run
    // before the blank line keeps its offsets.
    const SnippetBody out = protect_line_breaks("A\n\nB", json(R"([[3,4,"f"]])"), {}, json(R"([[0,1,"h"]])")).value();
    QCOMPARE(out.encoded_text, "A" + PAIR + PAIR + "B");
    QCOMPARE(compact(out.font_runs), QStringLiteral(R"([[5,6,"f"]])"));
    QVERIFY(out.size_runs.isEmpty());
    QCOMPARE(compact(out.link_runs), QStringLiteral(R"([[0,1,"h"]])"));
    QVERIFY(out.para_runs.isEmpty());
    // A malformed size run fails the whole call.
    QVERIFY(!protect_line_breaks("A\n\nB", json(R"([[3,4,"f"]])"), json(R"([[0,1]])")));
}

void TestLineBreaks::wellFormedRunsKept()
{
    // What remains can always be protected, and holds every item that can move.
    const QJsonArray runs = json(R"([[3,4,"b"],"bad",[true,3,"x"],[1.5,2,"y"],[0],{"a":1},null,[-2,99,{}]])");
    // Items that are not arrays, have a non-integer position or have too few elements are dropped
    // from every list, while [-2,99,{}] stays even though it reaches outside the text.
    const SnippetBody kept = with_well_formed_runs({"A\n\nB", runs, {}, runs, runs});
    const QJsonArray expected = json(R"([[3,4,"b"],[-2,99,{}]])");
    QCOMPARE(kept, (SnippetBody{"A\n\nB", expected, {}, expected, expected}));
    // Protection grows the text by two, so the kept run's end moves from 99 to 101 and its start
    // stays at -2.
    QCOMPARE(compact(protect_line_breaks_ex(kept, false).value().font_runs),
             QStringLiteral(R"([[5,6,"b"],[-2,101,{}]])"));
}

QTEST_GUILESS_MAIN(TestLineBreaks)
#include "tst_line_breaks.moc"
