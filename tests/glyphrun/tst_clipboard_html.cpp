/*
 * Tests build_html_for_clipboard, which turns plain text plus style, font, size, link and
 * paragraph-spacing runs into an HTML document, and also tests para_spacing_css and
 * with_fragment_markers. Runs are written in the tables as JSON text and parsed by json and style,
 * so each row reads close to what a caller passes. Expected output is assembled by document, which
 * wraps a body in the Word or the plain head with a body style, and by para and item, which wrap
 * one paragraph or list item with a margin style. The rows cover how overlapping runs turn into
 * nested tags, how bullet and numbered lines become lists, how sizes and spacing are printed, and
 * that hostile font names stay inside their markup.
 */
#include <glyphrun/clipboard_html.h>
#include <glyphrun/separators.h>

#include <QJsonDocument>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace glyphrun;
using namespace Qt::Literals::StringLiterals;

namespace {

// Head used when word_html is set; it ends inside the body's style attribute so document can
// append the body style and close the tag.
const QString WORD_HEAD = QStringLiteral(
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:w=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta name=\"ProgId\" content=\"Word.Document\" />"
    "<meta name=\"Generator\" content=\"Microsoft Word 15\" /><style>p.MsoNormal{margin:0pt;}</style></head>"
    "<body style=\"");
// Head expected when word_html is false.
const QString PLAIN_HEAD = QStringLiteral("<html><head></head><body style=\"");
// Attribute tail carried by every expected ul and ol, from the space after the tag name up to the
// tag's closing bracket.
const QString LIST = QStringLiteral(" style=\"margin-top:0;margin-bottom:0;\">");

// Malformed text, empty text or a non-array gives an empty array, so an empty column means no runs
// of that kind.
QJsonArray json(const char *text) { return QJsonDocument::fromJson(text).array(); }

// Style runs written as [[start, end, bold, italic, underline], ...].
QList<StyleRun> style(const char *text)
{
    // Each run's five fields are read by position; negative or oversized offsets are passed on as
    // given, which the row with a run beyond the text relies on.
    QList<StyleRun> runs;
    for (const QJsonValue &item : json(text)) {
        const QJsonArray r = item.toArray();
        runs.append({r[0].toInteger(), r[1].toInteger(), r[2].toBool(), r[3].toBool(), r[4].toBool()});
    }
    return runs;
}

// The defaults match what build_html_for_clipboard writes with default HtmlOptions; tests that
// change the options pass their own body style or the plain head.
QString document(const QString &body, const QString &body_style = QStringLiteral("white-space:pre-wrap;"),
                 bool word_html = true)
{
    return (word_html ? WORD_HEAD : PLAIN_HEAD) + body_style + u"\">"_s + body + u"</body></html>"_s;
}

// margin:0; is what a paragraph with no spacing run carries.
QString para(const QString &inner, const QString &style = QStringLiteral("margin:0;"))
{
    return u"<p style=\""_s + style + u"\">"_s + inner + u"</p>"_s;
}

QString item(const QString &inner, const QString &style = QStringLiteral("margin:0;"))
{
    return u"<li style=\""_s + style + u"\">"_s + inner + u"</li>"_s;
}

} // namespace

// Each _data slot fills the table for the slot of the same name without the suffix.
class TestClipboardHtml : public QObject {
    Q_OBJECT
private slots:
    void body_data();
    void body();
    void documentForms_data();
    void documentForms();
    void defaults();
    void sizeText_data();
    void sizeText();
    void hostileValues_data();
    void hostileValues();
    void paraSpacingCss_data();
    void paraSpacingCss();
    void fragmentMarkers_data();
    void fragmentMarkers();
};

