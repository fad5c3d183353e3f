// The Word road against the fake Word: text, formatting on the right ranges, spacing, lists,
// links, separators, the guards around each item and the font names.
#include "office_fixture.h"
#include "office/real_lists.h"
#include "office/word_paste.h"

#include <glyphrun/separators.h>
#include <hotkeys/word_fonts.h>

#include <QRegularExpression>

#include <chrono>
#include <limits>

using namespace office_test;
using glyphrun::StyleRun;
using hotkeys::word_com_rich_paste;

namespace {

// Start of line k of lines joined by "\n" (the tests' lines hold no character above U+FFFF).
qsizetype line_start(const QStringList &lines, int k)
{
    qsizetype start = 0;
    for (int i = 0; i < k; ++i)
        start += lines[i].size() + 1;
    return start;
}

double real(const ParagraphProps &props, const char16_t *name)
{
    return props.at(name).as_real();
}

QJsonObject spec(std::initializer_list<QPair<QString, QJsonValue>> items)
{
    QJsonObject object;
    for (const auto &[key, value] : items)
        object.insert(key, value);
    return object;
}

} // namespace

class TestWordPaste : public QObject {
    Q_OBJECT
private slots:
    void representativeBody();
    void reachingWord();
    void cursorOutsideTheMainText_data();
    void cursorOutsideTheMainText();
    void textAsWordHoldsIt();
    void positionsCountUtf16();
    void sizes_data();
    void sizes();
    void systemFamilyNeverWritten();
    void withoutSpecsOnlyTheReset();
    void emptyLastItemIsReset_data();
    void emptyLastItemIsReset();
    void lineSpacing_data();
    void lineSpacing();
    void automaticSpaceBetweenListItems();
    void spacedLineKeepsIndentsAndAlignment();
    void adjustedPositions_data();
    void adjustedPositions();
    void linksFromTheEnd();
    void linkEdgeInsideAListPrefix_data();
    void linkEdgeInsideAListPrefix();
    void listAutoFormatOffWhileWriting();
    void writeFailureRestoresOptions();
    void guardedFailures_data();
    void guardedFailures();
    void writtenTextIsNeverReportedAsFailure();
    void emptyBodyLeavesTheParagraphAlone();
    void everyCallFailingInTurn_data();
    void everyCallFailingInTurn();
    void fontNames();
};

