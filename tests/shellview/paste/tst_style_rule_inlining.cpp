// Style rules written into the elements they match: Qt's import of the rewritten HTML gives the
// document the rules gave, and HTML the rewrite cannot follow as Qt does is left alone.
#include "paste/style_rule_inlining.h"

#include <QTest>
#include <QTextDocument>

using namespace shellview;

namespace {

// Round-trips through QTextDocument so that comparisons are of the document Qt builds, not of the
// HTML text.
QString imported(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toHtml();
}

} // namespace

class TestStyleRuleInlining : public QObject {
    Q_OBJECT

private slots:
    void sameImport_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("rules_leave_block"); // false: some or all stay in the block
        QTest::newRow("paragraph class")
            << "<style>p.MsoNormal {font-size:14pt;font-family:\"Calibri\",sans-serif}</style>"
               "<p class=MsoNormal>a <span>b</span></p><p>c</p>"
            << true;
        // A class rule beats a tag rule, and between the two p rules the later one wins, so the
        // second paragraph ends with 8pt and blue.
        QTest::newRow("class before tag, then by position")
            << "<style>.x {color:red} p {color:blue;font-size:20pt} p {font-size:8pt}</style><p class=x>a</p><p>b</p>"
            << true;
        QTest::newRow("two classes") << "<style>p.a.b {font-weight:bold} .b {font-style:italic}</style>"
                                        "<p class='b a'>a</p><p class=a>b</p>"
                                     << true;
        // The rewrite must match class names with the same case rule as Qt's import; only the
        // import comparison decides which paragraphs turn red.
        QTest::newRow("class names match with case")
            << "<style>p.MsoNormal {color:red}</style><p class=msonormal>a</p><p class=MsoNormal>b</p>" << true;
        // The element's own style and align attribute beat the rule's color and text-align.
        QTest::newRow("own style and attributes win")
            << "<style>p.x {color:red;text-align:right}</style><p class=x align=center style='color:blue'>a</p>"
            << true;
        QTest::newRow("block margins and list items")
            << "<style>li.x {margin-left:30px;color:red} p.y {margin-top:40px;text-indent:10px}</style>"
               "<ul><li class=x>a</li><li>b</li></ul><p class=y>c</p>"
            << true;
        QTest::newRow("prefixed tag") << "<style>.x {font-weight:bold}</style><p><o:p class=x>a</o:p>b</p>" << true;
        QTest::newRow("element before the block")
            << "<p class=x>a</p><style>p.x {color:red}</style><p class=x>b</p>" << true;
        // From here, rows are rules the rewrite leaves in the block, yet Qt's import of the result
        // must still equal that of the input.
        QTest::newRow("link rule stays, other rules leave")
            << "<style>a:link, span.h {color:green} p.x {font-size:14pt}</style>"
               "<p class=x>a <a href=u>b</a> <span class=h>c</span></p>"
            << false;
        QTest::newRow("body rule stays") << "<style>body {font-size:20pt} p.x {color:red}</style><p class=x>a</p>"
                                         << false;
        QTest::newRow("two blocks") << "<style>p {color:red}</style><style>.x {color:blue}</style><p class=x>a</p>"
                                    << false;
        QTest::newRow("media rule") << "<style>@media screen {p {color:red}} p.x {color:blue}</style><p class=x>a</p>"
                                    << false;
        QTest::newRow("selector without a tag")
            << "<style>.x:hover {color:red} p.x {color:blue}</style><p class=x>a</p>" << false;
        QTest::newRow("important") << "<style>p.x {color:red !important}</style><p class=x style='color:blue'>a</p>"
                                   << false;
        // An unclosed quote hides where the tag ends, so the class after it must not be taken as a
        // class attribute.
        QTest::newRow("quote left open in a tag")
            << "<style>p.x {color:red}</style><p title=\"a>b class=x>c</p>" << false;
        QTest::newRow("class split by a tab") << "<style>p.b {color:red}</style><p class=\"a\tb\">a</p>" << false;
    }
    void sameImport()
    {
        QFETCH(QString, html);
        QFETCH(bool, rules_leave_block);
        const QString inlined = with_style_rules_inlined(html);
        // The rewrite may change the text, but never the document Qt imports from it.
        QCOMPARE(imported(inlined), imported(html));
        // Rows that move every rule must leave no '{' anywhere in the output.
        if (rules_leave_block)
            QVERIFY2(!inlined.contains(u'{'), qPrintable(inlined));
    }

    // What the rewrite cannot follow comes back as it was.
    void leftAlone_data()
    {
        QTest::addColumn<QString>("html");
        // Each input here must come back unchanged, character for character.
        QTest::newRow("no block") << "<p class=x>a</p>";
        QTest::newRow("two blocks") << "<style>p {color:red}</style><style>.x {color:blue}</style><p class=x>a</p>";
        QTest::newRow("import") << "<style>@import url(x.css); p.x {color:red}</style><p class=x>a</p>";
        QTest::newRow("universal") << "<style>* {color:red} p.x {color:blue}</style><p class=x>a</p>";
        QTest::newRow("both quotes") << "<style>p.x {font-family:\"A's\"}</style><p class=x>a</p>";
        // An entity in the class value would need decoding to match, so the rewrite leaves the
        // HTML as it was.
        QTest::newRow("entity in class") << "<style>p.x {color:red}</style><p class=\"x&amp;\">a</p>";
    }
    void leftAlone()
    {
        QFETCH(QString, html);
        QCOMPARE(with_style_rules_inlined(html), html);
    }
};

QTEST_MAIN(TestStyleRuleInlining)
#include "tst_style_rule_inlining.moc"