void TestClipboardHtml::body_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("fonts");
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("paras");
    QTest::addColumn<bool>("lineBreaksOnly");
    QTest::addColumn<QString>("expected");

    // An empty string parses to an empty array through json, so none stands for no runs.
    const QString none;
    // An empty line is written as &nbsp; unless line_breaks_only is set, in which case the
    // paragraph is left empty; the final line break and blank line rows show the same rule.
    QTest::newRow("empty text") << "" << none << none << none << none << none << false << para("&nbsp;");
    QTest::newRow("empty text, line breaks only") << "" << none << none << none << none << none << true << para("");
    QTest::newRow("final line break") << "a\n" << none << none << none << none << none << false
                                      << para("a") + para("&nbsp;");
    QTest::newRow("blank line") << "a\n\nb" << none << none << none << none << none << false
                                << para("a") + para("&nbsp;") + para("b");
    // Bold covers 0..5 and italic 3..8, so the text splits at 3 and 5: abc is bold, de has b
    // inside i, and fgh is italic.
    QTest::newRow("overlapping styles add up")
        << "abcdefgh" << "[[0,5,true,false,false],[3,8,false,true,false]]" << none << none << none << none << false
        << para("<b>abc</b><i><b>de</b></i><i>fgh</i>");
    // Runs are clamped to the text: -5..1000 over ten characters bolds all of it.
    QTest::newRow("style run beyond the text") << "abcdefghij" << "[[-5,1000,true,false,false]]" << none << none
                                                << none << none << false << para("<b>abcdefghij</b>");
    // A zero-length run (1,1) and a reversed run (2,0) produce no tags.
    QTest::newRow("empty style run") << "ab" << "[[1,1,true,false,false],[2,0,true,false,false]]" << none << none
                                     << none << none << false << para("ab");
    // Arial covers 0..3 and Verdana 2..4; c takes the later run's Verdana, so the split falls at
    // 2.
    QTest::newRow("later font wins the overlap")
        << "abcd" << none << R"([[0,3,"Arial"],[2,4,"Verdana"]])" << none << none << none << false
        << para("<span style=\"font-family:'Arial'\">ab</span><span style=\"font-family:'Verdana'\">cd</span>");
    // Run sizes come out on the half point below: 10.8 gives 10.5 and 12.25 gives 12.0, while 11
    // is written 11.0.
    QTest::newRow("sizes snap, whole sizes keep .0")
        << "abc" << none << none << "[[0,1,10.8],[1,2,11],[2,3,12.25]]" << none << none << false
        << para("<span style=\"font-size:10.5pt\">a</span><span style=\"font-size:11.0pt\">b</span>"
                "<span style=\"font-size:12.0pt\">c</span>");
    // None of these runs shows in the output: a font run past the text end, a non-numeric start, a
    // number as family, a bare string, a size given as a string, a reversed size run and a link
    // target that is a number.
    QTest::newRow("malformed runs dropped")
        << "abc" << none << R"([[0,9,"Arial"],[true,2,"Arial"],[0,2,12],"x"])" << R"([[0,2,"12"],[1,0,12]])"
        << "[[0,2,5]]" << none << false << para("abc");
    // Family and size for the same stretch share one span, family first and separated by '; ', and
    // the span sits inside the b.
    QTest::newRow("font and size in one span")
        << "ab" << "[[0,1,true,false,false]]" << R"([[0,2,"Segoe UI"]])" << "[[0,2,12]]" << none << none << false
        << para("<b><span style=\"font-family:'Segoe UI'; font-size:12.0pt\">a</span></b>"
                "<span style=\"font-family:'Segoe UI'; font-size:12.0pt\">b</span>");
    // The link wraps u, which wraps b, and the & in the href is escaped as &amp;.
    QTest::newRow("bold underlined link")
        << "go there" << "[[0,2,true,false,true]]" << none << none << R"([[0,2,"http://x.test/?a=1&b=2"]])" << none
        << false << para("<a href=\"http://x.test/?a=1&amp;b=2\"><u><b>go</b></u></a> there");
    QTest::newRow("link, italic, underline, bold nest a u i b")
        << "x" << "[[0,1,true,true,true]]" << none << none << R"([[0,1,"h"]])" << none << false
        << para("<a href=\"h\"><u><i><b>x</b></i></u></a>");
    // Values compare as they are: an empty family or href is not the same as none.
    QTest::newRow("empty family against none") << "ab" << "[[0,2,true,false,false]]" << R"([[0,1,""]])" << none
                                               << none << none << false << para("<b>a</b><b>b</b>");
    QTest::newRow("empty href against none") << "ab" << "[[0,2,true,false,false]]" << none << none
                                             << R"([[0,1,""]])" << none << false << para("<b>a</b><b>b</b>");
    // O'N and ON stay two spans; the apostrophe is written as a CSS backslash followed by its HTML
    // entity.
    QTest::newRow("families that differ only in a quote") << "ab" << none << R"([[0,1,"O'N"],[1,2,"ON"]])"
                                                          << none << none << none << false
                                                          << para("<span style=\"font-family:'O\\&#x27;N'\">a</span>"
                                                                  "<span style=\"font-family:'ON'\">b</span>");
    QTest::newRow("escaping") << "a<b&\"c'd>" << none << none << none << none << none << false
                              << para("a&lt;b&amp;&quot;c&#x27;d&gt;");
    // U+2028 becomes <br> inside the open tags instead of ending the paragraph.
    QTest::newRow("soft break inside bold") << "a\u2028b" << "[[0,3,true,false,false]]" << none << none << none
                                            << none << false << para("<b>a<br>b</b>");
    // Offsets count code points: the emoji is position 0 on its own, so 1..2 is the a.
    QTest::newRow("emoji offsets") << "\U0001F600ab" << "[[1,2,true,false,false]]" << none << none << none << none
                                   << false << para("\U0001F600<b>a</b>b");
    // Lines that begin with a bullet and a space become ul items with the marker removed.
    QTest::newRow("bullets") << "\u2022 a\n\u2022 b" << none << none << none << none << none << false
                             << "<ul" + LIST + item("a") + item("b") + "</ul>";
    // start is written only when the first number is not 1.
    QTest::newRow("numbered from 3") << "3. a\n4. b" << none << none << none << none << none << false
                                     << "<ol start=\"3\"" + LIST + item("a") + item("b") + "</ol>";
    QTest::newRow("numbered from 1") << "1. a\n2. b" << none << none << none << none << none << false
                                     << "<ol" + LIST + item("a") + item("b") + "</ol>";
    // A line that does not count on from the one above starts a list of its own, or the target
    // would show it with the next number of the list instead of its own.
    QTest::newRow("numbered 7 then 1") << "7. a\n1. b" << none << none << none << none << none << false
                                       << "<ol start=\"7\"" + LIST + item("a") + "</ol><ol" + LIST + item("b")
            + "</ol>";
    // Neighbouring numbers must differ by exactly one to share a list; 2019 and 2024 give two
    // lists, each with its own start.
    QTest::newRow("years apart") << "2019. a\n2024. b" << none << none << none << none << none << false
                                 << "<ol start=\"2019\"" + LIST + item("a") + "</ol><ol start=\"2024\"" + LIST
            + item("b") + "</ol>";
    QTest::newRow("same number twice") << "1. a\n1. b" << none << none << none << none << none << false
                                       << "<ol" + LIST + item("a") + "</ol><ol" + LIST + item("b") + "</ol>";
    QTest::newRow("counting on past nine") << "9. a\n10. b\n11. c" << none << none << none << none << none << false
                                           << "<ol start=\"9\"" + LIST + item("a") + item("b") + item("c") + "</ol>";
    // One more than 18446744073709551615 still counts on, so this check of the numbers is not
    // bounded by a 64-bit integer.
    QTest::newRow("counting on past 64 bits")
        << "18446744073709551615. a\n18446744073709551616. b" << none << none << none << none << none << false
        << "<ol start=\"18446744073709551615\"" + LIST + item("a") + item("b") + "</ol>";
    // Leading zeros are dropped from start, and 09 still counts on to 10.
    QTest::newRow("leading zeros count on") << "09. a\n10. b" << none << none << none << none << none << false
                                            << "<ol start=\"9\"" + LIST + item("a") + item("b") + "</ol>";
    QTest::newRow("a gap in the middle") << "1. a\n2. b\n5. c\n6. d" << none << none << none << none << none << false
                                         << "<ol" + LIST + item("a") + item("b") + "</ol><ol start=\"5\"" + LIST
            + item("c") + item("d") + "</ol>";
    QTest::newRow("leading zeros") << "007. a" << none << none << none << none << none << false
                                   << "<ol start=\"7\"" + LIST + item("a") + "</ol>";
    // A styled digit reads as its plain digit, here 2, and the bold run on the marker disappears
    // with the marker, leaving x unstyled.
    QTest::newRow("sans-serif bold digits") << "\U0001D7EE. x" << "[[0,1,true,false,false]]" << none << none
                                            << none << none << false
                                            << "<ol start=\"2\"" + LIST + item("x") + "</ol>";
    // A number needs a space after the full stop to be a marker, so 3.a and a bare 3. stay
    // paragraphs.
    QTest::newRow("no space after the full stop") << "3.a\n3." << none << none << none << none << none << false
                                                  << para("3.a") + para("3.");
    // A blank line ends the list; it becomes its own &nbsp; paragraph and the next bullet opens a
    // new ul.
    QTest::newRow("blank line splits a list")
        << "\u2022 a\n\n\u2022 b" << none << none << none << none << none << false
        << "<ul" + LIST + item("a") + "</ul>" + para("&nbsp;") + "<ul" + LIST + item("b") + "</ul>";
    // Switching from bullets to numbers closes the ul and opens an ol.
    QTest::newRow("bullets then numbers") << "\u2022 a\n1. b" << none << none << none << none << none << false
                                          << "<ul" + LIST + item("a") + "</ul><ol" + LIST + item("b") + "</ol>";
    QTest::newRow("marker only") << "\u2022 " << none << none << none << none << none << false
                                 << "<ul" + LIST + item("") + "</ul>";
    // Style offsets include the marker: 0..4 over the bullet, the space and ab bolds only ab once
    // the marker is removed.
    QTest::newRow("styled list item skips the marker")
        << "\u2022 ab" << "[[0,4,true,false,false]]" << none << none << none << none << false
        << "<ul" + LIST + item("<b>ab</b>") + "</ul>";
    // SEPARATOR_LINE on a line of its own becomes <hr>; with line_breaks_only it stays as text in
    // the paragraph.
    const QString rule = SEPARATOR_LINE;
    QTest::newRow("rule") << "a\n" + rule << none << none << none << none << none << false << para("a") + "<hr>";
    // A spacing run over the rule's line puts its before and after on the hr as a margin.
    QTest::newRow("rule with spacing") << rule + "\nb" << none << none << none << none
                                       << R"([[0,24,{"before":6,"after":6}]])" << false
                                       << "<hr style=\"margin:6pt 0 6pt 0;\">" + para("b");
    QTest::newRow("rule, line breaks only") << rule << none << none << none << none << none << true << para(rule);
    // Auto spacing adds 14pt only at the list's outer ends: before the first item, after the last,
    // and 0pt between items.
    QTest::newRow("auto spacing on the list's ends")
        << "\u2022 a\n\u2022 b\n\u2022 c" << none << none << none << none
        << R"([[0,11,{"auto_before":true,"auto_after":true}]])" << false
        << "<ul" + LIST + item("a", "margin:14pt 0 0pt 0;") + item("b", "margin:0pt 0 0pt 0;")
               + item("c", "margin:0pt 0 14pt 0;") + "</ul>";
    // A single item is both first and last, so it gets 14pt on both sides.
    QTest::newRow("auto spacing, one item") << "\u2022 a" << none << none << none << none
                                            << R"([[0,3,{"auto_before":true,"auto_after":true}]])" << false
                                            << "<ul" + LIST + item("a", "margin:14pt 0 14pt 0;") + "</ul>";
    // Explicit before and after are repeated on every item, unlike the auto flags.
    QTest::newRow("set spacing stays on every item")
        << "\u2022 a\n\u2022 b" << none << none << none << none << R"([[0,7,{"before":3,"after":4}]])" << false
        << "<ul" + LIST + item("a", "margin:3pt 0 4pt 0;") + item("b", "margin:3pt 0 4pt 0;") + "</ul>";
    // The run 2..3 covers only b, so a keeps margin:0; and b gets its margin and 115% line height.
    QTest::newRow("paragraph spacing") << "a\nb" << none << none << none << none
                                       << R"([[2,3,{"before":0,"after":8,"line":115}]])" << false
                                       << para("a") + para("b", "margin:0pt 0 8pt 0;line-height:115%;");
    // With line_breaks_only the lines are joined by <br> in one paragraph, the bullets stay as
    // text and the spacing run is not written.
    QTest::newRow("line breaks only") << "\u2022 a\n\u2022 b" << none << none << none << none
                                      << R"([[0,7,{"before":6,"after":6}]])" << true << para("\u2022 a<br>\u2022 b");
}