// A body with bold, italic, underline, two fonts, three sizes, a link, a separator, a bullet
// and a numbered list and paragraph spacing, inserted into a paragraph of its own.
void TestWordPaste::representativeBody()
{
    const QStringList lines = {"Hello World", "Visit site", glyphrun::SEPARATOR_LINE, "• one", "• two",
                               "1. first",    "2. second",  "Spaced"};
    const auto s = [&](int k) { return line_start(lines, k); };
    const QJsonObject auto_both = spec({{"auto_before", true}, {"auto_after", true}});
    const glyphrun::SnippetBody body = body_of(
        lines.join('\n'), {{0, 5, true, false, false}, {6, 11, false, true, true}},
        {run(0, 5, "Georgia"), run(s(1), s(1) + 5, "Verdana")},
        {run(0, 11, 14), run(s(1), s(1) + 10, 9), run(s(7), s(7) + 6, 20)},
        {run(s(1) + 6, s(1) + 10, "https://example.com/")},
        {run(0, 1, spec({{"before", 12}, {"after", 6}, {"line", 150}})), run(s(3), s(3) + 1, auto_both),
         run(s(4), s(4) + 1, auto_both), run(s(7), s(7) + 1, spec({{"before", 6}, {"line_pt", 18}, {"exact", true}}))});

    WordFixture f(u"Intro\r\rOutro\r", 6);
    QVERIFY(word_com_rich_paste(f.com, body, WordFixture::body_window));

    QCOMPARE(f.text(), QString::fromUtf16(u"Intro\rHello World\rVisit site\r\uFFFC\rone\rtwo\rfirst\rsecond\rSpaced\rOutro\r"));

    // Characters.
    const CharFormat hello = f.word.format_at(f.at("Hello"));
    QVERIFY(hello.bold && !hello.italic && hello.underline == 0);
    QCOMPARE(qtext(hello.name), QString("Georgia"));
    QCOMPARE(hello.size, 14.0);
    const CharFormat world = f.word.format_at(f.at("World"));
    QVERIFY(!world.bold && world.italic && world.underline == 1);
    QCOMPARE(qtext(world.name), QString("Calibri"));
    QCOMPARE(f.word.format_at(f.at("Visit")).size, 9.0);
    QCOMPARE(qtext(f.word.format_at(f.at("Visit")).name), QString("Verdana"));
    QCOMPARE(qtext(f.word.format_at(f.at("site")).href), QString("https://example.com/"));
    QVERIFY(f.word.format_at(f.at("Visit")).href.empty());
    QCOMPARE(f.word.format_at(f.at("Spaced")).size, 20.0);
    // The marks that end lines carry their text's size.
    QCOMPARE(f.word.format_at(f.at("World") + 5).size, 14.0);
    QCOMPARE(f.word.format_at(f.at("site") + 4).size, 9.0);

    // Paragraphs.
    const ParagraphProps hello_p = f.word.paragraph_at(f.at("Hello"));
    QCOMPARE(real(hello_p, u"SpaceBefore"), 12.0);
    QCOMPARE(real(hello_p, u"SpaceAfter"), 6.0);
    QCOMPARE(hello_p.at(u"LineSpacingRule"), Value(5));
    QCOMPARE(hello_p.at(u"LineSpacing"), Value(18.0));
    const ParagraphProps one = f.word.paragraph_at(f.at("one")), two = f.word.paragraph_at(f.at("two"));
    QCOMPARE(one.at(u"List"), Value(u"bullet"));
    QCOMPARE(two.at(u"List"), Value(u"bullet"));
    QCOMPARE(real(one, u"SpaceBefore"), 14.0);
    QCOMPARE(real(one, u"SpaceAfter"), 0.0);
    QCOMPARE(real(two, u"SpaceBefore"), 0.0);
    QCOMPARE(real(two, u"SpaceAfter"), 0.0);  // a numbered line follows: still list items
    for (const char *item : {"first", "second"}) {
        const ParagraphProps p = f.word.paragraph_at(f.at(item));
        QCOMPARE(p.at(u"List"), Value(u"number"));
        QCOMPARE(real(p, u"SpaceBefore"), 0.0);
        QCOMPARE(real(p, u"SpaceAfter"), 0.0);
        QCOMPARE(p.at(u"LineSpacingRule"), Value(0));
    }
    const ParagraphProps spaced = f.word.paragraph_at(f.at("Spaced"));
    QCOMPARE(real(spaced, u"SpaceBefore"), 6.0);
    QCOMPARE(real(spaced, u"SpaceAfter"), 0.0);
    QCOMPARE(spaced.at(u"LineSpacingRule"), Value(4));
    QCOMPARE(spaced.at(u"LineSpacing"), Value(18.0));
    QCOMPARE(f.word.paragraph_at(f.at("Visit")).at(u"LineSpacingRule"), Value(0));
    // The paragraphs around the insertion are the user's and stay as they were.
    for (const char *other : {"Intro", "Outro"}) {
        QCOMPARE(real(f.word.paragraph_at(f.at(other)), u"SpaceAfter"), 8.0);
        QCOMPARE(f.word.paragraph_at(f.at(other)).at(u"LineSpacingRule"), Value(5));
    }
    QVERIFY(f.word.added_styles().empty());
    QCOMPARE(f.word.options_fake()->value(u"AutoFormatAsYouTypeApplyBulletedLists"), Value(true));

    // The formatting calls landed on the right ranges of the text as written.
    const QStringList writes = qlines(f.recorder->writes());
    for (const char *expected :
         {"Selection.Range.Text=\"Hello World\\rVisit site\\r", "Range(6,11).Font.Bold=true",
          "Range(12,17).Font.Italic=true", "Range(12,17).Font.Underline=1", "Range(6,11).Font.Name=\"Georgia\"",
          "Range(18,23).Font.Name=\"Verdana\"", "Range(6,17).Font.Size=14.0", "Range(18,28).Font.Size=9.0",
          "Hyperlinks.Add(Range(24,28),\"https://example.com/\")", "Range(29,53).Text=\"\"",
          "InlineShapes.AddHorizontalLineStandard(Range(29,53))", "Range(54,56).Text=\"\"",
          "Range(54,61).ListFormat.ApplyBulletDefault()", "Range(66,78).ListFormat.ApplyNumberDefault()"}) {
        QVERIFY2(std::any_of(writes.begin(), writes.end(), [&](const QString &w) { return w.startsWith(expected); }),
                 expected);
    }
}

