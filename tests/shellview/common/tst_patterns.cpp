// The editor module's property ids and named patterns.
#include "common/constants.h"
#include "common/patterns.h"

#include <QTest>

using namespace shellview;
using namespace shellview::detail;

class TestPatterns : public QObject {
    Q_OBJECT

private slots:
    // Two of the editor's own properties on one id would overwrite each other in every format.
    void property_ids_are_distinct_user_properties()
    {
        // Every id the editor puts on text formats belongs in this list; an id left out escapes
        // both the range check and the clash check.
        const QList<int> ids{EXPLICIT_FONT_PROP, EXPLICIT_SIZE_PROP, EMOJI_CHAR_PROP, EMOJI_SIZE_PROP,
                             PARA_SPACING_PROP};
        for (int id : ids) {
            // Strictly greater, so an id equal to QTextFormat::UserProperty fails just as Qt's own
            // property ids below it do.
            QVERIFY(id > QTextFormat::UserProperty);
            // A count of exactly one means no other listed id shares this value; each of the n ids
            // scans the whole list.
            QCOMPARE(ids.count(id), 1);
        }
    }

    void url_re_data()
    {
        QTest::addColumn<QString>("text");
        // Compared with captured(0), the whole match, so no row can expect a match of empty text.
        QTest::addColumn<QString>("match"); // empty: no match
        QTest::newRow("capital www") << "see WWW.EXAMPLE.COM now"
                                     << "WWW.EXAMPLE.COM";
        // With a scheme the match keeps the closing parenthesis and the comma and stops only at
        // the space; a www address keeps the comma only when a path follows.
        QTest::newRow("scheme takes punctuation") << "(https://a.b/c), next"
                                                  << "https://a.b/c),";
        QTest::newRow("www path takes punctuation") << "www.a.com/x, y"
                                                    << "www.a.com/x,";
        QTest::newRow("www without path stops at comma") << "www.a.com, y"
                                                         << "www.a.com";
        // Rows expecting no match: a www name with no further dot, and a scheme with nothing after
        // it.
        QTest::newRow("single label") << "www.example only"
                                      << "";
        QTest::newRow("bare scheme") << "http:// nothing"
                                     << "";
        QTest::newRow("letters before www") << "abcwww.a.com"
                                            << "www.a.com";
    }
    void url_re()
    {
        QFETCH(QString, text);
        QFETCH(QString, match);
        // match() searches the whole text, so a URL anywhere in the line is found.
        const auto m = URL_RE.match(text);
        QCOMPARE(m.hasMatch() ? m.captured(0) : QString(), match);
    }

    void css_length_re_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("capital unit") << "12.5 PT" << true << "12.5"
                                      << "PT";
        QTest::newRow("no unit") << "7" << true << "7"
                                 << "";
        // The option pins only the start to offset 0, so for 1e3pt, whose leading 1 could pass as
        // a number with no unit, this row holds only if the pattern refuses what follows.
        QTest::newRow("exponent") << "1e3pt" << false << ""
                                  << "";
        QTest::newRow("em") << "2em" << false << ""
                            << "";
    }
    void css_length_re()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        const auto m = CSS_LENGTH_RE.match(text, 0, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption);
        QCOMPARE(m.hasMatch(), matches);
        if (matches) {
            // QTEST compares with the row's column by name: group 1 is the number, group 2 the
            // unit in the case written, so PT stays capital.
            QTEST(m.captured(1), "number");
            QTEST(m.captured(2), "unit");
        }
    }

    void inline_font_size_re_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("size");
        // The property name and unit match in capitals with spaces around the colon, and the
        // captured size keeps its unit as written.
        QTest::newRow("capitals and spaces") << "FONT-SIZE : 11PT"
                                             << "11PT";
        // A prefixed property name and a pixel size both give no match; an empty size means none.
        QTest::newRow("mso prefixed") << "mso-font-size:11pt"
                                      << "";
        QTest::newRow("pixels") << "font-size:11px"
                                << "";
    }
    void inline_font_size_re()
    {
        QFETCH(QString, css);
        const auto m = INLINE_FONT_SIZE_RE.match(css);
        QTEST(m.hasMatch() ? m.captured(1) : QString(), "size");
    }

    void orphan_lines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("bullet");
        QTest::addColumn<QString>("number"); // empty: no numbered match
        // A bullet line matches only when the bullet is followed by a tab and nothing more.
        QTest::newRow("bullet and tab") << QStringLiteral("\u2022\t") << true << "";
        QTest::newRow("bullet and text") << QStringLiteral("\u2022 x") << false << "";
        // A number with a closing paren and a space captures just the digits; a number, dot and
        // text gives no match.
        QTest::newRow("number paren") << "12) " << false << "12";
        QTest::newRow("number dot text") << "3. x" << false << "";
    }
    void orphan_lines()
    {
        QFETCH(QString, line);
        // Both patterns run on every row, and no row expects both to match.
        QTEST(ORPHAN_BULLET_LINE_RE.match(line).hasMatch(), "bullet");
        const auto m = ORPHAN_NUM_LINE_RE.match(line);
        QTEST(m.hasMatch() ? m.captured(1) : QString(), "number");
    }

    void word_html_re_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("word");
        // The ProgId meta or the office word namespace marks the html; a Generator meta naming the
        // program does not.
        QTest::newRow("prog id") << R"(<meta name=ProgId content=Word.Document>)" << true;
        QTest::newRow("namespace") << R"(<html xmlns:w="urn:schemas-microsoft-com:office:word">)" << true;
        QTest::newRow("generator only") << R"(<meta name=Generator content="Microsoft Word 15">)" << false;
    }
    void word_html_re()
    {
        QFETCH(QString, html);
        QTEST(WORD_HTML_RE.match(html).hasMatch(), "word");
    }
};

// QCoreApplication is enough here: regular expressions and format ids need no widgets.
QTEST_GUILESS_MAIN(TestPatterns)
#include "tst_patterns.moc"
