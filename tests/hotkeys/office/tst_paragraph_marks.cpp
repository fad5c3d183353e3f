// Paragraph marks and soft-break runs of the written text take the size and family of their text.
#include "office_fixture.h"
#include "office/paragraph_marks.h"

using namespace office_test;

namespace {

// plain written at position 0 of a document whose text goes on with after.
struct Stamped {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FakeWord word;
    Stamped(const QString &plain, const QList<QJsonArray> &sizes, const QList<QJsonArray> &fonts = {},
            const Text &after = u"\r")
        : word(recorder, hotkeys::word_text(plain) + after)
    {
        hotkeys::stamp_paragraph_marks(word.document(), 0, plain, hotkeys::plain_lines(plain), runs(fonts),
                                       runs(sizes));
    }
    double size(std::size_t i) const { return word.format_at(i).size; }
    QString name(std::size_t i) const { return qtext(word.format_at(i).name); }
};

constexpr double kUntouched = 11.0;  // the fake document's own size

} // namespace

class TestParagraphMarks : public QObject {
    Q_OBJECT
private slots:
    void nothingUsableNoWordCall_data();
    void nothingUsableNoWordCall();
    void blankLinesTakeTheLineAbove();
    void markAfterTheTextOnlyWhenItIsOne();
    void leadingBlankLineTakesTheFirstText();
    void onlyBlanksStampNothing();
    void lineEndingInASpace();
    void firstCoveringRunWins();
    void positionsCountUtf16();
    void gapRuns();
    void sizesAtTheLimit();
    void failingMarkSkipsOnlyItself();
};

void TestParagraphMarks::nothingUsableNoWordCall_data()
{
    QTest::addColumn<QList<QJsonArray>>("sizes");
    QTest::addColumn<QList<QJsonArray>>("fonts");
    QTest::newRow("no runs") << QList<QJsonArray>{} << QList<QJsonArray>{};
    QTest::newRow("malformed and out of range")
        << QList<QJsonArray>{QJsonArray{0, 2}, run(0, 9, 12), run(0, 1, "12")} << QList<QJsonArray>{run(0, 1, 5)};
    QTest::newRow("unusable sizes") << QList<QJsonArray>{run(0, 1, 0.2), run(0, 1, 999.6)} << QList<QJsonArray>{};
    QTest::newRow("system families") << QList<QJsonArray>{}
                                     << QList<QJsonArray>{run(0, 1, "@Arial"), run(0, 1, "A_MSFontService")};
}

void TestParagraphMarks::nothingUsableNoWordCall()
{
    QFETCH(QList<QJsonArray>, sizes);
    QFETCH(QList<QJsonArray>, fonts);
    Stamped s("ab\ncd", sizes, fonts);
    QVERIFY(s.recorder->accesses().empty());
}

void TestParagraphMarks::blankLinesTakeTheLineAbove()
{
    Stamped s("Big\n\nsmall", {run(0, 3, 20), run(5, 10, 9)}, {run(0, 3, "Georgia")});
    QCOMPARE(s.size(3), 20.0);
    QCOMPARE(s.size(4), 20.0);
    QCOMPARE(s.name(4), QString("Georgia"));
    QCOMPARE(s.size(10), 9.0);  // the paragraph mark after the snippet
    QCOMPARE(s.name(10), QString("Calibri"));
}

void TestParagraphMarks::markAfterTheTextOnlyWhenItIsOne()
{
    Stamped s("Big\nsmall", {run(0, 3, 20), run(4, 9, 9)}, {}, u"TAIL\r");
    QCOMPARE(s.size(3), 20.0);
    QCOMPARE(s.size(9), kUntouched);  // "T": the snippet went into the middle of a paragraph
}

void TestParagraphMarks::leadingBlankLineTakesTheFirstText()
{
    Stamped s("\nHello", {run(1, 6, 14)});
    QCOMPARE(s.size(0), 14.0);
    QCOMPARE(s.size(6), 14.0);
}

void TestParagraphMarks::onlyBlanksStampNothing()
{
    // No visible character, and no blank filler after a space (which would take the space's).
    Stamped s(u"\u00a0\n  \n "_qs, {run(0, 6, 14)});
    QCOMPARE(writes_with(*s.recorder, "Font").size(), 0);
}

void TestParagraphMarks::lineEndingInASpace()
{
    Stamped s("ab \ncd", {run(0, 2, 10), run(2, 3, 16)});
    QCOMPARE(s.size(3), 16.0);
}

void TestParagraphMarks::firstCoveringRunWins()
{
    Stamped s("abc\nd", {run(0, 2, 30), run(0, 3, 12), run(0, 3, 18)});
    QCOMPARE(s.size(3), 12.0);  // (0,2) ends at the "c" and does not cover it
}

void TestParagraphMarks::positionsCountUtf16()
{
    Stamped s(u"\U0001F600x\ny"_qs, {run(0, 2, 15)});
    QVERIFY(writes_with(*s.recorder, "Range(3,4).Font.Size=15.0").size() == 1);
    QCOMPARE(s.size(3), 15.0);
}

void TestParagraphMarks::gapRuns()
{
    {   // A soft break takes the letter before it.
        Stamped s(u"a\u2028b"_qs, {run(0, 1, 20), run(2, 3, 9)}, {run(0, 1, "Georgia")});
        QCOMPARE(s.size(1), 20.0);
        QCOMPARE(s.name(1), QString("Georgia"));
    }
    {   // At the very start there is nothing to take.
        Stamped s(u"\u00a0\u2028a"_qs, {run(0, 3, 20)});
        QCOMPARE(writes_with(*s.recorder, "Range(0,2)").size(), 0);
    }
    {   // After a word and a space: the space's formatting, for the whole run at once.
        Stamped s(u"word \u00a0\u2028"_qs, {run(0, 4, 10), run(4, 5, 18)});
        QCOMPARE(writes_with(*s.recorder, "Range(5,7).Font.Size=18.0").size(), 1);
    }
}

void TestParagraphMarks::sizesAtTheLimit()
{
    Stamped s("ab\ncd", {run(0, 2, 999.4)});
    QCOMPARE(s.size(2), 999.0);
}

void TestParagraphMarks::failingMarkSkipsOnlyItself()
{
    const QString plain = "ab\ncd\nef";
    Stamped clean(plain, {run(0, 8, 14)});
    auto recorder = std::make_shared<Recorder>();
    recorder->fail("Text");  // the first mark's text read
    FakeWord word(recorder, hotkeys::word_text(plain) + u"\r");
    hotkeys::stamp_paragraph_marks(word.document(), 0, plain, hotkeys::plain_lines(plain), {},
                                   runs({run(0, 8, 14)}));
    QCOMPARE(word.format_at(2).size, kUntouched);
    QCOMPARE(word.format_at(5).size, 14.0);
    QCOMPARE(word.format_at(8).size, 14.0);
    QCOMPARE(clean.size(2), 14.0);
}

QTEST_GUILESS_MAIN(TestParagraphMarks)
#include "tst_paragraph_marks.moc"