void TestClipboardHtml::body()
{
    QFETCH(QString, plain);
    QFETCH(QString, style);
    QFETCH(QString, fonts);
    QFETCH(QString, sizes);
    QFETCH(QString, links);
    QFETCH(QString, paras);
    QFETCH(bool, lineBreaksOnly);
    QFETCH(QString, expected);

    HtmlOptions options;
    options.line_breaks_only = lineBreaksOnly;
    options.para_runs = json(paras.toUtf8());
    // ::style names the file-scope helper, which the local QString style hides.
    const QString html = build_html_for_clipboard(plain, ::style(style.toUtf8()), json(fonts.toUtf8()),
                                                  json(sizes.toUtf8()), json(links.toUtf8()), options);
    // Every row is compared with the whole document under the default Word head and body style.
    QCOMPARE(html, document(expected));
}

void TestClipboardHtml::documentForms_data()
{
    QTest::addColumn<bool>("wordHtml");
    QTest::addColumn<QString>("expected");
    // The unmarked form writes line as a plain number; both rows here and in paraSpacingCss fit
    // line times 0.012, as 115 gives 1.38 and 333.33 gives 3.99996.
    const QString text = para("a", "margin:0pt 0 8pt 0;line-height:1.38;") + "<ul" + LIST + item("b") + "</ul>";
    QTest::newRow("unmarked") << false << document(text, "white-space:pre-wrap;", false);
    QTest::newRow("word") << true
                          << document(para("a", "margin:0pt 0 8pt 0;line-height:115%;") + "<ul" + LIST + item("b")
                                      + "</ul>");
}