void TestWordPaste::reachingWord()
{
    const glyphrun::SnippetBody body = body_of("Hi");
    {   // Word not running, no window: false and nothing written.
        auto recorder = std::make_shared<Recorder>();
        FakeAutomation com(recorder);
        hotkeys::reset_com_thread_state();
        QVERIFY(!word_com_rich_paste(com, body, 0));
        QVERIFY(writes_with(*recorder, "Text").isEmpty());
    }
    {   // This system has no Word: the road cannot start and the clipboard road follows.
        hotkeys::reset_com_thread_state();
        QVERIFY(!word_com_rich_paste(platform::system_automation(), body, WordFixture::body_window));
    }
    {   // The focused document control leads straight to Word's window; no look-up.
        WordFixture f;
        QVERIFY(word_com_rich_paste(f.com, body, WordFixture::body_window));
        QVERIFY(!qlines(f.recorder->lines()).contains("attach(Word.Application)"));
        QVERIFY(qlines(f.recorder->lines()).contains("Window.Selection"));
        QVERIFY(qlines(f.recorder->lines()).contains("Window.Document"));
        QCOMPARE(f.text(), QString("Hi\r"));
    }
    {   // A window without a Word object behind it: the running Word serves.
        WordFixture f;
        QVERIFY(word_com_rich_paste(f.com, body, 99));
        const QStringList lines = qlines(f.recorder->lines());
        QVERIFY(lines.contains("attach(Word.Application)"));
        QVERIFY(lines.contains("Word.Selection"));
        QVERIFY(lines.contains("Word.ActiveDocument"));
        QCOMPARE(f.text(), QString("Hi\r"));
    }
}

// The document's Range counts positions in its main text. With the cursor in a footnote, a
// header or a text box, the selection's Start counts in that story instead, and formatting the
// main text at those positions would turn the user's own characters into paragraph marks or
// delete them. The road does not start there: the clipboard road pastes at the cursor.
void TestWordPaste::cursorOutsideTheMainText_data()
{
    QTest::addColumn<int>("story");
    QTest::addColumn<bool>("starts");
    QTest::newRow("main text") << 1 << true;
    QTest::newRow("footnote") << 2 << false;
    QTest::newRow("comment") << 4 << false;
    QTest::newRow("text box") << 5 << false;
    QTest::newRow("header") << 7 << false;
}

void TestWordPaste::cursorOutsideTheMainText()
{
    QFETCH(int, story);
    QFETCH(bool, starts);
    const QString sep = glyphrun::SEPARATOR_LINE;
    const glyphrun::SnippetBody body = body_of("• a\n" + sep + "\nb", {{0, 3, true, false, false}});
    WordFixture f(u"Users own text\r", 3);
    f.word.selection_fake()->set(u"StoryType", story);
    QCOMPARE(word_com_rich_paste(f.com, body, WordFixture::body_window), starts);
    if (starts) {
        QCOMPARE(f.text(), QString::fromUtf16(u"Usea\r\uFFFC\rbrs own text\r"));
        return;
    }
    QCOMPARE(f.text(), QString("Users own text\r"));
    QVERIFY(f.recorder->writes().empty());
}

void TestWordPaste::textAsWordHoldsIt()
{
    WordFixture f;
    QVERIFY(word_com_rich_paste(f.com, body_of(u"one\ntwo\u2028three\u00a0"_qs), 0));
    QCOMPARE(f.text(), QString::fromUtf16(u"one\rtwo\vthree\u00a0\r"));
}

void TestWordPaste::positionsCountUtf16()
{
    WordFixture f(u"X\r", 1);
    QVERIFY(word_com_rich_paste(f.com, body_of(u"\U0001F600abc"_qs, {{1, 3, true, false, false}}), 0));
    QVERIFY(qlines(f.recorder->writes()).contains("Range(3,5).Font.Bold=true"));
    QVERIFY(f.word.format_at(3).bold && f.word.format_at(4).bold && !f.word.format_at(5).bold);
}

void TestWordPaste::sizes_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("written");  // empty: no size write
    QTest::newRow("snapped down to a half point") << 10.8 << "Range(0,2).Font.Size=10.5";
    QTest::newRow("just under the limit") << 999.4 << "Range(0,2).Font.Size=999.0";
    QTest::newRow("snaps above the limit") << 999.6 << "";
    QTest::newRow("above the limit") << 1000.0 << "";
    QTest::newRow("snaps to nothing") << 0.2 << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestWordPaste::sizes()
{
    QFETCH(double, size);
    QFETCH(QString, written);
    WordFixture f;
    // The second run shows that an unusable size skips its run only.
    QVERIFY(word_com_rich_paste(f.com, body_of("ab", {}, {}, {run(0, 2, size), run(0, 1, 12)}), 0));
    const QStringList sizes = writes_with(*f.recorder, "Size=");
    QVERIFY(sizes.contains("Range(0,1).Font.Size=12.0"));
    if (written.isEmpty())
        QCOMPARE(writes_with(*f.recorder, "Range(0,2).Font.Size").size(), 0);
    else
        QVERIFY(sizes.contains(written));
}

