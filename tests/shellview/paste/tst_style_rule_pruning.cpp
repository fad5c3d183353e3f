// Style rules of pasted HTML cut down to what Qt's import can still use.
#include "paste/style_rule_pruning.h"

#include <QTest>

using namespace shellview;

class TestStyleRulePruning : public QObject {
    Q_OBJECT

private slots:
    // In each row, rules() wraps the CSS in a style block. With spacing_inline true, margin and
    // line-height declarations are dropped from rules whose selectors name p, li, h1 or hr; with
    // it false they stay. Office declarations (mso-*) and page go either way.
    void rules_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<bool>("spacing_inline");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph spacing goes, fonts stay")
            << "p.MsoNormal {margin:0cm;margin-bottom:8.0pt;line-height:107%;font-size:11.0pt;}" << true
            << "p.MsoNormal {font-size:11.0pt}";
        QTest::newRow("spacing kept where no tag carries its own")
            << "p.MsoNormal {margin-bottom:8.0pt;font-size:11.0pt;}" << false
            << "p.MsoNormal {margin-bottom:8.0pt;font-size:11.0pt;}";
        // The selector list is split. The div part keeps the whole rule and comes first. The p and
        // li part loses its spacing and keeps the whitespace that stood before its first surviving
        // declaration.
        QTest::newRow("a div beside paragraphs keeps its spacing")
            << "p.MsoNormal, li.MsoNormal, div.MsoNormal\n\t{margin-top:0cm;\n\tline-height:107%;\n\tfont-size:11.0pt;}"
            << true
            << "div.MsoNormal {margin-top:0cm;\n\tline-height:107%;\n\tfont-size:11.0pt;}"
               "p.MsoNormal, li.MsoNormal {\n\tfont-size:11.0pt}";
        QTest::newRow("headings and rules") << "h1, hr {margin-top:12pt;color:red}" << true << "h1, hr {color:red}";
        QTest::newRow("class-only selector keeps its spacing")
            << ".MsoPapDefault {margin-bottom:8.0pt;line-height:107%;}" << true
            << ".MsoPapDefault {margin-bottom:8.0pt;line-height:107%;}";
        QTest::newRow("descendant selector keeps its spacing")
            << "p span {line-height:150%}" << true << "p span {line-height:150%}";
        QTest::newRow("office declarations go")
            << "span.x {mso-style-name:\"x\";color:blue;mso-ansi-language:EN}" << false << "span.x {color:blue}";
        // Both rules end up empty (page always goes, margin goes with spacing_inline), so nothing
        // is left inside the style block.
        QTest::newRow("rule left empty goes") << "div.WordSection1 {page:WordSection1;}\np.a {margin:0}" << true << "";
        QTest::newRow("at-rules stay") << "@font-face {font-family:X;mso-font-charset:0;}" << true
                                       << "@font-face {font-family:X;mso-font-charset:0;}";
        QTest::newRow("comment before the selectors")
            << "/* Style Definitions */\np.MsoNormal {margin:0;font-family:A}" << true << "p.MsoNormal {font-family:A}";
        // Declarations are split only at semicolons outside quotes, so the quoted margin:0 stays
        // inside the font family.
        QTest::newRow("semicolon inside quotes")
            << "p.a {font-family:\"odd;margin:0\";margin:0}" << true << "p.a {font-family:\"odd;margin:0\"}";
        // A selector list with an empty item is not pruned at all.
        QTest::newRow("empty selector left alone") << "p, {margin:0}" << true << "p, {margin:0}";
        QTest::newRow("upper-case tag and property") << "P.X {MARGIN-TOP:3pt;Color:red}" << true << "P.X {Color:red}";
        // Without a closing brace, the text is kept exactly as given.
        QTest::newRow("unclosed rule") << "p.a {margin:0" << true << "p.a {margin:0";
    }
    void rules()
    {
        QFETCH(QString, css);
        QFETCH(bool, spacing_inline);
        QFETCH(QString, expected);
        // The same wrapper surrounds input and expected output, so only the style block's contents
        // are compared.
        const QString around = QStringLiteral("<html><head><style>%1</style></head><body><p>x</p></body></html>");
        QCOMPARE(without_unused_style_declarations(around.arg(css), spacing_inline), around.arg(expected));
    }

    void htmlWithoutStyleBlockUnchanged()
    {
        // A tag named styles is not a style block, and inline style attributes are never touched,
        // even with mso- declarations in them.
        const QString html = QStringLiteral("<p style='margin:0;mso-x:1'>a</p><styles>p {mso-x:1}</styles>");
        QCOMPARE(without_unused_style_declarations(html, true), html);
    }
};

QTEST_APPLESS_MAIN(TestStyleRulePruning)
#include "tst_style_rule_pruning.moc"