void TestClipboardHtml::documentForms()
{
    QFETCH(bool, wordHtml);
    QFETCH(QString, expected);
    HtmlOptions options;
    options.word_html = wordHtml;
    options.para_runs = json(R"([[0,1,{"before":0,"after":8,"line":115}]])");
    // The spacing run 0..1 covers only the first line, a, so the bullet item keeps its default
    // margin.
    QCOMPARE(build_html_for_clipboard("a\n\u2022 b", {}, {}, {}, {}, options), expected);
}

void TestClipboardHtml::defaults()
{
    HtmlOptions options;
    options.default_font = QStringLiteral("Calibri");
    options.default_size = 11;
    // An integer default is written as given, in the gaps it fills and on the body.
    const QString body_style = QStringLiteral("white-space:pre-wrap; font-family:'Calibri'; font-size:11pt;");
    const QString span = QStringLiteral("<span style=\"font-family:'Calibri'; font-size:11pt\">");
    // With a default font and size set, text outside any size or font run still gets a span with
    // the defaults, and a bold stretch wraps that span inside b.
    QCOMPARE(build_html_for_clipboard("abc", {{0, 1, true, false, false}}, {}, {}, {}, options),
             document(para("<b>" + span + "a</span></b>" + span + "bc</span>"), body_style));

    // A run's 11.0 and the default 11 are one stretch, written as its first character's.
    QCOMPARE(build_html_for_clipboard("ab", {}, {}, json("[[0,1,11]]"), {}, options),
             document(para("<span style=\"font-family:'Calibri'; font-size:11.0pt\">ab</span>"), body_style));

    // A default of 10.75 is written as given, not snapped to the half point below the way run
    // sizes are.
    options.default_size = 10.75;
    QCOMPARE(build_html_for_clipboard("a", {}, {}, {}, {}, options),
             document(para("<span style=\"font-family:'Calibri'; font-size:10.75pt\">a</span>"),
                      "white-space:pre-wrap; font-family:'Calibri'; font-size:10.75pt;"));

    // Zero, non-numeric and non-finite sizes are no size.
    options.default_font.clear();
    // Each of these values leaves the output equal to the document with no options, including a
    // bool true that is not taken as the number 1.
    for (const QVariant &size : {QVariant(0), QVariant(QStringLiteral("12")), QVariant(qInf()), QVariant(true)}) {
        options.default_size = size;
        QCOMPARE(build_html_for_clipboard("a", {}, {}, {}, {}, options), document(para("a")));
    }
}

