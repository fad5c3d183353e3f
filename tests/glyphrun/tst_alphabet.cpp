/*
 * Tests the functions that map ASCII letters and digits to styled math alphabet characters and
 * back, plus the splitting of precomposed letters. apply restyles a character from bold and italic
 * flags. char_state and to_ascii read a styled character back as those flags and its plain letter.
 * decompose_letter splits a letter into an ASCII base and combining marks. Each table test pairs a
 * _data slot that fills named columns with a slot that fetches one row and compares, and QtTest
 * runs it once per row. One further test sweeps whole blocks against Qt's Unicode normalization,
 * so a wrong table start fails even with no row for that character.
 */
#include <glyphrun/alphabet.h>

#include "codec_test_support.h"

#include <QtTest>

using namespace glyphrun;

// QtTest finds the private slots by reflection; a slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class TestAlphabet : public QObject {
    Q_OBJECT
private slots:
    void applyStyle_data();
    void applyStyle();
    void readStyle_data();
    void readStyle();
    void stylesMatchUnicodeCompatibilityForms();
    void decomposeLetter_data();
    void decomposeLetter();
};

void TestAlphabet::applyStyle_data()
{
    QTest::addColumn<uint>("c");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<uint>("expected");
    // The rows cover upper and lower case letters under each of the three flag combinations.
    QTest::newRow("A bold") << uint('A') << true << false << 0x1D5D4u;
    QTest::newRow("A italic") << uint('A') << false << true << 0x1D608u;
    QTest::newRow("A bold italic") << uint('A') << true << true << 0x1D63Cu;
    QTest::newRow("z bold italic") << uint('z') << true << true << 0x1D66Fu;
    QTest::newRow("a bold") << uint('a') << true << false << 0x1D5EEu;
    // Digits have a bold form but no italic one: italic alone leaves '7' as ASCII, and bold italic
    // gives the same digit as bold alone.
    QTest::newRow("7 italic stays ASCII") << uint('7') << false << true << uint('7');
    QTest::newRow("7 bold") << uint('7') << true << false << 0x1D7F3u;
    QTest::newRow("7 bold italic is the bold digit") << uint('7') << true << true << 0x1D7F3u;
    // Styled input is first brought back to its plain letter and then restyled: serif bold A with
    // only italic becomes the sans italic A, and with neither flag it becomes plain A.
    QTest::newRow("serif bold A restyled italic") << 0x1D400u << false << true << 0x1D608u;
    QTest::newRow("serif bold A plain") << 0x1D400u << false << false << uint('A');
    QTest::newRow("double-struck C plain") << 0x2102u << false << false << uint('C');
    QTest::newRow("sans bold 9 plain") << 0x1D7F5u << false << false << uint('9');
    // Characters outside ASCII letters and digits, such as o-slash, sharp s, Greek, CJK and
    // punctuation, come back unchanged whatever the flags.
    QTest::newRow("o-slash bold") << 0xF8u << true << false << 0xF8u;
    QTest::newRow("sharp s bold italic") << 0xDFu << true << true << 0xDFu;
    QTest::newRow("Greek alpha italic") << 0x3B1u << false << true << 0x3B1u;
    QTest::newRow("CJK bold") << 0x4E2Du << true << false << 0x4E2Du;
    QTest::newRow("comma bold") << uint(',') << true << true << uint(',');
}

void TestAlphabet::applyStyle()
{
    QFETCH(uint, c);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(uint, expected);
    // apply's result is cast to uint so both sides of QCOMPARE have the column's type and print as
    // numbers on failure.
    QCOMPARE(uint(apply(c, bold, italic)), expected);
}

void TestAlphabet::readStyle_data()
{
    QTest::addColumn<uint>("c");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<uint>("ascii");
    // One letter or digit of each alphabet, from its first and last places.
    QTest::newRow("sans bold A") << 0x1D5D4u << true << false << uint('A');
    QTest::newRow("sans bold z") << 0x1D607u << true << false << uint('z');
    QTest::newRow("sans bold 7") << 0x1D7F3u << true << false << uint('7');
    QTest::newRow("sans italic a") << 0x1D622u << false << true << uint('a');
    QTest::newRow("sans bold italic Z") << 0x1D655u << true << true << uint('Z');
    QTest::newRow("sans Z") << 0x1D5B9u << false << false << uint('Z');
    QTest::newRow("sans 0") << 0x1D7E2u << false << false << uint('0');
    QTest::newRow("serif bold a") << 0x1D41Au << true << false << uint('a');
    QTest::newRow("serif bold 9") << 0x1D7D7u << true << false << uint('9');
    QTest::newRow("serif italic A") << 0x1D434u << false << true << uint('A');
    // An italic h is read from the italic alphabet's reserved place and also, in the Planck
    // constant row, from Letterlike Symbols; both report italic h.
    QTest::newRow("reserved italic h") << 0x1D455u << false << true << uint('h');
    QTest::newRow("serif bold italic z") << 0x1D49Bu << true << true << uint('z');
    // Script, fraktur and double-struck alphabets map onto the two flags: script reads as italic,
    // bold script as bold italic, fraktur as plain, bold fraktur and double-struck as bold.
    QTest::newRow("script A") << 0x1D49Cu << false << true << uint('A');
    QTest::newRow("bold script a") << 0x1D4EAu << true << true << uint('a');
    QTest::newRow("fraktur A") << 0x1D504u << false << false << uint('A');
    QTest::newRow("bold fraktur z") << 0x1D59Fu << true << false << uint('z');
    QTest::newRow("double-struck zero") << 0x1D7D8u << true << false << uint('0');
    QTest::newRow("monospace 9") << 0x1D7FFu << false << false << uint('9');
    QTest::newRow("sans bold Z") << 0x1D5EDu << true << false << uint('Z');
    // One past the last monospace letter is not styled, so its state is plain and to_ascii returns
    // the input itself.
    QTest::newRow("past monospace z") << 0x1D6A4u << false << false << 0x1D6A4u;
    QTest::newRow("Planck constant") << 0x210Eu << false << true << uint('h');
    QTest::newRow("script small o") << 0x2134u << false << true << uint('o');
    QTest::newRow("black-letter Z") << 0x2128u << false << false << uint('Z');
    QTest::newRow("double-struck C") << 0x2102u << true << false << uint('C');
    QTest::newRow("double-struck Z") << 0x2124u << true << false << uint('Z');
    QTest::newRow("e acute") << 0xE9u << false << false << 0xE9u;
    QTest::newRow("ASCII b") << uint('b') << false << false << uint('b');
}

