// The paste pipeline's roads and the pasted block writer: list numbering, separators, kept
// formats, Word spacing, images and the caret.
#include "common/constants.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "paste/paste_pipeline.h"
#include "paste_fixture.h"

#include <glyphrun/clipboard_html.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace shellview;

namespace {

// The editor's lines, a separator block written as "---".
QString lines_of(const QTextEdit &editor)
{
    // Each block gives one entry and the entries are joined by '|', so "a|---|b" reads as three
    // blocks. A separator block gets "---" before its own text, which the expected rows show to be
    // empty.
    QStringList lines;
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next())
        lines << (is_separator_block(b) ? QStringLiteral("---") + b.text() : b.text());
    return lines.join(u'|');
}

// charFormat() gives the format of the character before the cursor, so the cursor goes to position
// + 1 to read the character at position itself: position 0 reads the first character.
QTextCharFormat format_at(const QTextEdit &editor, int position)
{
    QTextCursor c(editor.document());
    c.setPosition(position + 1);
    return c.charFormat();
}

// Selects start..end and pastes text over it, as HTML (one paragraph) or as plain text.
void paste_over(TestEditor &editor, int start, int end, const QString &text, bool html)
{
    // The anchor goes to start and the position to end, so a start greater than end makes a
    // backwards selection, as some selection and undo rows need. The HTML road wraps the text in
    // one paragraph.
    QTextCursor c = editor.textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    if (html)
        paste_html(editor, QStringLiteral("<p>") + text + QStringLiteral("</p>"));
    else
        paste_text(editor, text);
}

// The lines of an editor holding "ab" after HTML was pasted with the caret at a position.
QString lines_after_paste_into_ab(int caret, const QString &html)
{
    // Caret 0 stands before "a", 1 between "a" and "b", and 2 after "b".
    TestEditor editor;
    editor.setPlainText(QStringLiteral("ab"));
    QTextCursor c = editor.textCursor();
    c.setPosition(caret);
    editor.setTextCursor(c);
    paste_html(editor, html);
    return lines_of(editor);
}

// The office namespace marks the HTML as Word's. The MsoNormal rule gives paragraphs 6 pt below
// and none above, which the spacing tests expect as {"after":6,"before":0}.
const QString WORD_HEAD = QStringLiteral(
    "<html xmlns:w=\"urn:schemas-microsoft-com:office:word\"><head><style>p.MsoNormal{margin:0cm;margin-bottom:6.0pt}"
    "</style></head><body>");

} // namespace