void TestClipboardHtml::sizeText_data()
{
    // The shortest text that reads back as the same number; exponents only at the extremes.
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QVariant(12) << "12";
    QTest::newRow("whole real") << QVariant(12.0) << "12.0";
    QTest::newRow("real") << QVariant(10.5) << "10.5";
    // 0.1 + 0.2 needs all 17 significant digits to read back as the same double, so it is printed
    // in full.
    QTest::newRow("shortest digits") << QVariant(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("small") << QVariant(0.0001) << "0.0001";
    // Exponent form appears below 0.0001 and from 1e16 upward; 1e15 is still written out with .0.
    QTest::newRow("tiny") << QVariant(1.5e-05) << "1.5e-05";
    QTest::newRow("large") << QVariant(1e15) << "1000000000000000.0";
    QTest::newRow("huge") << QVariant(1e16) << "1e+16";
    QTest::newRow("huge with digits") << QVariant(1.25e17) << "1.25e+17";
    QTest::newRow("negative") << QVariant(-2.5) << "-2.5";
}

void TestClipboardHtml::sizeText()
{
    QFETCH(QVariant, size);
    QFETCH(QString, text);
    HtmlOptions options;
    options.default_size = size;
    // With empty text the paragraph is &nbsp; with no span, so the printed size shows only in the
    // body style.
    QCOMPARE(build_html_for_clipboard("", {}, {}, {}, {}, options),
             document(para("&nbsp;"), u"white-space:pre-wrap; font-size:"_s + text + u"pt;"_s));
}

void TestClipboardHtml::hostileValues_data()
{
    // A family is written as given, as the text of a CSS string inside an attribute: nothing in
    // it can end the attribute, the string or the declaration, and nothing is dropped.
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("qtReadsIt");  // Qt's own HTML import gives back the same name
    QTest::newRow("ordinary") << "Segoe UI" << "Segoe UI" << true;
    // The apostrophe gets a CSS backslash and then its HTML entity: the attribute parser turns the
    // entity back into a quote, and the CSS parser sees that quote escaped inside the string.
    QTest::newRow("apostrophe") << "O'Neil Sans" << "O\\&#x27;Neil Sans" << true;
    QTest::newRow("semicolon") << "A;B" << "A;B" << true;
    QTest::newRow("double quote") << "A\"B" << "A&quot;B" << true;
    QTest::newRow("ampersand") << "A&B" << "A&amp;B" << true;
    QTest::newRow("markup") << "X'\"><img src=x onerror=alert(1)>"
                            << "X\\&#x27;&quot;&gt;&lt;img src=x onerror=alert(1)&gt;" << true;
    // Backslashes in the input are doubled for CSS before the apostrophe escape, so each
    // backslash-quote pair becomes three backslashes and an entity.
    QTest::newRow("css") << "X';color:red;background:url(\\'j\\')"
                         << "X\\&#x27;;color:red;background:url(\\\\\\&#x27;j\\\\\\&#x27;)" << false;
    // A newline is written as the CSS hex escape \a and U+0001 as \1, each followed by a space
    // that ends the escape.
    QTest::newRow("control characters") << "Ari\nal\x01" << "Ari\\a al\\1 " << false;
    QTest::newRow("only quotes and separators") << "'\"<>;\\" << "\\&#x27;&quot;&lt;&gt;;\\\\" << false;
    // An empty family writes neither a span nor a body font.
    QTest::newRow("empty") << "" << "" << true;
}

void TestClipboardHtml::hostileValues()
{
    QFETCH(QString, family);
    QFETCH(QString, written);
    QFETCH(bool, qtReadsIt);
    // With nothing written the expected paragraph holds the bare a.
    const QString span = written.isEmpty() ? QString() : u"<span style=\"font-family:'"_s + written + u"'\">"_s;
    const QString end = written.isEmpty() ? QString() : QStringLiteral("</span>");
    QJsonArray runs;
    // One font run over the single character; the call passes no size or link runs and no options.
    runs.append(QJsonArray{0, 1, family});
    const QString html = build_html_for_clipboard("a", {}, runs);
    QCOMPARE(html, document(para(span + "a" + end)));

    HtmlOptions options;
    options.default_font = family;
    const QString body_style = written.isEmpty() ? QStringLiteral("white-space:pre-wrap;")
                                                 : u"white-space:pre-wrap; font-family:'"_s + written + u"';"_s;
    const QString with_default = build_html_for_clipboard("a", {}, {}, {}, {}, options);
    QCOMPARE(with_default, document(para(span + "a" + end), body_style));

    // Read by a real HTML and CSS parser: the text stays "a", no other declaration takes
    // effect, and the family comes back whole.
    for (const QString &document : {html, with_default}) {
        QTextDocument read;
        read.setHtml(document);
        QCOMPARE(read.toPlainText(), u"a"_s);
        QTextCursor cursor(&read);
        // After moving one character the cursor stands after a, and charFormat gives the format of
        // the character just before the cursor.
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        // No colour or background took effect, so no part of the family was read as a declaration
        // of its own.
        QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!format.hasProperty(QTextFormat::BackgroundBrush));
        // Rows marked false are still checked for the text and the colours, but the family is not
        // compared.
        if (qtReadsIt)
            QCOMPARE(format.fontFamilies().toStringList(), family.isEmpty() ? QStringList() : QStringList{family});
    }
}