void TestWordPaste::systemFamilyNeverWritten()
{
    WordFixture f;
    QVERIFY(word_com_rich_paste(
        f.com, body_of("ab", {}, {run(0, 2, "@Arial"), run(0, 2, "X_MSFontService")}, {run(0, 2, 12)}), 0));
    QCOMPARE(writes_with(*f.recorder, "Name=").size(), 0);
    QVERIFY(qlines(f.recorder->writes()).contains("Range(0,2).Font.Size=12.0"));
}

void TestWordPaste::withoutSpecsOnlyTheReset()
{
    WordFixture f;
    QVERIFY(word_com_rich_paste(f.com, body_of("one\ntwo"), 0));
    QCOMPARE(writes_with(*f.recorder, "Styles").size(), 0);
    QCOMPARE(writes_with(*f.recorder, "ParagraphFormat."),
             QStringList({"Range(0,7).ParagraphFormat.SpaceBeforeAuto=false",
                          "Range(0,7).ParagraphFormat.SpaceAfterAuto=false", "Range(0,7).ParagraphFormat.SpaceBefore=0",
                          "Range(0,7).ParagraphFormat.SpaceAfter=0", "Range(0,7).ParagraphFormat.LineSpacingRule=0"}));
}

// A list ending in an empty item: that item's paragraph begins where the inserted text ends
// once its marker has gone, and is reset like every other line of the snippet.
void TestWordPaste::emptyLastItemIsReset_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("bullet after an item") << u"• a\n• "_qs << 2;
    QTest::newRow("every number empty") << u"1. \n2. \n3. "_qs << 3;
    QTest::newRow("after an emoji and a soft break") << u"\U0001F600\u2028x\n• "_qs << 2;
}

void TestWordPaste::emptyLastItemIsReset()
{
    QFETCH(QString, plain);
    QFETCH(int, paragraphs);
    WordFixture f(u"\U0001F600\r\rZ\r"_qs.toStdU16String(), 2);
    QVERIFY(word_com_rich_paste(f.com, body_of(plain), 0));
    qsizetype at = 0;
    for (int k = 0; k < paragraphs; ++k) {
        const ParagraphProps props = f.word.paragraph_at(at);
        QCOMPARE(props.at(u"LineSpacingRule"), Value(0));
        QCOMPARE(real(props, u"SpaceAfter"), 0.0);
        at = f.text().indexOf(u'\r', at) + 1;
    }
    QVERIFY(f.word.paragraph_at(at - 1).count(u"List"));
    QCOMPARE(f.word.paragraph_at(f.at("Z")).at(u"LineSpacingRule"), Value(5)); // the user's
}

void TestWordPaste::lineSpacing_data()
{
    QTest::addColumn<QJsonObject>("raw");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("exact") << spec({{"before", 6}, {"line_pt", 18}, {"exact", true}})
                           << QStringList{"Paragraph(0,5).SpaceBefore=6.0", "Paragraph(0,5).SpaceAfter=0.0",
                                          "Paragraph(0,5).LineSpacingRule=4", "Paragraph(0,5).LineSpacing=18.0"};
    QTest::newRow("at least") << spec({{"before", 6}, {"line_pt", 18}, {"exact", false}})
                              << QStringList{"Paragraph(0,5).SpaceBefore=6.0", "Paragraph(0,5).SpaceAfter=0.0",
                                             "Paragraph(0,5).LineSpacingRule=3", "Paragraph(0,5).LineSpacing=18.0"};
    QTest::newRow("percent") << spec({{"line", 150}})
                             << QStringList{"Paragraph(0,5).SpaceBefore=0.0", "Paragraph(0,5).SpaceAfter=0.0",
                                            "Paragraph(0,5).LineSpacingRule=5", "Paragraph(0,5).LineSpacing=18.0"};
    QTest::newRow("spacing only") << spec({{"before", 3}, {"after", 4}})
                                  << QStringList{"Paragraph(0,5).SpaceBefore=3.0", "Paragraph(0,5).SpaceAfter=4.0",
                                                 "Paragraph(0,5).LineSpacingRule=0"};
}

