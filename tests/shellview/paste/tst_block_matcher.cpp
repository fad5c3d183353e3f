// The longest-matching-blocks comparer: opcodes as the Ratcliff/Obershelp rules give them
// (longest block first, ties to the earliest start in a, then in b; no junk).
#include <QRandomGenerator>
#include <QTest>

#include "paste/block_matcher.h"

using namespace shellview;

namespace {

// Splits into code points, so a surrogate pair is one element. "ab\U0001F600cd" gives five items,
// which is why the expected opcodes count the emoji as one.
std::vector<char32_t> seq(const QString &s)
{
    std::vector<char32_t> out;
    for (char32_t c : s.toUcs4())
        out.push_back(c);
    return out;
}

// One token per opcode: its tag letter, then i1,i2,j1,j2. An Equal over 0..4 in both gives
// "e0,4,0,4". No opcodes give an empty string.
QString render(const std::vector<Opcode> &ops)
{
    QStringList parts;
    for (const Opcode &op : ops) {
        const char tag = op.tag == OpTag::Equal ? 'e' : op.tag == OpTag::Replace ? 'r' : op.tag == OpTag::Delete ? 'd' : 'i';
        parts << QStringLiteral("%1%2,%3,%4,%5").arg(tag).arg(op.i1).arg(op.i2).arg(op.j1).arg(op.j2);
    }
    return parts.join(u' ');
}

// Straightforward cubic search for the longest block under the same tie rule.
MatchingBlock naiveLongest(const std::vector<char32_t> &a, qsizetype alo, qsizetype ahi,
                           const std::vector<char32_t> &b, qsizetype blo, qsizetype bhi)
{
    // Replaced only by a strictly longer block. With i in the outer loop and j in the inner one,
    // the first longest block found has the earliest start in a, then in b.
    MatchingBlock best{alo, blo, 0};
    for (qsizetype i = alo; i < ahi; ++i)
        for (qsizetype j = blo; j < bhi; ++j) {
            qsizetype k = 0;
            while (i + k < ahi && j + k < bhi && a[size_t(i + k)] == b[size_t(j + k)])
                ++k;
            if (k > best.size)
                best = {i, j, k};
        }
    return best;
}

// Builds the reference block list by recursion: the longest block of the range, then the blocks
// left of it, then those right of it. This keeps the list in order in both sequences.
std::vector<MatchingBlock> naiveBlocks(const std::vector<char32_t> &a, const std::vector<char32_t> &b)
{
    std::vector<MatchingBlock> out;
    std::function<void(qsizetype, qsizetype, qsizetype, qsizetype)> walk = [&](qsizetype alo, qsizetype ahi,
                                                                             qsizetype blo, qsizetype bhi) {
        const MatchingBlock m = naiveLongest(a, alo, ahi, b, blo, bhi);
        // A range with no common element ends the recursion. This covers empty ranges as well.
        if (m.size == 0)
            return;
        walk(alo, m.a, blo, m.b);
        out.push_back(m);
        walk(m.a + m.size, ahi, m.b + m.size, bhi);
    };
    walk(0, qsizetype(a.size()), 0, qsizetype(b.size()));
    // Merges blocks that touch in both sequences, e.g. {0,0,2} followed by {2,2,1} becomes
    // {0,0,3}.
    std::vector<MatchingBlock> joined;
    for (const MatchingBlock &m : out) {
        if (!joined.empty() && joined.back().a + joined.back().size == m.a && joined.back().b + joined.back().size == m.b)
            joined.back().size += m.size;
        else
            joined.push_back(m);
    }
    return joined;
}

} // namespace