void TestClipboardHtml::paraSpacingCss_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<bool>("wordHtml");
    QTest::addColumn<QString>("css");
    // The Word form writes line as a percentage, while the unmarked form writes it as a number.
    QTest::newRow("proportional, word") << R"({"before":0.0,"after":8.0,"line":115.0})" << true
                                        << "margin:0pt 0 8pt 0;line-height:115%;";
    QTest::newRow("proportional, unmarked") << R"({"before":0.0,"after":8.0,"line":115.0})" << false
                                            << "margin:0pt 0 8pt 0;line-height:1.38;";
    // exact writes the point line height with mso-line-height-rule:exactly; the next row, with
    // exact false, writes the same height without the rule.
    QTest::newRow("exact") << R"({"before":6.0,"after":6.0,"line_pt":14.0,"exact":true})" << true
                           << "margin:6pt 0 6pt 0;line-height:14pt;mso-line-height-rule:exactly;";
    QTest::newRow("at least") << R"({"before":6.5,"after":0.25,"line_pt":14.0,"exact":false})" << false
                              << "margin:6.5pt 0 0.25pt 0;line-height:14pt;";
    // auto_before adds nothing by itself: the margin comes from before and after as given.
    QTest::newRow("auto flags act through the numbers") << R"({"before":14.0,"after":0.0,"auto_before":true})"
                                                        << true << "margin:14pt 0 0pt 0;";
    // Numbers lose trailing zeros: 1584.0 becomes 1584, while 0.12 and 3.99996 keep their digits.
    QTest::newRow("%g drops trailing zeros") << R"({"before":0.12,"after":1584.0,"line":333.33})" << false
                                             << "margin:0.12pt 0 1584pt 0;line-height:3.99996;";
    // Without a before value no CSS is written at all, even though after is given.
    QTest::newRow("no before") << R"({"after":3.0})" << true << "";
}

