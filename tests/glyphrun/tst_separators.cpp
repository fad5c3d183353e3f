/*
 * Runs each row's line through is_separator_line and looks_like_typed_separator and compares each
 * result with its own expected column. The rows expect the stored form to be exactly three light
 * box-drawing rules with nothing around them. A typed separator is expected to be at least three
 * of one rule character, possibly padded by Unicode white space, with no other character inside or
 * around it.
 */
#include <glyphrun/separators.h>

#include "codec_test_support.h"

#include <QtTest>

using namespace glyphrun;
using codec_test::u32;

class TestSeparators : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
};

void TestSeparators::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("typed");
    // The stored constant must also pass as typed, so both columns are true.
    QTest::newRow("stored separator") << SEPARATOR_LINE << true << true;
    QTest::newRow("three light rules") << u32(U"\u2500\u2500\u2500") << true << true;
    QTest::newRow("two light rules") << u32(U"\u2500\u2500") << false << false;
    // Padding breaks the exact stored form but not the typed form.
    QTest::newRow("space before") << u32(U" \u2500\u2500\u2500") << false << true;
    QTest::newRow("space after") << u32(U"\u2500\u2500\u2500 ") << false << true;
    QTest::newRow("heavy among light") << u32(U"\u2500\u2501\u2500") << false << false;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("three hyphens") << u32(U"---") << false << true;
    QTest::newRow("five equals signs") << u32(U"=====") << false << true;
    QTest::newRow("em dashes between spaces and tabs") << u32(U" \t\u2014\u2014\u2014\t ") << false << true;
    QTest::newRow("heavy rules") << u32(U"\u2501\u2501\u2501\u2501") << false << true;
    QTest::newRow("two hyphens") << u32(U"--") << false << false;
    QTest::newRow("hyphen equals hyphen") << u32(U"-=-") << false << false;
    QTest::newRow("hyphens then a letter") << u32(U"---a") << false << false;
    QTest::newRow("low lines after no-break spaces") << u32(U"\u00A0\u00A0___") << false << true;
    QTest::newRow("soft break and ideographic space") << u32(U"\u2028___\u3000") << false << true;
    // U+001F counts as white-space padding here. The next two rows show that U+200B and U+180E do
    // not, so they spoil the whole line.
    QTest::newRow("information separator is white space") << u32(U"\u001F---") << false << true;
    QTest::newRow("zero-width space is not") << u32(U"\u200B---") << false << false;
    QTest::newRow("Mongolian vowel separator is not") << u32(U"---\u180E") << false << false;
    QTest::newRow("space inside the rule") << u32(U"-- -") << false << false;
}

void TestSeparators::lines()
{
    QFETCH(QString, line);
    QFETCH(bool, separator);
    QFETCH(bool, typed);
    QCOMPARE(is_separator_line(line), separator);
    QCOMPARE(looks_like_typed_separator(line), typed);
}

QTEST_APPLESS_MAIN(TestSeparators)
#include "tst_separators.moc"
