/*
 * Table-driven tests for the glyphrun codec. It writes bold and italic as styled Unicode
 * mathematical alphanumeric code points and underline as a U+0332 mark after each unit, then reads
 * such text back into plain NFC text and style runs. encode_run styles a whole string, encode_runs
 * applies a list of runs, and decode_runs reverses both. encoded_offsets maps plain positions into
 * the encoded text, and underline_units adds marks to already encoded text. Several rows feed
 * encoder output straight into decode_runs, and the last test checks that decoding with an
 * underline callback agrees with writing the marks first.
 */
#include <glyphrun/codec.h>

#include "codec_test_support.h"

#include <QtTest>

using namespace glyphrun;
using codec_test::describe;
using codec_test::points;
using codec_test::u32;

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void encodeRun_data();
    void encodeRun();
    void decodeRuns_data();
    void decodeRuns();
    void encodedOffsets_data();
    void encodedOffsets();
    void encodeRuns_data();
    void encodeRuns();
    void underlineUnits_data();
    void underlineUnits();
    void decodeUnderlined_data();
    void decodeUnderlined();
};

// Bold letters and digits move to the sans-serif bold block, so H becomes U+1D5DB and 2 becomes
// U+1D7EE, while spaces and punctuation stay as they are.
void TestCodec::encodeRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("bold with punctuation")
        << u32(U"Hi, 2!") << true << false << false << u32(U"\U0001D5DB\U0001D5F6, \U0001D7EE!");
    QTest::newRow("italic digits stay ASCII")
        << u32(U"abc 123") << false << true << false << u32(U"\U0001D622\U0001D623\U0001D624 123");
    // Bold italic A becomes U+1D63C, but the digit falls back to the bold form U+1D7ED, since
    // Unicode has no bold italic digits.
    QTest::newRow("bold italic letter and digit")
        << u32(U"A1") << true << true << false << u32(U"\U0001D63C\U0001D7ED");
    // Even with no style set, the output is decomposed: é comes out as e followed by U+0301.
    QTest::newRow("plain e acute decomposed") << u32(U"\u00E9") << false << false << false << u32(U"e\u0301");
    // A precomposed é is one unit, so a single U+0332 follows its U+0301 instead of one mark per
    // code point.
    QTest::newRow("bold underlined cafe") << u32(U"caf\u00E9") << true << false << true
                                          << u32(U"\U0001D5F0\u0332\U0001D5EE\u0332\U0001D5F3\u0332"
                                                 U"\U0001D5F2\u0301\u0332");
    QTest::newRow("underlined space and letters")
        << u32(U"a b") << false << false << true << u32(U"a\u0332 \u0332b\u0332");
    // Input that is already decomposed differs: e and its separate U+0301 are two units here, so
    // each gets its own mark.
    QTest::newRow("decomposed input letter")
        << u32(U"e\u0301") << true << false << true << u32(U"\U0001D5F2\u0332\u0301\u0332");
    // With every flag off, bold, double-struck and other styled letters and digits map back to
    // ASCII, so encoding also strips earlier styling.
    QTest::newRow("styled letters back to ASCII")
        << u32(U"\U0001D400\U0001D538\u2102\U0001D7D9") << false << false << false << u32(U"AAC1");
    // Underline marks every code point, including an astral emoji, a newline and U+2028.
    QTest::newRow("every unit underlined")
        << u32(U"\U0001F600\n\u2028") << false << false << true << u32(U"\U0001F600\u0332\n\u0332\u2028\u0332");
    // Letters with no ASCII base, and box-drawing characters, pass through unchanged even with
    // bold and italic set.
    QTest::newRow("non-Latin letters unchanged")
        << u32(U"\u00F8\u03B1\u4E2D") << true << true << false << u32(U"\u00F8\u03B1\u4E2D");
    QTest::newRow("separator line unchanged")
        << u32(U"\u2500\u2500\u2500") << true << false << false << u32(U"\u2500\u2500\u2500");
    QTest::newRow("empty") << QString() << true << true << true << QString();
}

void TestCodec::encodeRun()
{
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QString, encoded);
    QCOMPARE(points(encode_run(text, bold, italic, underline)), points(encoded));
}

