/*
 * Checks is_unicode_space, case by case, at the edges of the white-space ranges and against
 * look-alike code points. It also checks that trimmed_unicode strips such characters from both
 * ends of a string and leaves inner and non-space characters alone.
 */
#include <glyphrun/unicode_space.h>

#include <QtTest>

using namespace glyphrun;

class TestUnicodeSpace : public QObject {
    Q_OBJECT
private slots:
    void spaces_data();
    void spaces();
    void trimmed_data();
    void trimmed();
};

void TestUnicodeSpace::spaces_data()
{
    QTest::addColumn<uint>("code_point");
    QTest::addColumn<bool>("space");
    // The edges of every stretch of white space, and the look-alikes that are not.
    const QList<std::pair<uint, bool>> cases{
        {0x08, false},   {0x09, true},    {0x0D, true},    {0x0E, false},   {0x1B, false},   {0x1C, true},
        {0x1F, true},    {0x20, true},    {0x21, false},   {0x84, false},   {0x85, true},    {0xA0, true},
        {0x1680, true},  {0x180E, false}, {0x1FFF, false}, {0x2000, true},  {0x200A, true},  {0x200B, false},
        {0x2028, true},  {0x2029, true},  {0x202F, true},  {0x205F, true},  {0x2060, false}, {0x3000, true},
        {0xFEFF, false}, {0x1D7EC, false},
    };
    // Each row is named by its code point in hex, so 0x3000 gives the row "U+3000".
    for (const auto &[c, space] : cases)
        QTest::addRow("U+%04X", c) << c << space;
}

void TestUnicodeSpace::spaces()
{
    QFETCH(uint, code_point);
    QFETCH(bool, space);
    QCOMPARE(is_unicode_space(code_point), space);
    // Compiled with the test, this proves the function is usable as a constant expression,
    // independent of the fetched row.
    static_assert(is_unicode_space(U'\u3000') && !is_unicode_space(U'a'), "usable in constant expressions");
}

void TestUnicodeSpace::trimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("nothing to trim") << "a b" << "a b";
    QTest::newRow("blanks and tabs") << " \ta b\n " << "a b";
    QTest::newRow("separators Qt misses") << QStringLiteral("\u001c\u001fa\u001e") << "a";
    QTest::newRow("no-break and ideographic space") << QStringLiteral("\u00a0a\u3000") << "a";
    // Zero-width space is not white space, so it stays at both ends.
    QTest::newRow("zero-width space stays") << QStringLiteral("\u200ba\u200b") << QStringLiteral("\u200ba\u200b");
    QTest::newRow("only white space") << QStringLiteral(" \u2028 ") << "";
    // The emoji is a surrogate pair, and the expected result keeps both halves intact.
    QTest::newRow("emoji at the ends") << QStringLiteral(" \U0001F511 ") << QStringLiteral("\U0001F511");
}

void TestUnicodeSpace::trimmed()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimmed_unicode(text), trimmed);
}

QTEST_APPLESS_MAIN(TestUnicodeSpace)
#include "tst_unicode_space.moc"
