// Tables flattened to one paragraph per row; Word border divs turned into rules.
#include "paste/html_tables.h"

#include <QTest>

using namespace shellview;

namespace {
// QTest cases for the table and border-div helpers, built the same way as the other tests: a _data
// slot of rows and a slot that compares one row. flatten_html_tables turns each innermost table
// row into one paragraph, joins its non-empty cells with " | " and builds each cell's formatting
// from td rules, class rules and the cell's own style; it wraps the cells of tables that hold
// tables in divs. word_border_divs_to_hr replaces bottom-border divs with hr rules, and html_attr
// and css_decls parse attributes and declarations. This shared style block is prepended to both
// input and expected output, since flattening reads its rules but leaves the style element
// unchanged.
const QString WORD_TABLE_STYLE =
    QStringLiteral("<style>\ntd{font-size:11.0pt;font-weight:400;font-style:normal;text-decoration:none;"
                   "font-family:\"Aptos Narrow\", sans-serif;}\n.xl65{font-weight:700;}\n.xl66{font-style:italic;}\n"
                   ".xl67{font-style:normal}</style>");
}

class TestHtmlTables : public QObject {
    Q_OBJECT

private slots:
    void flatten_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The td rule gives the base declarations in their order, and the xl65 rule replaces
        // font-weight in place. Double quotes in font-family become single quotes so the value
        // fits inside the double-quoted style attribute.
        QTest::newRow("td rule and class rule")
            << WORD_TABLE_STYLE + "<table><tr><td class=xl65>Total</td></tr></table>"
            << WORD_TABLE_STYLE
                + "<p><span style=\"font-size:11.0pt; font-weight:700; font-style:normal; text-decoration:none; "
                  "font-family:'Aptos Narrow', sans-serif\">Total</span></p>";
        // The cell's own style beats the class rule (300 over 700), while height and width add no
        // declarations.
        QTest::newRow("cell style wins, height adds nothing") << WORD_TABLE_STYLE
                + "<table><tr><td class=xl65 style='font-weight:300;height:15pt;width:48pt'>a</td></tr></table>"
                                                              << WORD_TABLE_STYLE
                + "<p><span style=\"font-size:11.0pt; font-weight:300; font-style:normal; text-decoration:none; "
                  "font-family:'Aptos Narrow', sans-serif\">a</span></p>";
        // With two classes the later one wins: xl67's normal font-style replaces xl66's italic.
        QTest::newRow("last class wins") << WORD_TABLE_STYLE + "<table><tr><td class=\"xl66 xl67\">a</td></tr></table>"
                                         << WORD_TABLE_STYLE
                + "<p><span style=\"font-size:11.0pt; font-weight:400; font-style:normal; text-decoration:none; "
                  "font-family:'Aptos Narrow', sans-serif\">a</span></p>";
        // Without any rules, cells come out as trimmed plain text, so " b " gives "b". A th cell
        // counts like a td, and each row becomes its own paragraph.
        QTest::newRow("no declarations: plain cells")
            << "<table border=1>\n<tr><td>a</td><td> b </td></tr>\n<tr><th>c</th></tr></table>"
            << "<p>a | b</p><p>c</p>";
        // Cells that are empty or hold only white space are skipped, so the first row gives "a |
        // c". A row whose cells are all empty gives no paragraph at all.
        QTest::newRow("empty cells and rows drop out")
            << "<table><tr><td>a</td><td> </td><td>c</td></tr><tr><td></td><td>\n</td></tr></table>"
            << "<p>a | c</p>";
        // Spreadsheets write an empty cell as a lone line break.
        QTest::newRow("line breaks at a cell's ends drop out")
            << "<table><tr><td>a</td><td><br></td><td> <BR/>\n b<br ></td><td>\n<br>\n</td><td>c</td></tr></table>"
            << "<p>a | b | c</p>";
        // A br between two pieces of text stays, and "<bridge>" is not taken for a br tag although
        // it starts with "<br".
        QTest::newRow("line break inside a cell stays") << "<table><tr><td>a<br>b</td><td><bridge>c</td></tr></table>"
                                                        << "<p>a<br>b | <bridge>c</p>";
        // &nbsp; counts as content, and a p inside a cell becomes a span.
        QTest::newRow("nbsp and nested paragraph count") << "<table><tr><td>&nbsp;</td><td><p>x</p></td></tr></table>"
                                                         << "<p>&nbsp; | <span>x</span></p>";
        // The attributes of the first cell's paragraph are copied onto the row's p and also stay
        // on that paragraph's span.
        QTest::newRow("cell paragraphs inline, the first one's attributes on the row")
            << "<table><tr><td><p class=MsoNormal style='margin:0'><b>Item</b></p></td><td><p class=x>Price</p></td>"
               "</tr></table>"
            << "<p class=MsoNormal style='margin:0'><span class=MsoNormal style='margin:0'><b>Item</b></span> | "
               "<span class=x>Price</span></p>";
        // A div and a p in one cell both become spans, and one space separates them.
        QTest::newRow("paragraphs of one cell parted by a space")
            << "<table><tr><td>a</td><td><div>b</div><p>c</p></td></tr></table>"
            << "<p>a | <span>b</span> <span>c</span></p>";
        // A "</p>" with no opener inside the cell is copied through unchanged.
        QTest::newRow("stray paragraph end in a cell stays") << "<table><tr><td>a</p>b</td></tr></table>"
                                                             << "<p>a</p>b</p>";
        // col and colgroup tags are removed in any case, whether self-closed or paired.
        QTest::newRow("column tags go") << "<table><colgroup width=\"85\"></colgroup><COLGROUP><col "
                                           "width=100><col/></COLGROUP><tr><td>a</td></tr></table>"
                                        << "<p>a</p>";
        // tbody tags are kept while the table, tr and td tags go.
        QTest::newRow("tbody stays") << "<table><tbody><tr><td>a</td></tr></tbody></table>"
                                     << "<tbody><p>a</p></tbody>";
        // Only td element rules and bare class rules are collected: th rules and td.x rules are
        // ignored, so the th cell stays plain.
        QTest::newRow("th and td.class rules not collected")
            << "<style>th{font-weight:700} td.x{font-style:italic}</style><table><tr><th class=x>a</th></tr></table>"
            << "<style>th{font-weight:700} td.x{font-style:italic}</style><p>a</p>";
        // Selector lists are split at commas, and class names match without regard to case, so
        // ".y" applies to class=Y.
        QTest::newRow("selector list")
            << "<style>td, .y {font-style:italic}</style><table><tr><td>a</td><td class=Y>b</td></tr></table>"
            << "<style>td, .y {font-style:italic}</style><p><span style=\"font-style:italic\">a</span> | "
               "<span style=\"font-style:italic\">b</span></p>";
        // A rule that follows a CSS comment is not collected, so the cell stays plain.
        QTest::newRow("rule after css comment not collected")
            << "<style>/* c */.z{font-weight:700}</style><table><tr><td class=z>a</td></tr></table>"
            << "<style>/* c */.z{font-weight:700}</style><p>a</p>";
        // HTML comment marks inside the style element are skipped while its rules are read, and
        // the element itself is left as it was.
        QTest::newRow("commented style block is read")
            << "<style><!--\n.z{font-weight:700}\n--></style><table><tr><td class=z>a</td></tr></table>"
            << "<style><!--\n.z{font-weight:700}\n--></style><p><span style=\"font-weight:700\">a</span></p>";
        // A table that holds tables lays out blocks: its cells become blocks, its inner tables rows.
        QTest::newRow("outer table's cell becomes a block")
            << "<table><tr><td><table><tr><td>a</td></tr></table></td></tr></table>"
            << "<div><p>a</p></div>";
        // Text around an inner table stays in the outer cell's div, the inner rows become
        // paragraphs, and the outer th becomes a div too. Here the outer table's tbody is removed,
        // unlike that of a table with no inner table.
        QTest::newRow("outer table's cells and rows after an inner table")
            << "<table><tbody><tr><td>o1<table><tr><td>i1</td><td>i2</td></tr><tr><td>i3</td></tr></table>o2</td>"
               "<td>o3</td></tr><tr><TH>o4</TH></tr></tbody></table>"
            << "<div>o1<p>i1 | i2</p><p>i3</p>o2</div><div>o3</div><div>o4</div>";
        // The outer cell's div gets the td rule followed by its own style. The inner cell gets
        // only the td rule.
        QTest::newRow("outer table's cell keeps its formatting")
            << "<style>td{font-style:italic}</style><table><tr><td style=\"font-weight:700\">"
               "<table><tr><td>a</td></tr></table></td></tr></table>"
            << "<style>td{font-style:italic}</style><div style=\"font-style:italic; font-weight:700\">"
               "<p><span style=\"font-style:italic\">a</span></p></div>";
        // Each level of nesting adds one div around the cells inside it.
        QTest::newRow("tables three deep") << "<table><tr><td><table><tr><td><table><tr><td>a</td><td>b</td></tr>"
                                              "</table></td></tr></table></td><td>c</td></tr></table>"
                                           << "<div><div><p>a | b</p></div></div><div>c</div>";
        // Qt's import put white space left between blocks at the end of the paragraph before.
        QTest::newRow("indented table") << "<p>x</p><table>\n <tbody>\n <tr>\n  <td><b>a</b> <i>b</i></td>\n </tr>\n "
                                           "</tbody>\n</table>"
                                        << "<p>x</p><tbody><p><b>a</b> <i>b</i></p></tbody>";
        // White space around an inner table in an outer cell goes, but " b c " in another outer
        // cell is kept untrimmed.
        QTest::newRow("indented outer table") << "<table>\n <tr>\n  <td>\n  <table><tr><td>a</td></tr></table>\n  "
                                                 "</td>\n  <td> b c </td>\n </tr>\n</table>"
                                              << "<div><p>a</p></div><div> b c </div>";
        // An outer table without its end tag is left standing, while its inner table is still
        // flattened.
        QTest::newRow("outer table without its end tag stays")
            << "<table><tr><td><table><tr><td>a</td></tr></table></td></tr>"
            << "<table><tr><td><p>a</p></td></tr>";
        // An unclosed table does not pair with the end tag of a later table; the later table is
        // flattened on its own.
        QTest::newRow("table after one without its end tag")
            << "<table><tr><td>a</td></tr><p>x</p><table><tr><td>b</td></tr></table>"
            << "<table><tr><td>a</td></tr><p>x</p><p>b</p>";
        QTest::newRow("unclosed table stays") << "<table><tr><td>a</td></tr>"
                                              << "<table><tr><td>a</td></tr>";
    }
    void flatten()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(flatten_html_tables(html), expected);
    }

    // Rows for word_border_divs_to_hr: a div whose style has mso-element:para-border-div, with or
    // without a space after the colon, and a border-bottom that begins with a line style is
    // replaced by its content followed by hr.
    void borderDivs_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Content that is only an empty paragraph holding o:p and &nbsp; is dropped, so only the
        // rule is left.
        QTest::newRow("empty paragraph becomes rule")
            << "<div style='mso-element:para-border-div;border:none;border-bottom:solid windowtext 1.0pt;"
               "padding:0cm 0cm 1.0pt 0cm'><p class=MsoNormal><o:p>&nbsp;</o:p></p></div><p>after</p>"
            << "<hr><p>after</p>";
        QTest::newRow("heading kept before rule")
            << "<div style='mso-element: para-border-div;border-bottom:double 2.25pt'><h1>Title</h1></div>"
            << "<h1>Title</h1><hr>";
        QTest::newRow("no bottom border stays")
            << "<div style='mso-element:para-border-div;border-bottom:none'><p>x</p></div>"
            << "<div style='mso-element:para-border-div;border-bottom:none'><p>x</p></div>";
        // border-bottom must begin with the line style; a value that begins with the width leaves
        // the div unchanged.
        QTest::newRow("width before style stays")
            << "<div style='mso-element:para-border-div;border-bottom:1.0pt solid'><p>x</p></div>"
            << "<div style='mso-element:para-border-div;border-bottom:1.0pt solid'><p>x</p></div>";
        // Only border-bottom itself is read, not mso-border-bottom-alt.
        QTest::newRow("alternative property only stays")
            << "<div style='mso-element:para-border-div;mso-border-bottom-alt:solid .75pt'><p>x</p></div>"
            << "<div style='mso-element:para-border-div;mso-border-bottom-alt:solid .75pt'><p>x</p></div>";
        QTest::newRow("ordinary div stays") << "<div style='border-bottom:solid'>x</div>"
                                            << "<div style='border-bottom:solid'>x</div>";
    }
    void borderDivs()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(word_border_divs_to_hr(html), expected);
    }

    void htmlAttr_data()
    {
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("value");
        // Rows for html_attr: the value may be in double quotes, single quotes or none, with
        // spaces around "=" and the name in any case. A bare value ends before ">". A missing
        // attribute and an empty quoted value both give an empty string, and the first of two
        // matches wins.
        QTest::newRow("double") << " class=\"a b\" id=x"
                                << "a b";
        QTest::newRow("single") << " class='a'"
                                << "a";
        QTest::newRow("bare") << " CLASS=xl65>"
                              << "xl65";
        QTest::newRow("spaces around =") << " class = \"q\""
                                         << "q";
        QTest::newRow("quoted empty") << " class=\"\""
                                      << "";
        QTest::newRow("absent") << " id=x"
                                << "";
        QTest::newRow("first of two") << " class=a class=b"
                                      << "a";
    }
    void htmlAttr()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, value);
        QCOMPARE(html_attr(attrs, QStringLiteral("class")), value);
    }

    void cssDecls()
    {
        // Names are lower-cased and names and values are trimmed. A later font-weight replaces the
        // earlier value but keeps the first position. Only font-weight and font-family come out of
        // this input: color, the entry with no colon and the empty font-size are absent.
        const CssDecls decls = css_decls(QStringLiteral(" Font-Weight : 700 ; color:red; font-weight:bold !important;"
                                                        "font-family:\"A B\";broken;font-size:"));
        QCOMPARE(decls.items(),
                 (QList<QPair<QString, QString>>{{"font-weight", "bold !important"}, {"font-family", "\"A B\""}}));
    }
};

QTEST_APPLESS_MAIN(TestHtmlTables)
#include "tst_html_tables.moc"