void TestCodec::decodeRuns_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("runs");
    QTest::newRow("empty") << QString() << QString() << "";
    // A U+0332 with no unit before it is dropped and starts no run.
    QTest::newRow("stray marks only") << u32(U"\u0332\u0332") << QString() << "";
    // The comma and space between bold letters rejoin the bold run, but the final '!' at offset 12
    // has no bold letter after it, so the run ends at 12.
    QTest::newRow("bold words rejoin, final mark plain")
        << encode_run(u"Hello, world!", true) << u32(U"Hello, world!") << "(0,12,B)";
    QTest::newRow("italic then digits") << encode_run(u"abc 123", false, true) << u32(U"abc 123") << "(0,3,I)";
    // U+1D7ED is the bold digit that bold italic text uses, so it can only read back as bold.
    QTest::newRow("bold italic digit reads bold") << encode_run(u"A1", true, true) << u32(U"A1") << "(0,1,BI) (1,2,B)";
    QTest::newRow("e acute recomposed") << u32(U"e\u0301") << u32(U"\u00E9") << "";
    QTest::newRow("bold underlined cafe")
        << encode_run(u"caf\u00E9", true, false, true) << u32(U"caf\u00E9") << "(0,4,BU)";
    // Letters and the space between them each carry a mark, so they join into one U run.
    QTest::newRow("underlined space is not neutral") << u32(U"a\u0332 \u0332b\u0332") << u32(U"a b") << "(0,3,U)";
    // q with U+0301 has no precomposed form, so it stays two code points and the bold b starts at
    // offset 2.
    QTest::newRow("unit of two code points") << u32(U"q\u0301\U0001D5EF") << u32(U"q\u0301b") << "(2,3,B)";
    // A mark standing after its underlined letter cannot be bold itself; it sits on the letter.
    QTest::newRow("decomposed input letter")
        << encode_run(u"e\u0301", true, false, true) << u32(U"e\u0301") << "(0,2,BU)";
    // Each mark after the bold underlined q has its own U+0332, and all three code points read
    // back as one BU run.
    QTest::newRow("lone mark at the end keeps the letter's bold")
        << u32(U"\U0001D5FE\u0332\u0301\u0332\u0308\u0332") << u32(U"q\u0301\u0308") << "(0,3,BU)";
    // A combining mark at the start that has its own U+0332 reads back as an underlined unit of
    // its own.
    QTest::newRow("lone mark at the start") << u32(U"\u0301\u0332\U0001D5EE") << u32(U"\u0301a") << "(0,1,U) (1,2,B)";
    // Underlined spaces and punctuation take the bold and italic that both neighbours share.
    QTest::newRow("underlined space between bold underlined letters")
        << u32(U"\U0001D5EE\u0332 \u0332\U0001D5EF\u0332") << u32(U"a b") << "(0,3,BU)";
    // The underlined space sits between two bold letters but only the first is underlined, so it
    // joins the first letter's BU run and b is bold alone.
    QTest::newRow("underlined space between bold letters, one underlined")
        << u32(U"\U0001D5EE\u0332 \u0332\U0001D5EF") << u32(U"a b") << "(0,2,BU) (2,3,B)";
    // The neighbours share no bold or italic, so the comma and space carry only U.
    QTest::newRow("underlined punctuation between bold and italic")
        << u32(U"\U0001D5EE\u0332,\u0332 \u0332\U0001D623\u0332") << u32(U"a, b") << "(0,1,BU) (1,3,U) (3,4,IU)";
    // The plain space between the two marked units keeps the shared bold but not the underline,
    // which splits the text into three runs.
    QTest::newRow("underlined and plain space between bold underlined letters")
        << u32(U"\U0001D5EE\u0332 \u0332 \U0001D5EF\u0332") << u32(U"a  b") << "(0,2,BU) (2,3,B) (3,4,BU)";
    // Here the plain space at offset 2 comes back with no style at all, unlike the plain space
    // between two bold words two rows below.
    QTest::newRow("underlined space before a plain one between bold words")
        << u32(U"\U0001D5EE\u0332,\u0332 \U0001D5EF") << u32(U"a, b") << "(0,2,BU) (3,4,B)";
    QTest::newRow("stray mark at start") << u32(U"\u0332a") << u32(U"a") << "";
    QTest::newRow("second mark is stray") << u32(U"a\u0332\u0332b") << u32(U"ab") << "(0,1,U)";
    // A neutral at the start has no left neighbour and stays plain.
    QTest::newRow("neutral at the start stays plain") << u32(U"!\U0001D5EE") << u32(U"!a") << "(1,2,B)";
    QTest::newRow("neutral between different styles")
        << u32(U"\U0001D5EE \U0001D622") << u32(U"a a") << "(0,1,B) (2,3,I)";
    // A plain ASCII digit is not neutral, so it splits the two bold letters into separate runs.
    QTest::newRow("digit is no neutral") << u32(U"\U0001D5EE1\U0001D5EE") << u32(U"a1a") << "(0,1,B) (2,3,B)";
    // Only a character with its own mark is underlined: two links or words underlined apart
    // keep the plain space or punctuation between them.
    QTest::newRow("plain space between underlined letters")
        << u32(U"a\u0332 b\u0332") << u32(U"a b") << "(0,1,U) (2,3,U)";
    QTest::newRow("plain space after an underlined comma")
        << u32(U"a\u0332)\u0332,\u0332 w\u0332") << u32(U"a), w") << "(0,3,U) (4,5,U)";
    QTest::newRow("plain space between bold underlined words stays bold")
        << u32(U"\U0001D5EE\u0332 \U0001D5EF\u0332") << u32(U"a b") << "(0,1,BU) (1,2,B) (2,3,BU)";
    QTest::newRow("letterlike and script read italic") << u32(U"\u210E\U0001D49C") << u32(U"hA") << "(0,2,I)";
    // A lone high surrogate is kept and takes one offset, so the bold a sits at offset 1.
    QTest::newRow("lone surrogate kept") << QString(QChar(0xD800)) + u32(U"\U0001D5EE")
                                         << QString(QChar(0xD800)) + QLatin1Char('a') << "(1,2,B)";
    // A high and a low surrogate split by U+0332 do not rejoin: the high half is kept and
    // underlined, and the low half comes back as U+FFFD.
    QTest::newRow("underlined lone halves never join") << QString(QChar(0xD836)) + QChar(0x0332) + QChar(0xDDEE)
                                                       << QString(QChar(0xD836)) + QChar(0xFFFD) << "(0,1,U)";
}