void TestWordPaste::lineSpacing()
{
    QFETCH(QJsonObject, raw);
    QFETCH(QStringList, writes);
    WordFixture f;
    QVERIFY(word_com_rich_paste(f.com, body_of("Line", {}, {}, {}, {}, {run(0, 4, raw)}), 0));
    QStringList per_line;
    for (const QString &w : qlines(f.recorder->writes())) {
        if (w.startsWith("Paragraph(0,5).") && !w.contains("Indent") && !w.contains("Alignment"))
            per_line.append(w);
    }
    QCOMPARE(per_line, writes);
    // The spaced line got the style's format copy first; the style itself is gone.
    QVERIFY(!writes_with(*f.recorder, "Range(0,5).ParagraphFormat=Style(ZubSnippetsSpacing").isEmpty());
    QVERIFY(f.word.added_styles().empty());
}

void TestWordPaste::automaticSpaceBetweenListItems()
{
    const QJsonObject auto_both = spec({{"auto_before", true}, {"auto_after", true}});
    {
        WordFixture f;
        QVERIFY(word_com_rich_paste(f.com, body_of("• a\n• b", {}, {}, {}, {}, {run(0, 1, auto_both), run(4, 5, auto_both)}), 0));
        QCOMPARE(f.text(), QString("a\rb\r"));
        QCOMPARE(real(f.word.paragraph_at(0), u"SpaceBefore"), 14.0);
        QCOMPARE(real(f.word.paragraph_at(0), u"SpaceAfter"), 0.0);
        QCOMPARE(real(f.word.paragraph_at(2), u"SpaceBefore"), 0.0);
        QCOMPARE(real(f.word.paragraph_at(2), u"SpaceAfter"), 14.0);
    }
    {   // A numbered line before an ordinary line keeps its automatic space after.
        WordFixture f;
        QVERIFY(word_com_rich_paste(f.com, body_of("1. a\nb", {}, {}, {}, {}, {run(0, 1, spec({{"auto_after", true}}))}), 0));
        QCOMPARE(real(f.word.paragraph_at(0), u"SpaceAfter"), 14.0);
    }
}

void TestWordPaste::spacedLineKeepsIndentsAndAlignment()
{
    WordFixture f(u"\r", 0);
    const Object paragraph = f.word.document().call_object(u"Range", {0, 0}).get_object(u"ParagraphFormat");
    paragraph.put(u"LeftIndent", 36.0);
    paragraph.put(u"RightIndent", 18.0);
    paragraph.put(u"FirstLineIndent", -9.0);
    paragraph.put(u"Alignment", 1);
    QVERIFY(word_com_rich_paste(f.com, body_of("Centred", {}, {}, {}, {}, {run(0, 7, spec({{"before", 6}}))}), 0));
    const ParagraphProps props = f.word.paragraph_at(0);
    QCOMPARE(real(props, u"LeftIndent"), 36.0);
    QCOMPARE(real(props, u"RightIndent"), 18.0);
    QCOMPARE(real(props, u"FirstLineIndent"), -9.0);
    QCOMPARE(props.at(u"Alignment"), Value(1));
    QCOMPARE(real(props, u"SpaceBefore"), 6.0);
}

void TestWordPaste::adjustedPositions_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("adjusted");
    QTest::newRow("at a strip") << qint64(10) << qint64(10);
    QTest::newRow("after the first") << qint64(11) << qint64(9);
    QTest::newRow("at the second") << qint64(20) << qint64(18);
    QTest::newRow("after both") << qint64(21) << qint64(16);
    QTest::newRow("before both") << qint64(3) << qint64(3);
}

void TestWordPaste::adjustedPositions()
{
    QFETCH(qint64, position);
    QFETCH(qint64, adjusted);
    QCOMPARE(hotkeys::adjusted({{20, 3}, {10, 2}}, position), adjusted);
}

void TestWordPaste::linksFromTheEnd()
{
    const QString plain = "0123456789012345678901234567890123456789";
    WordFixture f;
    QVERIFY(word_com_rich_paste(
        f.com, body_of(plain, {}, {}, {}, {run(5, 8, "https://a/"), run(30, 33, "https://b/"), run(5, 7, "https://c/")}), 0));
    QCOMPARE(writes_with(*f.recorder, "Hyperlinks.Add"),
             QStringList({"Hyperlinks.Add(Range(30,33),\"https://b/\")", "Hyperlinks.Add(Range(5,8),\"https://a/\")",
                          "Hyperlinks.Add(Range(5,7),\"https://c/\")"}));
}

