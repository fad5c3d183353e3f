// Word paragraph spacing written before Qt's HTML import and read back from the blocks.
#include "paste/word_spacing.h"

#include <QJsonDocument>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace shellview;

namespace {

// Shared by several rows. margin:0cm sets top and bottom to zero before margin-bottom raises the
// bottom to 8pt.
const QString MSO_NORMAL_STYLE =
    QStringLiteral("<style>\np.MsoNormal {margin:0cm; margin-bottom:8.0pt; line-height:107%}\n</style>");

// QJsonObject keeps its keys sorted, so the expected strings list them alphabetically; "none"
// means no spec was measured.
QString specText(const std::optional<QJsonObject> &spec)
{
    return spec ? QString::fromUtf8(QJsonDocument(*spec).toJson(QJsonDocument::Compact)) : QStringLiteral("none");
}

// The spec read back from the first block of the imported, rewritten HTML.
QString roundTrip(const QString &html)
{
    // Qt's HTML import sees only the rewritten HTML, so this checks that the encoding survives the
    // import.
    QTextDocument doc;
    doc.setHtml(word_spacing_for_qt(html));
    return specText(measured_para_spec(doc.begin().blockFormat()));
}

} // namespace

class TestWordSpacing : public QObject {
    Q_OBJECT

private slots:
    void rewrite_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The class rule becomes inline declarations: a top of 0, a bottom of 8pt encoded as 800px
        // (points times 100), and line-height 107% written as 108%.
        QTest::newRow("class rule") << MSO_NORMAL_STYLE + "<p class=MsoNormal>a</p>"
                                    << MSO_NORMAL_STYLE
                + "<p class=MsoNormal style=\"margin-top:0px;margin-bottom:800px;line-height:108%;\">a</p>";
        // The original inline margin-bottom:0cm overrides the class's 8pt. The encoding is
        // appended after the original declarations, so it is the value the import reads last.
        QTest::newRow("inline beats class") << MSO_NORMAL_STYLE + "<p class=MsoNormal style=\"margin-bottom:0cm\">a</p>"
                                            << MSO_NORMAL_STYLE
                + "<p class=MsoNormal "
                  "style=\"margin-bottom:0cm;margin-top:0px;margin-bottom:0px;line-height:108%;\">a</p>";
        // The auto top alt gives margin-top 1000000px, and the bottom alt 3pt (300px) takes the
        // place of the plain 9pt.
        QTest::newRow("auto alt beats plain")
            << "<p style='mso-margin-top-alt:auto;margin-top:14.0pt;mso-margin-bottom-alt:3pt;margin-bottom:9pt'>a</p>"
            << "<p style='margin-top:14.0pt;margin-bottom:9pt;margin-top:1000000px;margin-bottom:300px;"
               "line-height:100%;'>a</p>";
        // The exact rule is flagged by text-indent:1px beside line-height 1200px. The attribute
        // name is lower-cased, but the tag case and the single quotes are kept.
        QTest::newRow("single quotes and tag case kept")
            << "<P STYLE='line-height:12.0pt;mso-line-height-rule:exactly'>a</P>"
            << "<P style='line-height:12.0pt;margin-top:0px;margin-bottom:0px;line-height:1200px;text-indent:1px;'>"
               "a</P>";
        // A div around an hr hands its margin-bottom to the hr: it is copied as written and then
        // encoded as 600px.
        QTest::newRow("rule div moves spacing to hr")
            << "<div style=\"margin-bottom:6pt\">\n<hr>\n</div>"
            << "<div style=\"margin-bottom:6pt\">\n<hr style=\"margin-bottom:6pt;margin-top:0px;margin-bottom:600px;"
               "line-height:100%;\">\n</div>";
        // Headings and list items get a zero encoding even without style blocks; a span gets none.
        QTest::newRow("no style blocks")
            << "<h2>t</h2><li>x</li><span>y</span>"
            << "<h2 style=\"margin-top:0px;margin-bottom:0px;line-height:100%;\">t</h2>"
               "<li style=\"margin-top:0px;margin-bottom:0px;line-height:100%;\">x</li><span>y</span>";
    }
    void rewrite()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(word_spacing_for_qt(html), expected);
    }

    // The encoded declarations appended to a bare paragraph for one inline style.
    void encoding_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("encoded");
        // The exact rule ends in text-indent:1px, and at least ends in 0px; both encode 12pt as
        // 1200px.
        QTest::newRow("exact line") << "line-height:12.0pt;mso-line-height-rule:exactly"
                                    << "margin-top:0px;margin-bottom:0px;line-height:1200px;text-indent:1px;";
        QTest::newRow("at least line") << "line-height:12pt"
                                       << "margin-top:0px;margin-bottom:0px;line-height:1200px;text-indent:0px;";
        // A unitless factor becomes a percent (1.15 to 115%), and 1.07 is not raised. Only 107%
        // and 107.0% become 108%; 107.5% stays as written.
        QTest::newRow("1.15") << "line-height:1.15"
                              << "margin-top:0px;margin-bottom:0px;line-height:115%;";
        QTest::newRow("1.07 no word rule") << "line-height:1.07"
                                           << "margin-top:0px;margin-bottom:0px;line-height:107%;";
        QTest::newRow("107%") << "line-height:107%"
                              << "margin-top:0px;margin-bottom:0px;line-height:108%;";
        QTest::newRow("107.0%") << "line-height:107.0%"
                                << "margin-top:0px;margin-bottom:0px;line-height:108%;";
        QTest::newRow("107.5%") << "line-height:107.5%"
                                << "margin-top:0px;margin-bottom:0px;line-height:107.5%;";
        // These values, and the others up to em, fall back to 100%.
        QTest::newRow("normal") << "line-height:normal"
                                << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("non-numeric percent") << "line-height:abc%"
                                             << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("superscript digits in a percent") << "line-height:\u00B9\u00B2\u2070%"
                                                         << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("lone point") << "line-height:."
                                    << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("zero length") << "line-height:0pt"
                                     << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("em") << "line-height:2em"
                            << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        // A bare number counts as pixels: 8px is 6pt, encoded as 600px.
        QTest::newRow("bare margin") << "margin-top:8"
                                     << "margin-top:600px;margin-bottom:0px;line-height:100%;";
        // A negative margin is encoded as 0.
        QTest::newRow("negative margin") << "margin-top:-5pt"
                                         << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        // 0.125pt times 100 is 12.5, rounded half to even to 12.
        QTest::newRow("half to even") << "margin-top:0.125pt"
                                      << "margin-top:12px;margin-bottom:0px;line-height:100%;";
        // 0.5cm is about 14.173pt, encoded as 1417px.
        QTest::newRow("cm") << "margin-bottom:0.5cm"
                            << "margin-top:0px;margin-bottom:1417px;line-height:100%;";
        // With two values the first is top and bottom. With three the first is top and the third
        // is bottom: 6pt and 12pt.
        QTest::newRow("shorthand two") << "margin:6pt 12pt"
                                       << "margin-top:600px;margin-bottom:600px;line-height:100%;";
        QTest::newRow("shorthand three") << "margin:6pt 0 12pt"
                                         << "margin-top:600px;margin-bottom:1200px;line-height:100%;";
        // A side declared after the shorthand overrides it: bottom 8pt gives 800px.
        QTest::newRow("shorthand then side") << "margin:0cm;margin-bottom:8.0pt"
                                             << "margin-top:0px;margin-bottom:800px;line-height:100%;";
        // Lengths beyond every kept spacing are bounded, never overflow an integer.
        QTest::newRow("huge length") << "margin-top:99999999999999999999pt;line-height:1e300pt"
                                     << "margin-top:10000000px;margin-bottom:0px;line-height:100%;";
        // 400 nines are not read as a length, so the bottom stays 0.
        QTest::newRow("endless digits") << "margin-bottom:" + QString(400, u'9') + "pt"
                                        << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("infinite percent") << "line-height:inf%"
                                          << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("nan percent") << "line-height:nan%"
                                     << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        QTest::newRow("huge bare number")
            << "line-height:" + QString(400, u'9') << "margin-top:0px;margin-bottom:0px;line-height:100%;";
        // A percent is only carried over as a number here, printed as 1e+300%.
        QTest::newRow("huge percent stays a number") << "line-height:1e300%"
                                                     << "margin-top:0px;margin-bottom:0px;line-height:1e+300%;";
    }
    void encoding()
    {
        QFETCH(QString, style);
        QFETCH(QString, encoded);
        // The check is on the end of the tag: the encoding follows the original style after a
        // semicolon and closes the attribute.
        const QString rewritten = word_spacing_for_qt(QStringLiteral("<p style=\"") + style + QStringLiteral("\">"));
        QVERIFY2(rewritten.endsWith(u';' + encoded + QStringLiteral("\">")), qPrintable(rewritten));
    }

    void selectors_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("top");
        // Tag and class match regardless of case: 3pt gives 300.
        QTest::newRow("case folded") << "P.MsoNormal{margin-top:3pt}"
                                     << "class=msonormal"
                                     << "300";
        // Rules for another tag, compound classes and pseudo-classes are not applied, so the top
        // stays 0.
        QTest::newRow("unsupported forms")
            << "span.x{margin-top:1pt} p.a.b{margin-top:2pt} p:first-child{margin-top:3pt}"
            << "class=\"x a b\""
            << "0";
        // A rule for a selector list applies to each of its members.
        QTest::newRow("list adds to both") << "p.a, li.a {margin-top:4pt}"
                                           << "class=a"
                                           << "400";
        // Expects the .b rule's 2pt to win over p.a's 1pt when the paragraph carries both classes.
        QTest::newRow("second class beats tag.class") << "p.a{margin-top:1pt} .b{margin-top:2pt}"
                                                      << "class=\"a b\""
                                                      << "200";
        // Rules inside a CSS comment are ignored; only p's 5pt applies.
        QTest::newRow("css comment") << "/* p{margin-top:9pt} */ p{margin-top:5pt}"
                                     << ""
                                     << "500";
    }
    void selectors()
    {
        QFETCH(QString, css);
        QFETCH(QString, attrs);
        QFETCH(QString, top);
        const QString out =
            word_spacing_for_qt(QStringLiteral("<style>") + css + QStringLiteral("</style><p ") + attrs + u'>');
        QVERIFY2(out.contains(QStringLiteral("margin-top:") + top + QStringLiteral("px;")), qPrintable(out));
    }

    // What Qt's import makes of the encoding, read back as a ParaSpec.
    void readBack_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("spec");
        QTest::newRow("MsoNormal") << MSO_NORMAL_STYLE + "<p class=MsoNormal>a</p>"
                                   << R"({"after":8,"before":0,"line":108})";
        QTest::newRow("auto before") << "<p style='mso-margin-top-alt:auto;margin-top:14pt'>a</p>"
                                     << R"({"after":0,"auto_before":true,"before":14})";
        QTest::newRow("exact 12pt") << "<p style='line-height:12.0pt;mso-line-height-rule:exactly'>a</p>"
                                    << R"({"after":0,"before":0,"exact":true,"line_pt":12})";
        QTest::newRow("at least 12pt") << "<p style='line-height:12.0pt'>a</p>"
                                       << R"({"after":0,"before":0,"exact":false,"line_pt":12})";
        QTest::newRow("normal") << "<p style='line-height:normal'>a</p>"
                                << "none";
        QTest::newRow("cm margins") << "<p style='margin:0.5cm 0 0.25cm'>a</p>"
                                    << R"({"after":7.09,"before":14.17})";
        QTest::newRow("huge margin reads as auto") << "<p style='margin-top:99999999pt'>a</p>"
                                                   << R"({"after":0,"auto_before":true,"before":14})";
    }
    void readBack()
    {
        QFETCH(QString, html);
        QFETCH(QString, spec);
        QCOMPARE(roundTrip(html), spec);
    }

    void measuredFormats_data()
    {
        QTest::addColumn<int>("lineType");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("indent");
        QTest::addColumn<QString>("spec");
        // With SingleHeight nothing is measured, even with an 800px top margin.
        QTest::newRow("single height with margins") << int(QTextBlockFormat::SingleHeight) << 800.0 << 0.0 << "none";
        // A top margin of 500000 marks auto; 499999 does not, and with nothing else set there is
        // no spec.
        QTest::newRow("auto threshold") << int(QTextBlockFormat::ProportionalHeight) << 500000.0 << 0.0
                                        << R"({"after":0,"auto_before":true,"before":14})";
        QTest::newRow("below threshold") << int(QTextBlockFormat::ProportionalHeight) << 499999.0 << 0.0 << "none";
        // FixedHeight 1000 gives line_pt 10. An indent of 0.5 is not the 1px flag, so exact is
        // false.
        QTest::newRow("indent 0.5 not exact") << int(QTextBlockFormat::FixedHeight) << 0.0 << 0.5
                                              << R"({"after":0,"before":0,"exact":false,"line_pt":10})";
    }
    void measuredFormats()
    {
        QFETCH(int, lineType);
        QFETCH(double, top);
        QFETCH(double, indent);
        QFETCH(QString, spec);
        QTextBlockFormat fmt;
        // The proportional rows use 100% and the others 1000, which the rows read as 10pt.
        fmt.setLineHeight(lineType == QTextBlockFormat::ProportionalHeight ? 100 : 1000, lineType);
        fmt.setTopMargin(top);
        fmt.setTextIndent(indent);
        QCOMPARE(specText(measured_para_spec(fmt)), spec);
    }

    void lengths_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("pt"); // -1: none
        // Units are case-insensitive and spaces are trimmed; px counts 0.75pt, in 72pt and pc
        // 12pt.
        QTest::newRow("pt upper case spaced") << " 12 PT " << 12.0;
        QTest::newRow("px") << "16px" << 12.0;
        QTest::newRow("in") << "0.5in" << 36.0;
        QTest::newRow("pc") << "1pc" << 12.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("auto") << "auto" << -1.0;
        // A plus sign, an exponent, a percent or a second point yields no length.
        QTest::newRow("plus sign") << "+3pt" << -1.0;
        QTest::newRow("exponent") << "1e2pt" << -1.0;
        QTest::newRow("percent") << "50%" << -1.0;
        QTest::newRow("two points") << "1.2.3pt" << -1.0;
        // Arabic-Indic digits are read as 12.
        QTest::newRow("arabic-indic digits") << "\u0661\u0662pt" << 12.0;
    }
    void lengths()
    {
        QFETCH(QString, value);
        QFETCH(double, pt);
        const std::optional<double> got = css_length_pt(value);
        // -1 in the pt column stands for no length.
        QCOMPARE(got.value_or(-1.0), pt);
    }
};

QTEST_MAIN(TestWordSpacing)
#include "tst_word_spacing.moc"