// Most slots paste into a fresh TestEditor and compare lines_of, format_at or the stored encoding.
// Slots that loop over html run each case on both the HTML road and the plain-text road.
class TestPastePipeline : public QObject {
    Q_OBJECT

private slots:
    void blocks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("lines");
        // Separate one-item ordered lists keep counting 1., 2., 3. A blank paragraph between them
        // does not reset the count, but a bullet list or a paragraph with text does, as the rows
        // further down show.
        QTest::newRow("one-item lists count on") << "<ol><li>a</li></ol><ol><li>b</li></ol><ol><li>c</li></ol>"
                                                 << "1. a|2. b|3. c";
        QTest::newRow("blank paragraph keeps the count") << "<ol><li>a</li></ol><p></p><ol><li>b</li></ol>"
                                                         << "1. a|\u00A0|2. b";
        QTest::newRow("restart continues") << "<ol><li>a</li><li>b</li></ol><ol><li>c</li><li>d</li></ol>"
                                           << "1. a|2. b|3. c|4. d";
        // A start above the running count is taken: after 1. and 2., start="5" gives 5. A start
        // below one gives 1.
        QTest::newRow("start kept after a lower item") << "<ol><li>a</li><li>b</li></ol><ol start=\"5\"><li>c</li></ol>"
                                                       << "1. a|2. b|5. c";
        QTest::newRow("start in a styled list") << "<ol start='3' style='margin:0'><li>a</li><li>b</li></ol>"
                                                << "3. a|4. b";
        QTest::newRow("start below one") << "<ol start=\"0\"><li>a</li></ol>"
                                         << "1. a";
        // The count must carry past the int and 64-bit ranges without wrapping: 2147483647 is
        // followed by 2147483648, and a 20-digit start by 100000000000000000000.
        QTest::newRow("start at the largest int") << "<ol start=\"2147483647\"><li>a</li><li>b</li></ol>"
                                                  << "2147483647. a|2147483648. b";
        QTest::newRow("start beyond 32 bits") << "<ol start=\"12345678901\"><li>a</li><li>b</li></ol>"
                                              << "12345678901. a|12345678902. b";
        QTest::newRow("start beyond 64 bits") << "<ol start=\"99999999999999999999\"><li>a</li><li>b</li></ol>"
                                              << "99999999999999999999. a|100000000000000000000. b";
        // " +0012 " is read as 12 despite the blanks, the sign and the zeros. The second list's
        // "-3" restarts nothing, so b becomes 13.
        QTest::newRow("start with sign and zeros")
            << "<ol start=\" +0012 \"><li>a</li></ol><ol start=\"-3\"><li>b</li></ol>"
            << "12. a|13. b";
        QTest::newRow("bullet breaks the count") << "<ol><li>a</li></ol><ul><li>x</li></ul><ol><li>b</li></ol>"
                                                 << "1. a|\u2022 x|1. b";
        QTest::newRow("text breaks the count") << "<ol><li>a</li></ol><p>t</p><ol><li>b</li></ol>"
                                               << "1. a|t|1. b";
        // Items of an inner list join the outer count in document order: i1 and i2 number 2 and 3,
        // and o2 becomes 4.
        QTest::newRow("nested numbered") << "<ol><li>o1<ol><li>i1</li><li>i2</li></ol></li><li>o2</li></ol>"
                                         << "1. o1|2. i1|3. i2|4. o2";
        // Roman numbering is written in decimal, and square bullets become "•".
        QTest::newRow("roman in decimal")
            << "<ol style=\"list-style-type:lower-roman\"><li>a</li><li>b</li><li>c</li></ol>"
            << "1. a|2. b|3. c";
        QTest::newRow("squares are bullets") << "<ul style=\"list-style-type:square\"><li>a</li></ul>"
                                             << "\u2022 a";
        // An item holding only a picture loses the picture and becomes an empty line with no
        // marker. Where text follows the picture, as in the "dropped picture" row, the marker
        // stays on that text.
        QTest::newRow("empty item has no marker") << "<ul><li>a</li><li><img src=\"x.png\"></li><li>b</li></ul>"
                                                  << "\u2022 a||\u2022 b";
        QTest::newRow("hr between paragraphs") << "<p>a</p><hr><p>b</p>"
                                               << "a|---|b";
        // Typed runs of '-' or '=' and box-drawing lines each become a separator block, but the
        // same text inside a list item stays text. A rule that ends the paste keeps an empty block
        // after it ("a|---|").
        QTest::newRow("typed and drawn rules") << "<p>-----</p><p>=====</p><p>\u2500\u2500\u2500</p><p>x</p>"
                                               << "---|---|---|x";
        QTest::newRow("rule text in a list stays text") << "<ul><li>-----</li></ul>"
                                                        << "\u2022 -----";
        QTest::newRow("rule last keeps its line") << "<p>a</p><p>----</p>"
                                                  << "a|---|";
        // Cells of a row are joined by " | ", and paragraphs inside one cell by a space: "c d |
        // e".
        QTest::newRow("table cells holding paragraphs") << "<table><tr><td><p>a</p></td><td><p>b</p></td></tr>"
                                                           "<tr><td><p>c</p><p>d</p></td><td>e</td></tr></table>"
                                                        << "a | b|c d | e";
        // Word nests tables in cells, and pages and mails lay out their whole text in tables.
        QTest::newRow("table inside a table's cell")
            << "<p>x</p><table><tr><td>o1<table><tr><td>i1</td><td>i2</td></tr><tr><td>i3</td><td>i4</td></tr>"
               "</table>o2</td><td>o3</td></tr><tr><td>o4</td><td>o5</td></tr></table><p>y</p>"
            << "x|o1|i1 | i2|i3 | i4|o2|o3|o4|o5|y";
        // Indentation and line breaks between table tags add no blocks.
        QTest::newRow("indented table after a paragraph")
            << "<p>a</p>\n<table>\n <tbody>\n <tr>\n  <td>b</td>\n  <td>c</td>\n </tr>\n </tbody>\n</table>\n<p>z</p>"
            << "a|b | c|z";
        // As Google Docs writes a table below a paragraph, and as spreadsheets write empty cells.
        QTest::newRow("table with column tags after a line break")
            << "<b style=\"font-weight:normal\"><p>a</p><br /><div><table><colgroup><col width=\"100\" /><col "
               "width=\"100\" /></colgroup><tbody><tr><td><p>b</p></td><td><br /></td><td>c</td></tr></tbody>"
               "</table></div></b>"
            << "a|\u00A0|b | c";
        // LibreOffice Calc writes a cell's note into the cell, hidden by its style sheet.
        QTest::newRow("spreadsheet cell notes stay hidden")
            << "<style>comment { display:none; }</style><table><tr><td>a<a class=\"comment-indicator\"></a>"
               "<comment><p>note</p></comment></td><td>3</td></tr></table><p>z</p>"
            << "a | 3|z";
        // Forty nested one-cell tables still yield the single line "b | c" from the innermost
        // cell, with no separators added for the outer levels.
        QTest::newRow("tables nested deep")
            << QStringLiteral("<p>a</p>") + QStringLiteral("<table><tr><td>").repeated(40) + QStringLiteral("b | c")
                + QStringLiteral("</td></tr></table>").repeated(40) + QStringLiteral("<p>z</p>")
            << "a|b | c|z";
        // A U+2029 inside a paragraph splits it into two blocks.
        QTest::newRow("paragraph separator in text") << "<p>a\u2029b</p>"
                                                     << "a|b";
        QTest::newRow("dropped picture, marker on text") << "<ul><li><img src=\"x.png\"><b>t</b></li></ul>"
                                                         << "\u2022 t";
        // Link elements (style sheets, microdata) hold no text and hide none of the text after them.
        QTest::newRow("link element between paragraphs") << "<p>a</p><link rel=\"stylesheet\" href=\"x.css\"><p>z</p>"
                                                         << "a|z";
        // The link element leaves the space before it and the text after it in place: "a b".
        QTest::newRow("link element inside a paragraph")
            << "<p>a <link itemprop=\"url\" href=\"https://example.com/\">b</p><p>z</p>"
            << "a b|z";
        QTest::newRow("link element first in the body")
            << "<body><link rel=\"mw-deduplicated-inline-style\" href=\"mw-data:x\">"
               "<p>a</p><p>z</p></body>"
            << "a|z";
        QTest::newRow("link element closed by itself") << "<p>a</p><link href=\"x.css\" /><p>z</p>"
                                                       << "a|z";
        QTest::newRow("link element with a closing tag") << "<p>a</p><LINK href=\"x.css\"></LINK><p>z</p>"
                                                         << "a|z";
        // A line break alone in its block is one blank line, as browsers and office suites show it.
        QTest::newRow("line break between blocks") << "<p>a</p><br /><p>b</p>"
                                                   << "a|\u00A0|b";
        // A break that is a paragraph's only content gives a blank line with a no-break space. A
        // break after text stays in its block as U+2028.
        QTest::newRow("paragraph holding a line break") << "<p>a</p><p><br/></p><p>b</p>"
                                                        << "a|\u00A0|b";
        QTest::newRow("line break after text stays") << "<p>a<br></p><p>b</p>"
                                                     << "a\u2028|b";
        // Word writes a second break inside a conditional block; only one U+2028 remains.
        QTest::newRow("line break ending a Word paragraph")
            << "<p class=MsoNormal>a<br style='mso-special-character:line-break'>\n<![if !supportLineBreakNewLine]><br "
               "style='mso-special-character:line-break'>\n<![endif]><o:p></o:p></p><p class=MsoNormal>b</p>"
            << "a\u2028|b";
        // Comments (Word's fields, conditional blocks) take no white space after them with them.
        QTest::newRow("space after a Word field")
            << "<p>Page <!--[if supportFields]><span style='mso-element:field-begin'></span>PAGE <span "
               "style='mso-element:field-separator'></span><![endif]-->3<!--[if supportFields]><span "
               "style='mso-element:field-end'></span><![endif]--> of 5</p>"
            << "Page 3 of 5";
        QTest::newRow("space after a conditional mark") << "<p>Logo<![if !vml]><img src=\"x.png\"><![endif]> text</p>"
                                                        << "Logo text";
        QTest::newRow("comment between paragraphs") << "<p>a</p> <!-- x --> <p>b</p>"
                                                    << "a|b";
        QTest::newRow("link element in Word's head")
            << "<html><head><link rel=File-List href=\"file:///C:/x/filelist.xml\">"
               "</head><body><p>a</p><p>z</p></body></html>"
            << "a|z";
    }
    // The whole pasted document, flattened by lines_of, must equal the row's expected lines.
    void blocks()
    {
        QFETCH(QString, html);
        QFETCH(QString, lines);
        TestEditor editor;
        paste_html(editor, html);
        QCOMPARE(lines_of(editor), lines);
    }

    // Letters written in the stored form (bold, italic and bold-italic sans-serif letters, bold
    // digits) become real formatting, so that the body is stored as it was shown.
    void styledLettersInHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // "stored" is encode_body_field's encoded text, and "shown" is the editor's plain text.
        // Styled letters become plain letters with bold or italic formatting, then turn back into
        // styled letters when stored.
        QTest::newRow("bold and italic words") << "<p>𝗯𝗼𝗹𝗱 plain 𝘪𝘵</p>"
                                               << "𝗯𝗼𝗹𝗱 plain 𝘪𝘵"
                                               << "bold plain it";
        QTest::newRow("bold digits") << "<p>No. 𝟰𝟮</p>"
                                     << "No. 𝟰𝟮"
                                     << "No. 42";
        // Bold letters inside an italic span are stored as bold-italic letters, because the run is
        // both bold and italic.
        QTest::newRow("styled letters in an italic span") << "<p><i>𝗯𝗼𝗹𝗱</i> x</p>"
                                                          << "𝙗𝙤𝙡𝙙 x"
                                                          << "bold x";
        // The "• " marker stays plain in both forms; only the word after it is styled.
        QTest::newRow("list item starting bold") << "<ul><li>𝗕𝗼𝗹𝗱 item</li></ul>"
                                                 << "• 𝗕𝗼𝗹𝗱 item"
                                                 << "• Bold item";
    }
    void styledLettersInHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestEditor editor;
        paste_html(editor, html);
        QCOMPARE(encode_body_field(&editor).encoded_text, stored);
        QCOMPARE(editor.toPlainText(), shown);
    }

    // This test checks which pasted formatting is kept and which is dropped.
    void keptFormats()
    {
        TestEditor editor;
        paste_html(editor,
                   QStringLiteral("<p><span style=\"font-weight:600\">a</span><span style=\"font-weight:700\">b</span>"
                                  "<span style=\"font-weight:900\">c</span><span style=\"font-family:serif\">d</span>"
                                  "<span style=\"font-family:'Fira Sans'; color:red; background:yellow\">e</span>"
                                  "<a href=\"\">f</a><a name=\"n\">g</a><a href=\"https://x.org\">h</a></p>"));
        QCOMPARE(editor.toPlainText(), QStringLiteral("abcdefgh"));
        // Weight 600 stays normal, while 700 and 900 become bold.
        QCOMPARE(format_at(editor, 0).fontWeight(), int(QFont::Normal));
        QCOMPARE(format_at(editor, 1).fontWeight(), int(QFont::Bold));
        QCOMPARE(format_at(editor, 2).fontWeight(), int(QFont::Bold));
        // The generic family "serif" is dropped and gets no explicit-font mark, while a named
        // family is kept and marked.
        QVERIFY(!format_at(editor, 3).hasProperty(QTextFormat::FontFamilies));
        QVERIFY(!format_at(editor, 3).hasProperty(EXPLICIT_FONT_PROP));
        const QTextCharFormat e = format_at(editor, 4);
        QCOMPARE(e.fontFamilies().toStringList(), QStringList{QStringLiteral("Fira Sans")});
        QVERIFY(e.property(EXPLICIT_FONT_PROP).toBool());
        // Colour and background are dropped, even on a span whose font is kept.
        QVERIFY(!e.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!e.hasProperty(QTextFormat::BackgroundBrush));
        // An empty href and a name-only anchor make no link; only the anchor with a real address
        // keeps its href.
        QVERIFY(!format_at(editor, 5).isAnchor());
        QVERIFY(!format_at(editor, 6).isAnchor());
        QCOMPARE(format_at(editor, 7).anchorHref(), QStringLiteral("https://x.org"));
    }

    void wordSpacingIntoEmptyLine()
    {
        TestEditor editor;
        paste_html(editor,
                   WORD_HEAD + QStringLiteral("<p class=MsoNormal>a</p><p class=MsoNormal>b</p></body></html>"));
        QCOMPARE(json({block_para_spec(editor.document()->begin()).value_or(QJsonObject())}),
                 QStringLiteral("[{\"after\":6,\"before\":0}]"));
        // The 6 pt after-spacing is also applied as a bottom margin in pixels, 6 * PT_TO_PX. The
        // second pasted block gets a spec of its own as well.
        QCOMPARE(editor.document()->begin().blockFormat().bottomMargin(), 6 * PT_TO_PX);
        QVERIFY(block_para_spec(editor.document()->findBlockByNumber(1)).has_value());
    }

    // A rule that gives line height and font to paragraphs, list items, headings and a div alike:
    // each block keeps both, whether its tag carries the spacing itself or only the rule gives it.
    void wordRuleSpacingAndFont_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("paragraph") << "<p class=MsoNormal>a</p>";
        QTest::newRow("list item") << "<ul><li class=MsoNormal>a</li></ul>";
        QTest::newRow("heading") << "<h2 class=MsoNormal>a</h2>";
        QTest::newRow("div") << "<div class=MsoNormal>a</div>";
    }
    void wordRuleSpacingAndFont()
    {
        QFETCH(QString, body);
        TestEditor editor;
        paste_html(editor,
                   QStringLiteral("<html xmlns:w=\"urn:schemas-microsoft-com:office:word\"><head><style>"
                                  "p.MsoNormal, li.MsoNormal, h2.MsoNormal, div.MsoNormal\n"
                                  "{margin:0cm;margin-bottom:6.0pt;line-height:150%;font-family:Georgia;"
                                  "font-size:11.0pt;font-weight:normal;mso-pagination:none}</style></head><body>")
                       + body + QStringLiteral("</body></html>"));
        const QTextBlock first = editor.document()->begin();
        // line-height:150% is stored as "line":150 in the block's spec.
        QCOMPARE(block_para_spec(first).value_or(QJsonObject()).value(QStringLiteral("line")).toDouble(), 150.0);
        // first.length() counts the block's closing separator, so length - 2 is the position of
        // its last character. For the list item the block reads "• a", with length 4, so position
        // 2 picks out the "a" and not the marker.
        QCOMPARE(format_at(editor, first.length() - 2).fontFamilies().toStringList(), QStringList{"Georgia"});
        QCOMPARE(format_at(editor, first.length() - 2).fontPointSize(), 11.0);
    }

    // Text nested in a sized span of a Word paragraph keeps the span's size: the paragraph's
    // class size reaches no element inside the span, also where the rules stay in the style block.
    void wordNestedTextKeepsSpanSize_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("inner");
        const QString rule = QStringLiteral("p.MsoNormal {margin:0cm;font-size:11.0pt}");
        QTest::newRow("underline") << rule << "<u>cd</u>";
        QTest::newRow("link") << rule << "<a href=\"https://example.com/\">cd</a>";
        QTest::newRow("coloured span") << rule << "<span style='color:red'>cd</span>";
        QTest::newRow("bold") << rule << "<b>cd</b>";
        QTest::newRow("bold, rules stay") << rule + " .x:hover {color:red}"
                                          << "<b>cd</b>";
        QTest::newRow("italic, rules stay") << rule + " .x:hover {color:red}"
                                            << "<i>cd</i>";
    }
    void wordNestedTextKeepsSpanSize()
    {
        QFETCH(QString, rules);
        QFETCH(QString, inner);
        TestEditor editor;
        paste_html(editor,
                   QStringLiteral("<html xmlns:w=\"urn:schemas-microsoft-com:office:word\"><head><style>") + rules
                       + QStringLiteral("</style></head><body><p class=MsoNormal><span style='font-size:14.0pt'>ab ")
                       + inner + QStringLiteral("</span></p></body></html>"));
        QCOMPARE(editor.document()->begin().text(), QStringLiteral("ab cd"));
        // In "ab cd", position 0 is "a" in the 14 pt span and position 3 is "c" inside the nested
        // element. Both must stay at 14 pt, not the class's 11 pt.
        QCOMPARE(format_at(editor, 0).fontPointSize(), 14.0);
        QCOMPARE(format_at(editor, 3).fontPointSize(), 14.0);
    }

    // Each pasted Word list item stores the spacing its own tag and rules give it: the margins
    // an import gives a list by default must not reach its first or last item.
    void wordListItemSpacing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("specs"); // per block, "-" for none
        const QString item = QStringLiteral("<li class=MsoNormal style='margin-top:0;margin-bottom:6.0pt'>%1</li>");
        const QString after6 = QStringLiteral("{\"after\":6,\"before\":0}");
        QTest::newRow("bullets") << "<ul type=disc>" + item.arg("a") + item.arg("b") + "</ul>" << after6 + "|" + after6;
        QTest::newRow("numbers") << "<ol start=1>" + item.arg("a") + item.arg("b") + "</ol>" << after6 + "|" + after6;
        QTest::newRow("list with its own margins in cm")
            << "<ul style='margin-top:0cm;margin-bottom:0cm'>" + item.arg("a") + "</ul>" << after6;
        // The paragraphs get 6 pt from WORD_HEAD's MsoNormal rule and the item gets its own 6 pt,
        // so all three blocks store after 6.
        QTest::newRow("item between paragraphs") << "<p class=MsoNormal>x</p><ul>" + item.arg("a")
                + "</ul><p class=MsoNormal>y</p>" << after6 + "|" + after6 + "|" + after6;
        QTest::newRow("item margins of its own") << "<ul><li style='margin-top:3pt;margin-bottom:4pt'>a</li></ul>"
                                                 << "{\"after\":4,\"before\":3}";
        // Zero margins with no line height store no spec at all ("-"). In the nested row,
        // line-height:115% alone makes a spec with zero margins.
        QTest::newRow("items without spacing") << "<ul><li style='margin:0'>a</li><li style='margin:0'>b</li></ul>"
                                               << "-|-";
        QTest::newRow("nested list")
            << "<ul><li style='margin:0;line-height:115%'>a<ul><li "
               "style='margin:0;line-height:115%'>b</li></ul></li></ul>"
            << "{\"after\":0,\"before\":0,\"line\":115}|{\"after\":0,\"before\":0,\"line\":115}";
    }
    void wordListItemSpacing()
    {
        QFETCH(QString, body);
        QFETCH(QString, specs);
        TestEditor editor;
        paste_html(editor, WORD_HEAD + body + QStringLiteral("</body></html>"));
        // Each block's spec is written as compact JSON, with "-" where the block has none, and the
        // blocks are joined by '|' like the expected specs.
        QStringList stored;
        for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
            const std::optional<QJsonObject> spec = block_para_spec(b);
            stored << (spec ? QString::fromUtf8(QJsonDocument(*spec).toJson(QJsonDocument::Compact))
                            : QStringLiteral("-"));
        }
        QCOMPARE(stored.join(u'|'), specs);
    }

    void wordSpacingIntoLineWithText()
    {
        TestEditor editor;
        editor.setPlainText(QStringLiteral("xy"));
        QTextCursor c = editor.textCursor();
        c.setPosition(1);
        editor.setTextCursor(c);
        paste_html(editor,
                   WORD_HEAD + QStringLiteral("<p class=MsoNormal>a</p><p class=MsoNormal>b</p></body></html>"));
        // The first pasted paragraph joins the existing line, which keeps no spec, while "b" opens
        // a new block that gets one. The caret ends at 4: "xa" takes positions 0 and 1, the block
        // break 2 and "b" 3.
        QCOMPARE(lines_of(editor), QStringLiteral("xa|by"));
        QVERIFY(!block_para_spec(editor.document()->begin()).has_value());
        QVERIFY(block_para_spec(editor.document()->findBlockByNumber(1)).has_value());
        // The caret stands where the writing ended.
        QCOMPARE(editor.textCursor().position(), 4);
    }

    // The mark sits on a table the clean-up flattens away; the HTML as received decides.
    void wordRecognisedBeforeCleanUp()
    {
        TestEditor editor;
        paste_html(
            editor,
            QStringLiteral("<style>p{margin-bottom:6pt}</style>"
                           "<table xmlns:w=\"urn:schemas-microsoft-com:office:word\"><tr><td>a</td></tr></table>"));
        // Clean-up removes the table together with its office namespace. So the 6 pt spec checked
        // next can only come from recognising Word in the HTML as it was received.
        QVERIFY(
            !normalized_paste_html(
                 QStringLiteral("<table xmlns:w=\"urn:schemas-microsoft-com:office:word\"><tr><td>a</td></tr></table>"))
                 .contains(QStringLiteral("office:word")));
        QCOMPARE(block_para_spec(editor.document()->begin()).value_or(QJsonObject()).value(u"after").toDouble(), 6.0);
    }

    // A margin in pasted HTML that carries no Word mark sets no spec on any block.
    void otherHtmlSetsNoSpec()
    {
        TestEditor editor;
        paste_html(editor, QStringLiteral("<p style=\"margin-bottom:12pt\">a</p><p>b</p>"));
        QVERIFY(!block_para_spec(editor.document()->begin()).has_value());
        QVERIFY(!block_para_spec(editor.document()->findBlockByNumber(1)).has_value());
    }

    // Pasted into the line "ab" with the caret at a position: a rule stands on a line of its
    // own, with no blank line before it, and the text around the caret stays around the paste.
    void rulesAmidText_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("lines");
        QTest::newRow("rule first after text") << 2 << "<hr><p>c</p>"
                                               << "ab|---|c";
        QTest::newRow("rule alone before text") << 0 << "<hr>"
                                                << "---|ab";
        QTest::newRow("rule alone inside text") << 1 << "<hr>"
                                                << "a|---|b";
        // With the caret between "a" and "b", "x" joins "a" and "y" joins "b", and the rule gets a
        // line of its own.
        QTest::newRow("rule between paragraphs inside text") << 1 << "<p>x</p><hr><p>y</p>"
                                                             << "ax|---|yb";
        QTest::newRow("rule last inside text") << 1 << "<p>x</p><hr>"
                                               << "ax|---|b";
        // The list item's marker goes into the line after "a", and the typed rule that follows
        // becomes a separator line.
        QTest::newRow("typed rule after a list item") << 1 << "<ul><li>x</li></ul><p>-----</p>"
                                                      << "a\u2022 x|---|b";
    }
    void rulesAmidText()
    {
        QFETCH(int, caret);
        QFETCH(QString, html);
        QFETCH(QString, lines);
        QCOMPARE(lines_after_paste_into_ab(caret, html), lines);
    }

    // Pasted into the line "ab" with the caret at a position: a blank paragraph that starts or
    // ends the paste gives the line break, not a space in the text around the caret.
    void blankParagraphsAmidText_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("lines");
        QTest::newRow("blank last, before text") << 0 << "<p>x</p><p>&nbsp;</p>"
                                                 << "x|ab";
        QTest::newRow("blank last, inside text") << 1 << "<p>x</p><p>&nbsp;</p>"
                                                 << "ax|b";
        QTest::newRow("empty paragraph last") << 0 << "<p>x</p><p></p>"
                                              << "x|ab";
        QTest::newRow("blank first, after text") << 2 << "<p>&nbsp;</p><p>x</p>"
                                                 << "ab|x";
        QTest::newRow("blank first and last, inside text") << 1 << "<p>&nbsp;</p><p>x</p><p>&nbsp;</p>"
                                                           << "a|x|b";
        // Only a blank paragraph between two paragraphs with text stays as a no-break-space line.
        QTest::newRow("blank between stays a blank line") << 1 << "<p>x</p><p>&nbsp;</p><p>y</p>"
                                                          << "ax|\u00A0|yb";
        // At the end of the body no text follows the caret, so the trailing blank paragraph stays
        // as a line.
        QTest::newRow("blank last, at the end") << 2 << "<p>x</p><p>&nbsp;</p>"
                                                << "abx|\u00A0";
        // A paste that is just one blank paragraph puts its no-break space into the line.
        QTest::newRow("lone no-break space") << 1 << "<p>&nbsp;</p>"
                                             << "a\u00A0b";
    }
    void blankParagraphsAmidText()
    {
        QFETCH(int, caret);
        QFETCH(QString, html);
        QFETCH(QString, lines);
        QCOMPARE(lines_after_paste_into_ab(caret, html), lines);
    }

    void caretOnSeparatorMovesOff()
    {
        TestEditor editor;
        // convert_separator_lines turns the box-drawing line into a separator block. A caret
        // placed on that block pastes into a new line after the rule, not into the rule:
        // "a|---|x|b".
        editor.setPlainText(QStringLiteral("a\n\u2500\u2500\u2500\nb"));
        convert_separator_lines(editor.document());
        QTextCursor c(editor.document()->findBlockByNumber(1));
        editor.setTextCursor(c);
        paste_text(editor, QStringLiteral("x"));
        QCOMPARE(lines_of(editor), QStringLiteral("a|---|x|b"));
    }

    // A selection that ends on a rule, made either way, is replaced by the paste, the rule with it,
    // on both roads.
    void selectionEndingOnRule_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<QString>("lines");
        // In "a\n───", position 2 is the start of the rule's block, after "a" and its break. In
        // the last row, 3 is the rule's start and 2 is the empty line, selected backwards.
        QTest::newRow("select all, rule last") << "a\n\u2500\u2500\u2500" << 0 << 2 << "x";
        QTest::newRow("from inside a line onto the rule") << "ab\n\u2500\u2500\u2500" << 1 << 3 << "ax";
        QTest::newRow("line and rule, text below stays") << "a\n\u2500\u2500\u2500\nb" << 0 << 2 << "x|b";
        QTest::newRow("line and rule, made up from the rule") << "a\n\u2500\u2500\u2500\nb" << 2 << 0 << "x|b";
        QTest::newRow("empty line made up from the rule") << "a\n\n\u2500\u2500\u2500\nb" << 3 << 2 << "a|x|b";
    }
    void selectionEndingOnRule()
    {
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(QString, lines);
        // Each row runs on the HTML road and on the plain-text road, each time with a fresh
        // editor.
        for (bool html : {true, false}) {
            TestEditor editor;
            editor.setPlainText(before);
            convert_separator_lines(editor.document());
            paste_over(editor, selStart, selEnd, QStringLiteral("x"), html);
            QCOMPARE(lines_of(editor), lines);
            editor.undo();
            // Undo must bring back one block per line of the starting text, the rule included.
            QCOMPARE(editor.document()->blockCount(), int(before.count(u'\n')) + 1);
        }
    }

    void caretAfterPaste_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<int>("caret");
        QTest::newRow("blank body") << " \u00A0" << 2 << 2 << 0;
        QTest::newRow("whole body selected") << "abc" << 0 << 3 << 0;
        QTest::newRow("part selected") << "abc" << 1 << 3 << 3;
        QTest::newRow("not from the start") << "abc" << 1 << 2 << 3;
    }
    void caretAfterPaste()
    {
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(int, caret);
        for (bool html : {true, false}) {
            TestEditor editor;
            editor.setPlainText(before);
            paste_over(editor, selStart, selEnd, QStringLiteral("xy"), html);
            QCOMPARE(editor.textCursor().position(), caret);
        }
    }

    // A snippet expanded in place of its command, into a body however empty, leaves the caret
    // after it, where the user types on, on both roads.
    void caretAfterExpansion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        // Unlike a paste, the blank body stays before the snippet: the caret lands 2 past the text
        // before it, at 2, 4 and 5.
        QTest::newRow("empty body") << "" << 2;
        QTest::newRow("blank body") << " \u00A0" << 4;
        QTest::newRow("body with text") << "abc" << 5;
    }
    void caretAfterExpansion()
    {
        QFETCH(QString, before);
        QFETCH(int, caret);
        for (bool html : {true, false}) {
            TestEditor editor;
            editor.setPlainText(before);
            editor.moveCursor(QTextCursor::End);
            QMimeData md;
            if (html)
                md.setHtml(QStringLiteral("<p>xy</p>"));
            md.setText(QStringLiteral("xy"));
            // The EXPANSION_FLAVOUR entry marks the data as a snippet expansion. The HTML flavour
            // is set only on the HTML road.
            md.setData(QString::fromLatin1(glyphrun::EXPANSION_FLAVOUR), QByteArrayLiteral("1"));
            editor.insertFromMimeData(&md);
            QCOMPARE(editor.textCursor().position(), caret);
        }
    }

    // Undoing a paste puts the caret back where the paste went in, after the text it brings
    // back in place of a selection, never at the start of the body, on both roads.
    void caretAfterUndo_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selEnd");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("caret");
        // In "first\nlast", "first" covers 0 to 4, the break is 5, "last" covers 6 to 9, and 10 is
        // the end.
        QTest::newRow("caret at the end") << "first\nlast" << 10 << 10 << "xy" << 10;
        QTest::newRow("caret amid a line") << "first\nlast" << 8 << 8 << "xy" << 8;
        QTest::newRow("several lines") << "first\nlast" << 10 << 10 << "x\ny\n\u2022 z" << 10;
        // Replacing 7..9 ("as") and then undoing puts the caret at 9, after the restored text,
        // whichever way the selection was made.
        QTest::newRow("selection made forwards") << "first\nlast" << 7 << 9 << "xy" << 9;
        QTest::newRow("selection made backwards") << "first\nlast" << 9 << 7 << "xy" << 9;
    }
    void caretAfterUndo()
    {
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QFETCH(QString, pasted);
        QFETCH(int, caret);
        for (bool html : {true, false}) {
            TestEditor editor;
            editor.setPlainText(before);
            const QString lines = lines_of(editor);
            // On the HTML road each line break of the pasted text becomes a paragraph boundary.
            const QString text = html ? QString(pasted).replace(u'\n', QStringLiteral("</p><p>")) : pasted;
            paste_over(editor, selStart, selEnd, text, html);
            QVERIFY(lines_of(editor) != lines);
            editor.undo();
            QCOMPARE(lines_of(editor), lines);
            QCOMPARE(editor.textCursor().position(), caret);
        }
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("boldAt");  // a position that must be bold, -1: none
        QTest::addColumn<int>("plainAt"); // a position that must not be bold
        // The two styled letters arrive as a bold "bc": "a " takes positions 0 and 1, so 2 is the
        // bold "b" and 5 is the plain "c".
        QTest::newRow("encoded text") << "a \U0001D5EF\U0001D5F0 c"
                                      << "a bc c" << 2 << 5;
        // Line ends that are not line feeds must not shift the styles after them.
        QTest::newRow("crlf") << "x\r\ny\r\n\U0001D5EF"
                              << "x|y|b" << 4 << 2;
        QTest::newRow("lone cr") << "x\ry\r\U0001D5EF"
                                 << "x|y|b" << 4 << 2;
        QTest::newRow("paragraph separator") << "x\u2029\U0001D5EF"
                                             << "x|b" << 2 << 0;
        // The plain-text road merges lone markers with the line below them, as
        // merge_orphan_list_markers does, so "2)" becomes "2.".
        QTest::newRow("orphan markers merged") << "\u2022\nitem\n2)\nnext"
                                               << "\u2022 item|2. next" << -1 << 0;
        // A typed "---" and a box-drawing line both become separators, even as the last line.
        QTest::newRow("typed rule") << "a\n---\nb\n\u2500\u2500\u2500"
                                    << "a|---|b|---" << -1 << 0;
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QFETCH(int, boldAt);
        QFETCH(int, plainAt);
        TestEditor editor;
        paste_text(editor, text);
        QCOMPARE(lines_of(editor), lines);
        if (boldAt >= 0)
            QCOMPARE(format_at(editor, boldAt).fontWeight(), int(QFont::Bold));
        QCOMPARE(format_at(editor, plainAt).fontWeight(), int(QFont::Normal));
    }

    // Markdown without HTML or plain text beside it goes in as written: Qt's own insertion
    // would make headings, Qt lists and pictures of it, each picture read from the file it names.
    void markdownAsWritten_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("text"); // the plain text beside it, null: none
        QTest::addColumn<QString>("lines");
        // The picture names /dev/zero, a file that yields bytes without end.
        const QString markdown = QStringLiteral("# Head\n\n* item\n\n![p](file:///dev/zero) **b**");
        QTest::newRow("alone") << markdown << QString() << "# Head||* item||![p](file:///dev/zero) **b**";
        // When plain text sits beside the markdown, the plain text is what gets pasted.
        QTest::newRow("before plain text") << markdown << "Head item b"
                                           << "Head item b";
    }
    void markdownAsWritten()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, text);
        QFETCH(QString, lines);
        TestEditor editor;
        QMimeData md;
        md.setData(QStringLiteral("text/markdown"), markdown.toUtf8());
        if (!text.isNull())
            md.setText(text);
        editor.insertFromMimeData(&md);
        QCOMPARE(lines_of(editor), lines);
        // No block may come out as a Qt list or a heading, and no fragment as an image.
        for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
            QVERIFY(!b.textList());
            QCOMPARE(b.blockFormat().headingLevel(), 0);
            for (auto it = b.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().isImageFormat());
        }
    }

    void plainTextOverSelection()
    {
        TestEditor editor;
        editor.setPlainText(QStringLiteral("keep REPLACE keep"));
        QTextCursor c = editor.textCursor();
        c.setPosition(5);
        c.setPosition(12, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        // Positions 5..12 select "REPLACE". The two styled letters replace it as a bold "bc", so
        // position 5 is bold and position 7, the space after it, is normal.
        paste_text(editor, QStringLiteral("\U0001D5EF\U0001D5F0"));
        QCOMPARE(editor.toPlainText(), QStringLiteral("keep bc keep"));
        QCOMPARE(format_at(editor, 5).fontWeight(), int(QFont::Bold));
        QCOMPARE(format_at(editor, 7).fontWeight(), int(QFont::Normal));
    }

    // When both flavours hold text, the HTML is pasted and the plain text is ignored.
    void htmlRoadWinsOverText()
    {
        TestEditor editor;
        paste_html(editor, QStringLiteral("<b>html</b>"), QStringLiteral("text"));
        QCOMPARE(editor.toPlainText(), QStringLiteral("html"));
    }

    // Some programs put an empty or picture-only HTML flavour beside their text: the text is
    // pasted, through the plain-text road, styles and all.
    void textWhenHtmlHoldsNone_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("boldAt"); // a position that must be bold, -1: none
        QTest::newRow("empty html") << ""
                                    << "hello"
                                    << "hello" << -1;
        QTest::newRow("empty document") << "<html><head><style>p{margin:0}</style></head><body></body></html>"
                                        << "two\nlines"
                                        << "two|lines" << -1;
        // Paragraphs holding only a no-break space, a space or a break count as empty, so the
        // plain text "a b" is pasted, with its styled letter made bold at position 2.
        QTest::newRow("blank paragraphs") << "<p>&nbsp;</p><p> </p><br>"
                                          << "a \U0001D5EF"
                                          << "a b" << 2;
        QTest::newRow("picture only") << "<p><img src=\"chart.png\"></p>"
                                      << "Q1\nQ2"
                                      << "Q1|Q2" << -1;
        // The CRLFs and the typed rule of the plain text pass through the plain-text road:
        // "left|---|right".
        QTest::newRow("pictures and a line break") << "<img src=\"a.png\"><br><img src=\"b.png\">"
                                                   << "left\r\n---\r\nright"
                                                   << "left|---|right" << -1;
    }
    void textWhenHtmlHoldsNone()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QFETCH(int, boldAt);
        TestEditor editor;
        paste_html(editor, html, text);
        QCOMPARE(lines_of(editor), lines);
        if (boldAt >= 0)
            QCOMPARE(format_at(editor, boldAt).fontWeight(), int(QFont::Bold));
    }

    // Style sheets that pasted HTML imports are not read: their addresses come from the
    // clipboard and may name any file or network share.
    void importedStyleSheetsAreNotRead_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::newRow("url") << "@import url(%1);";
        QTest::newRow("quoted") << "@import \"%1\";";
    }
    void importedStyleSheetsAreNotRead()
    {
        QFETCH(QString, rule);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile css(dir.filePath(QStringLiteral("big.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        // If this file were read, the paragraph would turn bold and 30 pt; the checks below
        // require normal weight and no point size.
        css.write("p { font-weight: 700; font-size: 30pt }");
        css.close();
        TestEditor editor;
        paste_html(editor,
                   QStringLiteral("<html><head><style>") + rule.arg(QUrl::fromLocalFile(css.fileName()).toString())
                       + QStringLiteral("</style></head><body><p>ab</p></body></html>"));
        QCOMPARE(lines_of(editor), QStringLiteral("ab"));
        QCOMPARE(format_at(editor, 0).fontWeight(), int(QFont::Normal));
        QVERIFY(!format_at(editor, 0).hasProperty(QTextFormat::FontPointSize));
    }

    void pictureTextFromAlternative()
    {
        TestEditor editor;
        paste_html(editor, QStringLiteral("<p>Hi <img src=\"a.png\"> there</p>"),
                   QStringLiteral("Hi \U0001F44B there\r\n"));
        // The emoji of the alternative takes the picture's place, as an emoji picture.
        QCOMPARE(editor.toPlainText(), QStringLiteral("Hi \uFFFC there"));
        // The stored body puts the emoji back where the picture's U+FFFC stands. The alternative's
        // trailing CRLF does not reach it.
        QCOMPARE(encode_body_field(&editor).encoded_text, QStringLiteral("Hi \U0001F44B there"));
    }

    void imageTexts_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QStringList>("texts");
        // The source text is matched against the document around each U+FFFC: "x" and "y" match,
        // and the characters between them are shared out across the pictures. "abcde" over two
        // gives "abc" and "de"; "ab" over three gives "a", "b" and "".
        QTest::newRow("two share five") << "x\uFFFC\uFFFCy"
                                        << "xabcdey" << QStringList{"abc", "de"};
        QTest::newRow("three share two") << "x\uFFFC\uFFFC\uFFFCy"
                                         << "xaby" << QStringList{"a", "b", ""};
        // A picture gets an empty text when nothing lies between the matched characters, or when
        // the texts do not match at all.
        QTest::newRow("aligned with nothing") << "ab\uFFFCcd"
                                              << "abcd" << QStringList{""};
        QTest::newRow("replace with other characters") << "a\uFFFCb"
                                                       << "xyz" << QStringList{""};
        // A character above U+FFFF, two UTF-16 units, goes to one picture whole.
        QTest::newRow("above U+FFFF stays whole") << "a \uFFFC b"
                                                  << "a \U0001F600 b" << QStringList{"\U0001F600"};
    }
    void imageTexts()
    {
        QFETCH(QString, doc);
        QFETCH(QString, src);
        QFETCH(QStringList, texts);
        QCOMPARE(image_replacement_texts(doc, src), texts);
    }

    // A single undo must remove the whole Word paste, with its paragraph, list item, rule and
    // text.
    void oneUndoStep()
    {
        TestEditor editor;
        editor.setPlainText(QStringLiteral("before"));
        editor.moveCursor(QTextCursor::End);
        paste_html(editor,
                   WORD_HEAD + QStringLiteral("<p class=MsoNormal>a</p><ul><li>b</li></ul><hr><p>c</p></body></html>"));
        QVERIFY(editor.toPlainText() != QStringLiteral("before"));
        editor.undo();
        QCOMPARE(editor.toPlainText(), QStringLiteral("before"));
    }

    void nothingToPaste_data()
    {
        QTest::addColumn<QStringList>("formats");
        // Nothing copied since the desktop started, or the program that copied has ended.
        QTest::newRow("empty clipboard") << QStringList{};
        QTest::newRow("picture only") << QStringList{"image/png"};
        QTest::newRow("rtf only") << QStringList{"text/rtf"};
    }
    // Ctrl+V with data the body cannot take leaves the body as it was, with nothing to undo.
    void nothingToPaste()
    {
        QFETCH(QStringList, formats);
        TestEditor editor;
        editor.setPlainText(QStringLiteral("kept"));
        editor.moveCursor(QTextCursor::End);
        // The clipboard takes ownership of the mime data, so it is created with new and never
        // deleted here.
        auto *md = new QMimeData;
        for (const QString &format : formats)
            md->setData(format, QByteArray("data"));
        QGuiApplication::clipboard()->setMimeData(md);
        editor.paste();
        QCOMPARE(editor.toPlainText(), QStringLiteral("kept"));
        // No undo step may be recorded, not even an empty edit block.
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    void acceptsHtmlAndTextOnly()
    {
        TestEditor editor;
        QMimeData html, text, image;
        html.setHtml(QStringLiteral("<b>x</b>"));
        text.setText(QStringLiteral("x"));
        image.setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
        // HTML and text flavours are accepted; a PNG-only flavour is refused.
        QVERIFY(editor.canInsertFromMimeData(&html));
        QVERIFY(editor.canInsertFromMimeData(&text));
        QVERIFY(!editor.canInsertFromMimeData(&image));
    }
};

// QTEST_MAIN creates the application object that the editor widgets and the clipboard need.
QTEST_MAIN(TestPastePipeline)
#include "tst_paste_pipeline.moc"