// The list prefix a link starts or ends in is deleted: the link keeps to the characters that
// stay, never reaching the line above, half an emoji or the user's text before the snippet.
void TestWordPaste::linkEdgeInsideAListPrefix_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("linked");
    QTest::newRow("whole item") << "Hello\r" << 5 << "• item" << 0 << 6 << "item";
    QTest::newRow("from the bullet's space, after text") << "Hello\r" << 5 << "• item" << 1 << 6 << "item";
    QTest::newRow("from the bullet's space, after an emoji") << u"\U0001F600\r"_qs << 2 << "• item" << 1 << 6 << "item";
    QTest::newRow("from inside a number, on a later line") << "\r" << 0 << "ab\n12. cd" << 5 << 9 << "cd";
    QTest::newRow("into the next item's number")
        << "\r" << 0 << u"see \U0001F600\n12. x"_qs << 4 << 8 << u"\U0001F600\r"_qs;
}

void TestWordPaste::linkEdgeInsideAListPrefix()
{
    QFETCH(QString, document);
    QFETCH(int, cursor);
    QFETCH(QString, plain);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, linked);
    WordFixture f(document.toStdU16String(), cursor);
    QVERIFY(word_com_rich_paste(f.com, body_of(plain, {}, {}, {}, {run(from, to, "https://a/")}), 0));
    QString got;
    for (qsizetype i = 0; i < f.text().size(); ++i) {
        if (qtext(f.word.format_at(i).href) == "https://a/")
            got += f.text()[i];
    }
    QCOMPARE(got, linked);
}

void TestWordPaste::listAutoFormatOffWhileWriting()
{
    WordFixture f;
    f.word.options_fake()->set(u"AutoFormatAsYouTypeApplyNumberedLists", false);
    QVERIFY(word_com_rich_paste(f.com, body_of("1. a", {{3, 4, true, false, false}}), 0));
    const QStringList writes = qlines(f.recorder->writes());
    const QStringList expected = {"Word.Options.AutoFormatAsYouTypeApplyBulletedLists=false",
                                  "Word.Options.AutoFormatAsYouTypeApplyNumberedLists=false",
                                  "Selection.Range.Text=\"1. a\"",
                                  "Word.Options.AutoFormatAsYouTypeApplyBulletedLists=true",
                                  "Word.Options.AutoFormatAsYouTypeApplyNumberedLists=false",
                                  "Range(3,4)",
                                  "Range(3,4).Font.Bold=true"};
    QCOMPARE(writes.mid(0, expected.size()), expected);
}

void TestWordPaste::writeFailureRestoresOptions()
{
    WordFixture f;
    f.word.options_fake()->set(u"AutoFormatAsYouTypeApplyNumberedLists", false);
    f.recorder->fail("Text");
    QVERIFY(!word_com_rich_paste(f.com, body_of("1. a"), 0));
    QCOMPARE(f.text(), QString("\r"));
    QCOMPARE(f.word.options_fake()->value(u"AutoFormatAsYouTypeApplyBulletedLists"), Value(true));
    QCOMPARE(f.word.options_fake()->value(u"AutoFormatAsYouTypeApplyNumberedLists"), Value(false));
}

// One body with two items of every kind; each row fails one Word member once and shows that
// only its item was skipped.
void TestWordPaste::guardedFailures_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("text");
    const QString all = u"ab cd\rx\r\ry\rone\rtwo\r\uFFFC\rgo\r\uFFFC\r"_qs;
    QTest::newRow("nothing fails")
        << "" << 0
        << QStringList{"Range(0,2).Font.Underline=1", "Range(3,5).Font.Bold=true",
                       "Hyperlinks.Add(Range(11,14),\"https://a/\")", "Hyperlinks.Add(Range(44,46),\"https://b/\")"}
        << QStringList{} << all;
    QTest::newRow("a style run") << "Bold" << 1 << QStringList{"Range(3,5).Font.Bold=true"}
                                 << QStringList{"Range(0,2).Font.Underline=1"} << all;
    QTest::newRow("a font run") << "Name" << 1 << QStringList{"Range(3,5).Font.Name=\"Verdana\""}
                                << QStringList{"Range(0,2).Font.Name=\"Georgia\""} << all;
    QTest::newRow("a size run") << "Size" << 1 << QStringList{"Range(3,5).Font.Size=16.0"}
                                << QStringList{"Range(0,2).Font.Size=14.0"} << all;
    QTest::newRow("the spacing style") << "Add" << 1
                                       << QStringList{"Range(11,12).ListFormat.ApplyNumberDefault()",
                                                      "Paragraph(11,15).SpaceBefore=6.0"}
                                       << QStringList{"Range(16,20).ParagraphFormat=Style"} << all;
    QTest::newRow("one list group")
        << "ApplyNumberDefault" << 1
        << QStringList{"Range(6,7).ListFormat.ApplyBulletDefault()", "Hyperlinks.Add(Range(11,14),\"https://a/\")"}
        << QStringList{"Range(11,12).ParagraphFormat.SpaceBefore=0"} << all;
    QTest::newRow("one spaced line") << "SpaceBefore" << 4 << QStringList{"Paragraph(15,19).SpaceBefore=0.0"}
                                     << QStringList{"Paragraph(11,15).SpaceAfter=0.0"} << all;
    QTest::newRow("one link") << "Hyperlinks" << 1 << QStringList{"Hyperlinks.Add(Range(11,14),\"https://a/\")"}
                              << QStringList{"Hyperlinks.Add(Range(44,46),\"https://b/\")"} << all;
    QTest::newRow("one separator's rule")
        << "AddHorizontalLineStandard" << 1 << QStringList{"InlineShapes.AddHorizontalLineStandard(Range(19,43))"}
        << QStringList{} << u"ab cd\rx\r\ry\rone\rtwo\r\uFFFC\rgo\r\r"_qs;
}