void TestAlphabet::readStyle()
{
    QFETCH(uint, c);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(uint, ascii);
    // The extra parentheses stop the comma inside the brace initializer from splitting the macro's
    // arguments.
    QCOMPARE(char_state(c), (CharState{bold, italic}));
    QCOMPARE(uint(to_ascii(c)), ascii);
}

// Every assigned styled character reads as the letter or digit that Unicode's compatibility
// decomposition gives it: a typo in a table start would break this for a whole alphabet.
void TestAlphabet::stylesMatchUnicodeCompatibilityForms()
{
    int styled = 0;
    // The step jumps from U+214F, the end of Letterlike Symbols, straight to U+1D400 and runs to
    // U+1D7FF; the code points between the two blocks are never visited.
    for (char32_t c = 0x2100; c <= 0x1D7FF; c = (c == 0x214F ? 0x1D400 : c + 1)) {
        // Unassigned points are skipped, and so is anything to_ascii returns as itself, which
        // drops the unstyled symbols of both blocks.
        if (QChar::category(c) == QChar::Other_NotAssigned || to_ascii(c) == c)
            continue;
        ++styled;
        // NFKD of one styled character must be exactly one character, equal to what to_ascii
        // gives; a wrong mark or a second character fails the compare.
        const QString compat = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        QCOMPARE(compat, QString(QChar(char16_t(to_ascii(c)))));
    }
    // 13 alphabets of 52 letters (24 of them Letterlike Symbols in the holes), 5 digit sets.
    QCOMPARE(styled, 13 * 52 + 5 * 10);
}

void TestAlphabet::decomposeLetter_data()
{
    QTest::addColumn<uint>("c");
    QTest::addColumn<uint>("base");   // 0: no split
    QTest::addColumn<QString>("marks");
    // Marks come out in the order the decomposition gives them, so u diaeresis macron yields the
    // diaeresis first and then the macron.
    QTest::newRow("e acute") << 0xE9u << uint('e') << codec_test::u32(U"\u0301");
    QTest::newRow("c cedilla") << 0xE7u << uint('c') << codec_test::u32(U"\u0327");
    QTest::newRow("u diaeresis macron") << 0x1D6u << uint('u') << codec_test::u32(U"\u0308\u0304");
    QTest::newRow("e dot below circumflex") << 0x1EC7u << uint('e') << codec_test::u32(U"\u0323\u0302");
    // The Angstrom sign splits to A and a ring above, through its canonical mapping to A with
    // ring.
    QTest::newRow("Angstrom sign") << 0x212Bu << uint('A') << codec_test::u32(U"\u030A");
    QTest::newRow("plain e") << uint('e') << 0u << QString();
    // The rows from here expect no value: letters with no canonical split, Greek and Cyrillic
    // letters whose base is not ASCII, compatibility-only forms, a styled letter, the Kelvin sign
    // (which maps to a plain K with no mark), a Hangul syllable and a lone combining mark.
    QTest::newRow("o-slash") << 0xF8u << 0u << QString();
    QTest::newRow("sharp s") << 0xDFu << 0u << QString();
    QTest::newRow("Greek alpha tonos") << 0x3ACu << 0u << QString();
    QTest::newRow("Cyrillic short i") << 0x439u << 0u << QString();
    QTest::newRow("DZ caron, compatibility only") << 0x1C4u << 0u << QString();
    QTest::newRow("fullwidth A") << 0xFF21u << 0u << QString();
    QTest::newRow("fi ligature") << 0xFB01u << 0u << QString();
    QTest::newRow("styled letter") << 0x1D5D4u << 0u << QString();
    QTest::newRow("Kelvin sign") << 0x212Au << 0u << QString();
    QTest::newRow("Hangul syllable") << 0xAC00u << 0u << QString();
    QTest::newRow("combining acute itself") << 0x301u << 0u << QString();
}

void TestAlphabet::decomposeLetter()
{
    QFETCH(uint, c);
    QFETCH(uint, base);
    QFETCH(QString, marks);
    const auto letter = decompose_letter(c);
    // has_value must agree with whether the row gives a base, so a row with base 0 fails if any
    // split is returned.
    QCOMPARE(letter.has_value(), base != 0);
    if (letter) {
        QCOMPARE(uint(letter->base), base);
        // The marks are turned from UCS-4 into a QString so a failing compare prints them as text.
        QCOMPARE(QString::fromUcs4(letter->marks.data(), qsizetype(letter->marks.size())), marks);
    }
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestAlphabet)
#include "tst_alphabet.moc"