class TestBlockMatcher : public QObject {
    Q_OBJECT

private slots:
    void opcodes_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        // Expected opcodes as a reference implementation of the comparison reports them.
    QTest::newRow(" | ") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("abc | ") << QStringLiteral("abc") << QStringLiteral("") << QStringLiteral("d0,3,0,0");
    QTest::newRow(" | abc") << QStringLiteral("") << QStringLiteral("abc") << QStringLiteral("i0,0,0,3");
    QTest::newRow("abcd | abcd") << QStringLiteral("abcd") << QStringLiteral("abcd") << QStringLiteral("e0,4,0,4");
    // Nothing in common, so a single replace covers both whole sequences.
    QTest::newRow("\uFFFC\uFFFC | abcde") << QStringLiteral("\uFFFC\uFFFC") << QStringLiteral("abcde") << QStringLiteral("r0,2,0,5");
    QTest::newRow("x\uFFFC\uFFFC\uFFFCy | xaby") << QStringLiteral("x\uFFFC\uFFFC\uFFFCy") << QStringLiteral("xaby") << QStringLiteral("e0,1,0,1 r1,4,1,3 e4,5,3,4");
    QTest::newRow("ab\uFFFCcd | ab\U0001F600cd") << QStringLiteral("ab\uFFFCcd") << QStringLiteral("ab\U0001F600cd") << QStringLiteral("e0,2,0,2 r2,3,2,3 e3,5,3,5");
    // The longest block is "aa" at the start of both, and the tie goes to a's first start. The
    // third a is left over as a delete.
    QTest::newRow("aaa | aa") << QStringLiteral("aaa") << QStringLiteral("aa") << QStringLiteral("e0,2,0,2 d2,3,2,2");
    // "aba" (a 0, b 1) and "bab" (a 1, b 0) are both three long. The earliest start in a wins,
    // which leaves one insert before the block and one delete after it.
    QTest::newRow("abab | baba") << QStringLiteral("abab") << QStringLiteral("baba") << QStringLiteral("i0,0,0,1 e0,3,1,4 d3,4,4,4");
    QTest::newRow("qabxcd | abycdf") << QStringLiteral("qabxcd") << QStringLiteral("abycdf") << QStringLiteral("d0,1,0,0 e1,3,0,2 r3,4,2,3 e4,6,3,5 i6,6,5,6");
    QTest::newRow("bcaaa abaa | cabacaabaca") << QStringLiteral("bcaaa abaa") << QStringLiteral("cabacaabaca") << QStringLiteral("i0,0,0,2 e0,1,2,3 i1,1,3,4 e1,4,4,7 d4,7,7,7 e7,9,7,9 i9,9,9,10 e9,10,10,11");
    QTest::newRow("ab cba b | b aaab") << QStringLiteral("ab cba b") << QStringLiteral("b aaab") << QStringLiteral("i0,0,0,4 e0,2,4,6 d2,8,6,6");
    QTest::newRow("c cc  bbba c | c aacb bcc") << QStringLiteral("c cc  bbba c") << QStringLiteral("c aacb bcc") << QStringLiteral("e0,2,0,2 i2,2,2,8 e2,4,8,10 d4,12,10,10");
    QTest::newRow("a   c | caa caa c c ac") << QStringLiteral("a   c") << QStringLiteral("caa caa c c ac") << QStringLiteral("i0,0,0,2 e0,2,2,4 r2,3,4,7 e3,5,7,9 i5,5,9,14");
    QTest::newRow("bacab bbcc | abcc bc c cb") << QStringLiteral("bacab bbcc") << QStringLiteral("abcc bc c cb") << QStringLiteral("d0,1,0,0 e1,2,0,1 d2,7,1,1 e7,10,1,4 i10,10,4,12");
    QTest::newRow("abbbbac | b  abc  bacccc") << QStringLiteral("abbbbac") << QStringLiteral("b  abc  bacccc") << QStringLiteral("i0,0,0,3 e0,2,3,5 r2,4,5,8 e4,7,8,11 i7,7,11,14");
    }

    // Compares the rendered string, so a failure shows both opcode lists in readable form.
    void opcodes()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(render(matching_opcodes(seq(a), seq(b))), expected);
    }

    // Random texts over small alphabets exercise the tie rule from both sides (the shorter
    // sequence is indexed whichever it is).
    void agreesWithNaiveSearch()
    {
        // A fixed seed makes the 400 rounds the same on every run. A failing pair is printed as
        // a|b.
        QRandomGenerator rng(20261214);
        // Four symbols, the object replacement character among them, so repeats and ties come up
        // often.
        const QString alphabet = QStringLiteral("ab \uFFFC");
        for (int round = 0; round < 400; ++round) {
            QString a, b;
            // The upper bound is exclusive: lengths run from 0 to 17, so empty sequences on either
            // side are included.
            const int la = rng.bounded(0, 18), lb = rng.bounded(0, 18);
            for (int i = 0; i < la; ++i)
                a += alphabet.at(rng.bounded(alphabet.size()));
            for (int i = 0; i < lb; ++i)
                b += alphabet.at(rng.bounded(alphabet.size()));
            // Compares whole block lists, positions and sizes included, not just the opcodes made
            // from them.
            const auto got = matching_blocks(seq(a), seq(b));
            const auto want = naiveBlocks(seq(a), seq(b));
            QVERIFY2(got == want, qPrintable(a + u'|' + b));
        }
    }

    // The opcodes must tile both sequences: each one starts where the previous one ended, and the
    // last one ends at each sequence's length.
    void opcodesCoverBothSequences()
    {
        const auto a = seq(QStringLiteral("The \uFFFC quick \uFFFC\uFFFC fox"));
        const auto b = seq(QStringLiteral("The \U0001F600 quick ab fox!"));
        qsizetype i = 0, j = 0;
        for (const Opcode &op : matching_opcodes(a, b)) {
            QCOMPARE(op.i1, i);
            QCOMPARE(op.j1, j);
            i = op.i2;
            j = op.j2;
        }
        QCOMPARE(i, qsizetype(a.size()));
        QCOMPARE(j, qsizetype(b.size()));
    }
};

// No application object is built, since only strings and the comparer are used.
QTEST_APPLESS_MAIN(TestBlockMatcher)
#include "tst_block_matcher.moc"