void TestClipboardHtml::paraSpacingCss()
{
    QFETCH(QString, spec);
    QFETCH(bool, wordHtml);
    QFETCH(QString, css);
    QCOMPARE(para_spacing_css(QJsonDocument::fromJson(spec.toUtf8()).object(), wordHtml), css);
}

void TestClipboardHtml::fragmentMarkers_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("marked");
    // The markers go just inside the body, after the opening tag's bracket and before </body>,
    // with the head left as it is.
    QTest::newRow("document: the body's content")
        << "<html><head><style>p{}</style></head><body lang=\"en\"><p>a</p></body></html>"
        << "<html><head><style>p{}</style></head><body lang=\"en\"><!--StartFragment--><p>a</p>"
           "<!--EndFragment--></body></html>";
    // The body tags are found in any letter case.
    QTest::newRow("body in capitals") << "<HTML><BODY><b>a</b></BODY></HTML>"
                                      << "<HTML><BODY><!--StartFragment--><b>a</b><!--EndFragment--></BODY></HTML>";
    // Only the full tag name counts, so <bodyguard> is not taken as the body.
    QTest::newRow("a tag that only starts like body")
        << "<bodyguard>x</bodyguard><body>y</body>" << "<bodyguard>x</bodyguard><body><!--StartFragment-->y"
                                                       "<!--EndFragment--></body>";
    QTest::newRow("no body: wrapped whole") << "<b>a</b>" << "<!--StartFragment--><b>a</b><!--EndFragment-->";
    // A body that is never closed counts as no body, and the whole string is wrapped, opening tag
    // included.
    QTest::newRow("body never closed: wrapped whole")
        << "<body><b>a</b>" << "<!--StartFragment--><body><b>a</b><!--EndFragment-->";
    // Input that already has the markers comes back unchanged, with no second pair added.
    QTest::newRow("marked already: unchanged") << "<body><!--StartFragment-->a<!--EndFragment--></body>"
                                               << "<body><!--StartFragment-->a<!--EndFragment--></body>";
    QTest::newRow("empty") << "" << "<!--StartFragment--><!--EndFragment-->";
}

void TestClipboardHtml::fragmentMarkers()
{
    QFETCH(QString, html);
    QFETCH(QString, marked);
    QCOMPARE(with_fragment_markers(html), marked);
}

// QTEST_MAIN, unlike QTEST_APPLESS_MAIN, creates an application object before the tests run.
QTEST_MAIN(TestClipboardHtml)
#include "tst_clipboard_html.moc"