void TestCodec::decodeRuns()
{
    QFETCH(QString, encoded);
    QFETCH(QString, plain);
    QFETCH(QString, runs);
    const Decoded decoded = decode_runs(encoded);
    QCOMPARE(points(decoded.plain), points(plain));
    QCOMPARE(describe(decoded.style_runs), runs);
}

// For every plain code point, and then for the end, each list gives its code point offset in the
// encoded text. The list is therefore one longer than the plain text, and empty text gives {0}.
void TestCodec::encodedOffsets_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QList<qsizetype>>("offsets");
    QTest::newRow("empty") << QString() << QList<qsizetype>{0};
    // Both q and its U+0301 map to 0, the start of the unit they share.
    QTest::newRow("unit of two code points") << u32(U"q\u0301\U0001D5EF") << QList<qsizetype>{0, 0, 2, 3};
    // é is one plain code point, so x maps to offset 3, past e, U+0301 and U+0332.
    QTest::newRow("recomposed unit") << u32(U"e\u0301\u0332x") << QList<qsizetype>{0, 3, 4};
    // a maps past the leading stray mark to 1, and b maps past the extra mark to 4.
    QTest::newRow("stray marks skipped") << u32(U"\u0332a\u0332\u0332b") << QList<qsizetype>{1, 4, 5};
    // An astral code point counts as one offset, not two UTF-16 units.
    QTest::newRow("astral counts one") << u32(U"\U0001F600\U0001D5EE") << QList<qsizetype>{0, 1, 2};
}

void TestCodec::encodedOffsets()
{
    QFETCH(QString, encoded);
    QFETCH(QList<qsizetype>, offsets);
    QCOMPARE(encoded_offsets(encoded), offsets);
}

