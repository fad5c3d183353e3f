#include <glyphrun/unicode_space.h>

#include <QtTest>

using namespace glyphrun;

class TestUnicodeSpace : public QObject {
    Q_OBJECT
private slots:
    void spaces_data();
    void spaces();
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
    for (const auto &[c, space] : cases)
        QTest::addRow("U+%04X", c) << c << space;
}

void TestUnicodeSpace::spaces()
{
    QFETCH(uint, code_point);
    QFETCH(bool, space);
    QCOMPARE(is_unicode_space(code_point), space);
    static_assert(is_unicode_space(U'\u3000') && !is_unicode_space(U'a'), "usable in constant expressions");
}

QTEST_APPLESS_MAIN(TestUnicodeSpace)
#include "tst_unicode_space.moc"