void TestWordPaste::guardedFailures()
{
    QFETCH(QString, member);
    QFETCH(int, nth);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(QString, text);
    const QStringList lines = {"ab cd", "• x", "", "1. y", "one", "two", glyphrun::SEPARATOR_LINE, "go",
                               glyphrun::SEPARATOR_LINE};
    const glyphrun::SnippetBody body =
        body_of(lines.join('\n'), {{0, 2, true, false, true}, {3, 5, true, false, false}},
                {run(0, 2, "Georgia"), run(3, 5, "Verdana")}, {run(0, 2, 14), run(3, 5, 16)},
                {run(16, 19, "https://a/"), run(49, 51, "https://b/")},
                {run(16, 17, spec({{"before", 6}})), run(20, 21, spec({{"after", 6}}))});
    const auto starts_one = [](const QStringList &writes, const QString &line) {
        return std::any_of(writes.begin(), writes.end(), [&](const QString &w) { return w.startsWith(line); });
    };
    {   // What a row expects to be skipped does happen when nothing fails.
        WordFixture clean;
        QVERIFY(word_com_rich_paste(clean.com, body, 0));
        for (const QString &line : absent)
            QVERIFY2(starts_one(qlines(clean.recorder->writes()), line), qPrintable(line));
    }
    WordFixture f;
    if (!member.isEmpty())
        f.recorder->fail(member.toStdString(), nth);
    QVERIFY(word_com_rich_paste(f.com, body, 0));
    const QStringList writes = qlines(f.recorder->writes());
    for (const QString &line : present)
        QVERIFY2(starts_one(writes, line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(std::none_of(writes.begin(), writes.end(),
                              [&](const QString &w) { return w.startsWith(line) && !w.endsWith("!failed"); }),
                 qPrintable(line));
    QCOMPARE(f.text(), text);
}

void TestWordPaste::writtenTextIsNeverReportedAsFailure()
{
    const glyphrun::SnippetBody body =
        body_of("• a\nb", {{0, 3, true, false, false}}, {run(0, 1, "Georgia")}, {run(0, 1, 12)},
                {run(4, 5, "https://a/")}, {run(0, 1, spec({{"before", 6}}))});
    {   // Every formatting member failing: the text is in, so the clipboard must not paste it again.
        WordFixture f;
        for (const char *member : {"Font", "Styles", "ParagraphFormat", "Paragraphs", "ListFormat", "Hyperlinks",
                                   "InlineShapes"})
            f.recorder->fail(member, 1, Recorder::always);
        QVERIFY(word_com_rich_paste(f.com, body, 0));
        QCOMPARE(f.text(), QString("a\rb\r"));  // the prefix went before the list format failed
    }
    {   // The document cannot be found: nothing is written and the caller may fall back.
        WordFixture f;
        f.recorder->fail("ActiveDocument");
        QVERIFY(!word_com_rich_paste(f.com, body, 0));
        QCOMPARE(f.text(), QString("\r"));
    }
}

// A snippet with an empty body inserts nothing; the paragraph the cursor stands in is the
// user's and keeps its spacing (the reset is for the snippet's own lines).
void TestWordPaste::emptyBodyLeavesTheParagraphAlone()
{
    WordFixture f(u"Intro\rOutro\r", 5);
    QVERIFY(word_com_rich_paste(f.com, body_of(""), WordFixture::body_window));
    QCOMPARE(f.text(), QString("Intro\rOutro\r"));
    const ParagraphProps intro = f.word.paragraph_at(0);
    QCOMPARE(real(intro, u"SpaceAfter"), 8.0);
    QCOMPARE(intro.at(u"LineSpacingRule"), Value(5));
    QVERIFY(writes_with(*f.recorder, "ParagraphFormat").isEmpty());
}

namespace {

// A body with something of every stage: styles, a font, sizes, a character above U+FFFF, a
// link, a separator, both kinds of list and paragraph spacing.
glyphrun::SnippetBody every_stage_body()
{
    const QStringList lines = {u"Hello \U0001F600 World"_qs, "• one",    "• two",
                               glyphrun::SEPARATOR_LINE,     "1. first", "Spaced link"};
    const auto s = [&](int k) { return line_start(lines, k); };
    return body_of(lines.join('\n'), {{0, 5, true, false, true}}, {run(0, 5, "Georgia")},
                   {run(0, 14, 14), run(s(5), s(5) + 6, 20)}, {run(s(5) + 7, s(5) + 11, "https://a/")},
                   {run(s(1), s(1) + 1, spec({{"auto_before", true}, {"auto_after", true}})),
                    run(s(5), s(5) + 1, spec({{"before", 6}, {"line", 150}}))});
}

constexpr char16_t kUserText[] = u"Intro\r\rOutro\r";
constexpr int kCursor = 6;

} // namespace

// Word may refuse any call, or go away (closed, hung, crashed) between two calls. Each row makes
// one call of a full insertion fail, or every call from it on. Whatever fails: nothing escapes
// to the hook thread, false means the document is as it was (the clipboard road follows, and
// must not insert a second copy), true means the text went in once, and the user's list
// options and style list are left as they were wherever Word still answers.
void TestWordPaste::everyCallFailingInTurn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("gone");
    WordFixture clean(kUserText, kCursor);
    QVERIFY(word_com_rich_paste(clean.com, every_stage_body(), WordFixture::body_window));
    const std::vector<std::string> calls = clean.recorder->lines();
    for (int i = 0; i < int(calls.size()); ++i) {
        QTest::addRow("call %d fails: %s", i, calls[i].c_str()) << i << false;
        QTest::addRow("Word gone from call %d: %s", i, calls[i].c_str()) << i << true;
    }
}

void TestWordPaste::everyCallFailingInTurn()
{
    QFETCH(int, index);
    QFETCH(bool, gone);
    WordFixture f(kUserText, kCursor);
    f.recorder->fail_access(std::size_t(index), gone ? Recorder::always : 1);
    bool inserted = false;
    QVERIFY_THROWS_NO_EXCEPTION(inserted = word_com_rich_paste(f.com, every_stage_body(), WordFixture::body_window));

    const QString text = f.text();
    if (!inserted) {
        QCOMPARE(text, QString::fromUtf16(kUserText));
    } else {
        QVERIFY2(text.startsWith("Intro\rHello") && text.endsWith("\rOutro\r"), qPrintable(text));
        for (const char *word : {"World", "one", "two", "first", "Spaced"})
            QVERIFY2(text.count(word) == 1, word);
    }
    if (gone)
        return; // nothing can be put back in a Word that went away
    const QStringList failed = qlines(f.recorder->lines()).filter("!failed");
    const bool restore_failed = !failed.filter("AutoFormatAsYouTypeApplyBulletedLists=true").isEmpty()
        || !failed.filter("AutoFormatAsYouTypeApplyNumberedLists=true").isEmpty();
    if (!restore_failed) {
        QCOMPARE(f.word.options_fake()->value(u"AutoFormatAsYouTypeApplyBulletedLists"), Value(true));
        QCOMPARE(f.word.options_fake()->value(u"AutoFormatAsYouTypeApplyNumberedLists"), Value(true));
    }
    if (failed.filter(".Delete()").isEmpty())
        QVERIFY(f.word.added_styles().empty());
}

void TestWordPaste::fontNames()
{
    {
        WordFixture f;
        f.word.set_font_names({u"Zeta", u"Alpha"});
        QCOMPARE(hotkeys::word_font_names(f.com), std::optional<QStringList>(QStringList{"Zeta", "Alpha"}));
        f.word.set_font_names({});
        QCOMPARE(hotkeys::word_font_names(f.com), std::optional<QStringList>(QStringList{}));
        f.word.set_font_names({u"A", u"B", u"C"});
        // Items are counted across calls: the 4th is the middle one of this call. A failure
        // there gives no partial list.
        f.recorder->fail("Word.FontNames()", 4);
        QCOMPARE(hotkeys::word_font_names(f.com), std::nullopt);
    }
    FakeAutomation nothing_running;
    QCOMPARE(hotkeys::word_font_names(nothing_running), std::nullopt);
    QCOMPARE(hotkeys::get_word_font_names(), std::nullopt);  // no Word on this system
}

QTEST_GUILESS_MAIN(TestWordPaste)
#include "tst_word_paste.moc"
