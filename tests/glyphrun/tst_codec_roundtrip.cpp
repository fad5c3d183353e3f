// Property test: styled text generated at random survives encode_runs then decode_runs.

#include <glyphrun/alphabet.h>
#include <glyphrun/codec.h>

#include "codec_test_support.h"

#include <QtTest>

#include <random>

using namespace glyphrun;
using codec_test::describe;
using codec_test::points;

namespace {

// The style of each code point of a text of length n under runs (later runs override).
struct State {
    bool bold = false, italic = false, underline = false;
    friend bool operator==(const State &, const State &) = default;
};

QList<State> states_of(const QList<StyleRun> &runs, qsizetype n)
{
    QList<State> states(n);
    for (const StyleRun &run : runs)
        for (qsizetype k = std::max<qsizetype>(run.start, 0); k < std::min(run.end, n); ++k)
            states[k] = {run.bold, run.italic, run.underline};
    return states;
}

bool is_mark(char32_t c)
{
    return c != UL && QChar::combiningClass(c) != 0;
}

// A space, punctuation mark or symbol: a code point that can carry no bold or italic.
bool is_gap(char32_t c)
{
    return c != UL && !is_mark(c) && !QChar::isLetterOrNumber(c);
}

bool has_ascii_base(char32_t c)
{
    return (c < 0x80 && QChar::isLetterOrNumber(c)) || decompose_letter(c).has_value();
}

} // namespace

class TestCodecRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
};

void TestCodecRoundTrip::roundTrip_data()
{
    QTest::addColumn<QList<uint>>("alphabet");
    const QList<uint> ascii{'a', 'B', 'z', 'Q', ' ', ',', '.', '!', '-', '\n'};
    const QList<uint> digits{'0', '7', '9', ' ', '.'};
    const QList<uint> accented{0xE9, 0xE7, 0xF1, 0xFC, 0xC5, 0x1D6, 0x1EC7, 0xF8, 0xDF, 0x3B1};
    const QList<uint> astral{0x1F600, 0x1F44D, 0x1F3FD, 0x2764, 0xFE0F, 0x1D11E, 0x4E2D, 0x20000};
    const QList<uint> breaks{0x2028, '\n', 0xA0, '\t'};
    const QList<uint> marks{0x301, 0x323, 0x20D7, 0x308};
    QTest::newRow("ascii") << ascii;
    QTest::newRow("digits") << digits + ascii;
    QTest::newRow("accented Latin") << accented + ascii;
    QTest::newRow("emoji and astral") << astral + ascii;
    QTest::newRow("soft breaks") << breaks + ascii + accented;
    QTest::newRow("combining marks after letters") << marks + ascii + accented + digits;
    QTest::newRow("underline marks in the text") << QList<uint>{UL, UL} + marks + ascii + accented;
    QTest::newRow("everything") << ascii + digits + accented + astral + breaks + marks + QList<uint>{UL};
}

void TestCodecRoundTrip::roundTrip()
{
    QFETCH(QList<uint>, alphabet);
    std::mt19937 random(20261214);
    const auto pick = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random)); };

    for (int trial = 0; trial < 1200; ++trial) {
        QList<char32_t> drawn;
        for (qsizetype k = pick(24); k > 0; --k)
            drawn.append(alphabet[pick(alphabet.size())]);
        const QString plain = QString::fromUcs4(drawn.constData(), drawn.size()).normalized(QString::NormalizationForm_C);
        const QList<uint> cps = plain.toUcs4();
        const qsizetype n = cps.size();
        QList<StyleRun> runs;
        for (qsizetype k = pick(5); k > 0; --k)
            runs.append({pick(n + 4) - 2, pick(n + 4) - 2, pick(2) == 1, pick(2) == 1, pick(2) == 1});

        const QString encoded = encode_runs(plain, runs);
        const Decoded decoded = decode_runs(encoded);
        const QString context = QStringLiteral("plain %1, runs %2, encoded %3")
                                    .arg(points(plain), describe(runs), points(encoded));

        // The text comes back; only U+0332, the underline mark itself, cannot stand in it.
        QString expected_plain = plain;
        expected_plain.remove(QChar(char16_t(UL)));
        QVERIFY2(decoded.plain == expected_plain, qPrintable(context));

        // What the format holds comes back a second time unchanged (a text without its
        // underline marks may no longer be in NFC, like B U+0332 U+0323).
        if (decoded.plain.normalized(QString::NormalizationForm_C) == decoded.plain)
            QVERIFY2(decode_runs(encode_runs(decoded.plain, decoded.style_runs)) == decoded, qPrintable(context));

        QCOMPARE(encoded_offsets(encoded).size(), decoded.plain.toUcs4().size() + 1);
        if (plain.contains(QChar(char16_t(UL))))
            continue;

        // Every underlined code point comes back underlined; letters keep their bold and italic
        // (digits their bold). A letter that is not underlined shares its unit, and so its
        // style, with the marks after it up to the first underlined one; marks after an
        // underlined letter that are styled as it come back in its style.
        const QList<State> wanted = states_of(runs, n);
        const QList<State> got = states_of(decoded.style_runs, n);
        for (qsizetype k = 0; k < n; ++k) {
            QVERIFY2(!wanted[k].underline || got[k].underline, qPrintable(context));
            const char32_t c = cps[k];
            if (is_mark(c))
                continue;
            bool unit_open = !wanted[k].underline;  // no underline mark has ended the letter's unit
            bool unit_underlined = wanted[k].underline;
            bool shares = true;
            for (qsizetype j = k + 1; j < n && is_mark(cps[j]); ++j) {
                shares = shares && (unit_open || (wanted[k].underline && wanted[j] == wanted[k]));
                if (shares)
                    QVERIFY2(got[j] == got[k], qPrintable(context));
                if (unit_open)
                    unit_underlined = wanted[j].underline;
                unit_open = unit_open && !wanted[j].underline;
            }
            if (has_ascii_base(c)) {
                const bool digit = c < 0x80 && QChar::isDigit(c);
                QVERIFY2(got[k].underline == unit_underlined, qPrintable(context));
                QVERIFY2(got[k].bold == wanted[k].bold, qPrintable(context));
                QVERIFY2(got[k].italic == (wanted[k].italic && !digit), qPrintable(context));
            }
        }

        // Spaces and punctuation between two letters that came back in the style they all had
        // come back in that style too, underlined or not.
        for (qsizetype k = 1; k < n;) {
            if (!is_gap(cps[k])) {
                ++k;
                continue;
            }
            qsizetype end = k;
            while (end < n && is_gap(cps[end]))
                ++end;
            const bool between_letters =
                end < n && QChar::isLetterOrNumber(cps[k - 1]) && QChar::isLetterOrNumber(cps[end]);
            if (between_letters && got[k - 1] == wanted[k - 1] && got[end] == wanted[end]
                && std::all_of(wanted.begin() + k - 1, wanted.begin() + end + 1,
                               [&](const State &s) { return s == wanted[k - 1]; })) {
                for (qsizetype j = k; j < end; ++j)
                    QVERIFY2(got[j] == wanted[j], qPrintable(context));
            }
            k = end;
        }
    }
}

QTEST_APPLESS_MAIN(TestCodecRoundTrip)
#include "tst_codec_roundtrip.moc"