// Runs are given as start, end and the bold, italic and underline flags, in plain code point
// offsets. Each row also states what decode_runs gives back, which can differ from the runs given.
void TestCodec::encodeRuns_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QList<StyleRun>>("runs");
    QTest::addColumn<QString>("encoded");
    // What decode_runs reads back: the plain text and the runs the format could hold.
    QTest::addColumn<QString>("plainBack");
    QTest::addColumn<QString>("runsBack");
    // The runs (0,4,B) and (2,6,IU) overlap, and the later one wins, so c and d come out italic
    // and underlined but not bold.
    QTest::newRow("later run overrides") << u32(U"abcdef")
                                         << QList<StyleRun>{{0, 4, true, false, false}, {2, 6, false, true, true}}
                                         << u32(U"\U0001D5EE\U0001D5EF\U0001D624\u0332\U0001D625\u0332"
                                                U"\U0001D626\u0332\U0001D627\u0332")
                                         << u32(U"abcdef") << "(0,2,B) (2,6,IU)";
    // Run bounds are clamped to the text, so -3 acts as 0 and 99 as the text length.
    QTest::newRow("start before the text") << u32(U"abcd") << QList<StyleRun>{{-3, 2, true, false, false}}
                                           << u32(U"\U0001D5EE\U0001D5EFcd") << u32(U"abcd") << "(0,2,B)";
    QTest::newRow("end past the text") << u32(U"abcdefg") << QList<StyleRun>{{5, 99, true, false, false}}
                                       << u32(U"abcde\U0001D5F3\U0001D5F4") << u32(U"abcdefg") << "(5,7,B)";
    // A run whose start equals or passes its end styles nothing.
    QTest::newRow("empty and reversed runs")
        << u32(U"ab") << QList<StyleRun>{{1, 1, true, false, false}, {2, 0, true, true, true}} << u32(U"ab")
        << u32(U"ab") << "";
    // With no runs the output is still decomposed, and decoding recomposes it.
    QTest::newRow("no runs") << u32(U"\u00E9") << QList<StyleRun>{} << u32(U"e\u0301") << u32(U"\u00E9") << "";
    // Every code point is written as encode_run writes it, so every underlined unit gets its
    // mark: spaces, punctuation and combining marks that stand as code points of their own.
    QTest::newRow("bold underlined space")
        << u32(U"a b") << QList<StyleRun>{{0, 3, true, false, true}} << u32(U"\U0001D5EE\u0332 \u0332\U0001D5EF\u0332")
        << u32(U"a b") << "(0,3,BU)";
    QTest::newRow("bold underlined punctuation and space")
        << u32(U"a, b") << QList<StyleRun>{{0, 4, true, false, true}}
        << u32(U"\U0001D5EE\u0332,\u0332 \u0332\U0001D5EF\u0332") << u32(U"a, b") << "(0,4,BU)";
    QTest::newRow("italic underlined punctuation and space")
        << u32(U"a, b") << QList<StyleRun>{{0, 4, false, true, true}}
        << u32(U"\U0001D622\u0332,\u0332 \u0332\U0001D623\u0332") << u32(U"a, b") << "(0,4,IU)";
    // The trailing space has no letter after it, so it reads back underlined but not bold.
    QTest::newRow("bold underlined space at the end")
        << u32(U"a ") << QList<StyleRun>{{0, 2, true, false, true}} << u32(U"\U0001D5EE\u0332 \u0332") << u32(U"a ")
        << "(0,1,BU) (1,2,U)";
    QTest::newRow("underlined mark after its underlined letter")
        << u32(U"e\u0301") << QList<StyleRun>{{0, 2, false, false, true}} << u32(U"e\u0332\u0301\u0332")
        << u32(U"e\u0301") << "(0,2,U)";
    QTest::newRow("bold underlined mark after its letter")
        << u32(U"q\u0301x") << QList<StyleRun>{{0, 2, true, false, true}} << u32(U"\U0001D5FE\u0332\u0301\u0332x")
        << u32(U"q\u0301x") << "(0,2,BU)";
    // The run covers only q, so q gets bold and a mark, and the U+0301 after that mark stays
    // plain.
    QTest::newRow("plain mark after an underlined letter")
        << u32(U"q\u0301x") << QList<StyleRun>{{0, 1, true, false, true}} << u32(U"\U0001D5FE\u0332\u0301x")
        << u32(U"q\u0301x") << "(0,1,BU)";
    // A mark after a letter that is not underlined shares the letter's unit, and its mark.
    QTest::newRow("underlined mark on a plain letter") << u32(U"q\u0301") << QList<StyleRun>{{1, 2, false, false, true}}
                                                       << u32(U"q\u0301\u0332") << u32(U"q\u0301") << "(0,2,U)";
    // The mark cannot be bold and joins t's unit, so the pair gets one U+0332. Decoding then
    // recomposes t and U+0308 into U+1E97, one code point with a U run.
    QTest::newRow("bold underlined mark on a plain letter")
        << u32(U"t\u0308") << QList<StyleRun>{{1, 2, true, false, true}} << u32(U"t\u0308\u0332") << u32(U"\u1E97")
        << "(0,1,U)";
}

void TestCodec::encodeRuns()
{
    QFETCH(QString, plain);
    QFETCH(QList<StyleRun>, runs);
    QFETCH(QString, encoded);
    QFETCH(QString, plainBack);
    QFETCH(QString, runsBack);
    QCOMPARE(points(encode_runs(plain, runs)), points(encoded));
    const Decoded back = decode_runs(encoded);
    QCOMPARE(points(back.plain), points(plainBack));
    QCOMPARE(describe(back.style_runs), runsBack);
}

// Ranges are start and end plain code point offsets. Each unit with any offset in a range gets a
// U+0332 after it, unless it already has one.
void TestCodec::underlineUnits_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<QString>("underlined");
    QTest::newRow("no ranges") << u32(U"ab") << Ranges{} << u32(U"ab");
    QTest::newRow("one letter") << u32(U"abc") << Ranges{{1, 2}} << u32(U"ab\u0332c");
    QTest::newRow("already underlined unit keeps one mark")
        << u32(U"a\u0332b") << Ranges{{0, 2}} << u32(U"a\u0332b\u0332");
    QTest::newRow("styled letter and astral character")
        << u32(U"\U0001D5EE\U0001F600 ") << Ranges{{0, 2}} << u32(U"\U0001D5EE\u0332\U0001F600\u0332 ");
    // Offset 3 is é, read from e and U+0301, so the mark goes after U+0301.
    QTest::newRow("mark after the letter's unit") << u32(U"cafe\u0301") << Ranges{{3, 4}} << u32(U"cafe\u0301\u0332");
    // The U+0301 behind e's mark is a unit of its own at offset 1, so it gets its own mark.
    QTest::newRow("lone mark held apart")
        << u32(U"e\u0332\u0301s") << Ranges{{0, 3}} << u32(U"e\u0332\u0301\u0332s\u0332");
    // The range covers only U+0301 at offset 1, yet the mark is placed after the whole q U+0301
    // unit.
    QTest::newRow("unit of two code points held in part")
        << u32(U"q\u0301x") << Ranges{{1, 2}} << u32(U"q\u0301\u0332x");
    // Stray marks are left in place and take no offset, so offsets 0 and 1 are a and b.
    QTest::newRow("stray marks kept") << u32(U"\u0332a\u0332\u0332b") << Ranges{{0, 2}}
                                      << u32(U"\u0332a\u0332\u0332b\u0332");
    // Ranges reaching before or past the text are clamped to it.
    QTest::newRow("range past the end") << u32(U"ab") << Ranges{{-2, 1}, {1, 9}} << u32(U"a\u0332b\u0332");
}

void TestCodec::underlineUnits()
{
    QFETCH(QString, encoded);
    QFETCH(Ranges, ranges);
    QFETCH(QString, underlined);
    const QString out = underline_units(encoded, ranges);
    QCOMPARE(points(out), points(underlined));
    // Adding marks must leave the plain text that decode_runs returns unchanged.
    QCOMPARE(points(decode_runs(out).plain), points(decode_runs(encoded).plain));
}

// Reading units as underlined, chosen from the plain text, gives what reading them with their
// marks written gives.
void TestCodec::decodeUnderlined_data()
{
    // Reuses the underlineUnits rows; the underlined column is simply not fetched here.
    underlineUnits_data();
}

void TestCodec::decodeUnderlined()
{
    QFETCH(QString, encoded);
    QFETCH(Ranges, ranges);
    QString seen;
    // The callback receives the decoded plain text and returns the ranges to read as underlined.
    // The text is recorded so it can be compared with a decode made without a callback.
    const Decoded read = decode_runs(encoded, [&](const QString &plain) {
        seen = plain;
        return ranges;
    });
    QCOMPARE(points(seen), points(decode_runs(encoded).plain));
    const Decoded written = decode_runs(underline_units(encoded, ranges));
    QCOMPARE(points(read.plain), points(written.plain));
    QCOMPARE(describe(read.style_runs), describe(written.style_runs));
}

QTEST_APPLESS_MAIN(TestCodec)
#include "tst_codec.moc"
