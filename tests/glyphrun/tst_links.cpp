/*
 * Table-driven checks of three glyphrun text functions: inline_link_urls, which writes link
 * addresses into text, plus plain_line_breaks and strip_invisible. Each *_data slot declares
 * columns and adds named rows. QtTest then runs the matching slot once per row, which fetches the
 * columns by name and compares one call against the expected string. Link lists are written as
 * JSON text of [start, end, href] items and parsed by json. bold encodes styled input with
 * encode_run, so expected strings are built with the same encoding instead of spelling out its
 * characters.
 */
#include <glyphrun/codec.h>
#include <glyphrun/links.h>

#include <QJsonDocument>
#include <QtTest>

using namespace glyphrun;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the top-level JSON array; text that fails to parse, or is not an array, gives an empty
// array.
QJsonArray json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

QString bold(const QString &text) { return encode_run(text, true); }

} // namespace

class TestLinks : public QObject {
    Q_OBJECT
private slots:
    void inlineUrls_data();
    void inlineUrls();
    void plainLineBreaks_data();
    void plainLineBreaks();
    void stripInvisible_data();
    void stripInvisible();
};

void TestLinks::inlineUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("links");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QString>("expected");

    // In this text "x.test" spans positions 4 to 10, the range most of the following rows link.
    const QString site = u"see x.test now"_s;
    QTest::newRow("no links") << site << "[]" << false << site;
    // Every item here is dropped: 99 runs past the 14-character text, [3,3] is empty and 7 is no
    // address, so the text comes back unchanged.
    QTest::newRow("links out of range") << site << R"([[4,99,"h"],[3,3,"h"],[0,2,7]])" << true << site;
    QTest::newRow("text is the address") << "see http://x.test now" << R"([[4,17,"http://x.test"]])" << true
                                         << "see http://x.test now";
    // The address differs from the link text only by trailing slashes, and still no address is
    // written.
    QTest::newRow("text is the address without /") << "see http://x.test now" << R"([[4,17,"http://x.test//"]])"
                                                   << false << "see http://x.test now";
    // Without bare, link text that is not the address itself gets the address appended in
    // parentheses right after the link's end.
    QTest::newRow("bare text, address written") << site << R"([[4,10,"https://X.test/"]])" << false
                                                << "see x.test (https://X.test/) now";
    // With bare set, the same link is left as written: its text counts as the address although the
    // scheme, the letter case and the final slash differ.
    QTest::newRow("bare text, bare urls") << site << R"([[4,10,"https://X.test/"]])" << true << site;
    QTest::newRow("mailto, bare urls") << "mail a@x.test" << R"([[5,13,"MAILTO:a@x.test"]])" << true
                                       << "mail a@x.test";
    // Under bare, the link text is written without the style, while the text around it keeps it.
    QTest::newRow("bare urls lose the style") << bold(site) << R"([[4,10,"http://x.test"]])" << true
                                              << bold("see ") + "x.test" + bold(" now");
    QTest::newRow("other text gets the address") << "click here" << R"([[6,10,"http://h.test"]])" << true
                                                 << "click here (http://h.test)";
    // Pieces with one href that touch are joined whatever their order, so the address is written
    // once, after position 10.
    QTest::newRow("pieces of one link") << "click here" << R"([[3,6,"h"],[0,3,"h"],[6,10,"h"]])" << false
                                        << "click here (h)";
    QTest::newRow("overlapping pieces of one link") << "click here" << R"([[0,6,"h"],[4,10,"h"]])" << false
                                                    << "click here (h)";
    // Pieces separated by " b " stay two links, each followed by the address.
    QTest::newRow("one href twice, apart") << "a b c" << R"([[0,1,"h"],[4,5,"h"]])" << false << "a (h) b c (h)";
    // Spaces at the ends of the range are ignored when the text is compared with the address, so
    // nothing is added here even without bare.
    QTest::newRow("white space around the text") << "go  x.test  on" << R"([[2,12,"x.test"]])" << false
                                                 << "go  x.test  on";
    QTest::newRow("white space around bare text") << "go x.test  on" << R"([[2,11,"http://x.test"]])" << true
                                                  << "go x.test  on";
    QTest::newRow("underlined bold link") << encode_run(u"go"_s, true, false, true) + " on"
                                          << R"([[0,2,"http://h"]])" << false
                                          << encode_run(u"go"_s, true, false, true) + " (http://h) on";
    // The address lands after the whole styled word, before the "!".
    QTest::newRow("accented link text") << encode_run(u"caf\u00e9"_s, true) + "!" << R"([[0,4,"h"]])" << false
                                        << encode_run(u"caf\u00e9"_s, true) + " (h)!";
    // Both links end at 6; the inner one's address is written first.
    QTest::newRow("nested links ending together") << "abcdef" << R"([[0,6,"h1"],[2,6,"h2"]])" << false
                                                  << "abcdef (h2) (h1)";
    // The editor stores the emoji pictures of a link outside it: the pieces around them are one link.
    QTest::newRow("pieces around an emoji") << "Visit \U0001F600 our site" << R"([[0,6,"h"],[7,16,"h"]])" << false
                                            << "Visit \U0001F600 our site (h)";
    QTest::newRow("pieces around two emoji") << "a\U0001F600\u2764\uFE0Fb" << R"([[0,1,"h"],[4,5,"h"]])" << false
                                             << "a\U0001F600\u2764\uFE0Fb (h)";
    QTest::newRow("pieces around a joined emoji and a skin tone")
        << "a\U0001F469\u200D\U0001F4BB\U0001F44D\U0001F3FDb" << R"([[0,1,"h"],[6,7,"h"]])" << false
        << "a\U0001F469\u200D\U0001F4BB\U0001F44D\U0001F3FDb (h)";
    QTest::newRow("pieces around a keycap and a flag")
        << "a1\uFE0F\u20E3\U0001F1E9\U0001F1F0b" << R"([[0,1,"h"],[6,7,"h"]])" << false
        << "a1\uFE0F\u20E3\U0001F1E9\U0001F1F0b (h)";
    QTest::newRow("bold pieces around an emoji")
        << bold(u"go "_s) + u"\U0001F600"_s + bold(u" now"_s) << R"([[0,3,"h"],[4,8,"h"]])" << false
        << bold(u"go "_s) + u"\U0001F600"_s + bold(u" now"_s) + " (h)";
    QTest::newRow("pieces around an emoji, bare urls")
        << "Visit \U0001F600 x.test" << R"([[0,6,"http://x.test"],[7,14,"http://x.test"]])" << true
        << "Visit \U0001F600 x.test (http://x.test)";
    // A letter next to the emoji ('b' at position 2) splits the pieces, as does the digit in the
    // next row.
    QTest::newRow("emoji and a letter between pieces") << "a\U0001F600b c" << R"([[0,1,"h"],[4,5,"h"]])" << false
                                                       << "a (h)\U0001F600b c (h)";
    QTest::newRow("a digit between pieces") << "a1b" << R"([[0,1,"h"],[2,3,"h"]])" << false << "a (h)1b (h)";
    // Pieces of different hrefs are not joined, even with only an emoji between them.
    QTest::newRow("emoji between links of two hrefs") << "a\U0001F600b" << R"([[0,1,"h1"],[2,3,"h2"]])" << false
                                                      << "a (h1)\U0001F600b (h2)";
    QTest::newRow("after an emoji") << "\U0001F600 go" << R"([[2,4,"h"]])" << false << "\U0001F600 go (h)";
    // A bare link written first (it ends last) leaves the text the links inside it still need.
    QTest::newRow("link ending with a bare link inside it")
        << "x.com" << R"([[0,5,"https://x.com"],[2,5,"https://y.org"]])" << true << "x.com (https://y.org)";
    // "x.com" at 3–8 is a bare link and gets nothing; the other link ends at 5, inside it, so its
    // address lands between "x." and "com".
    QTest::newRow("link reaching into a bare link") << "go x.com now"
                                                    << R"([[3,8,"https://x.com"],[0,5,"https://go.test"]])" << true
                                                    << "go x. (https://go.test)com now";
    // The same with styled text: the bare link's "x.test" loses the style and is split by the
    // address of the link ending at 5.
    QTest::newRow("link reaching into a bare bold link")
        << bold(u"ab x.test"_s) << R"([[3,9,"http://x.test"],[0,5,"http://y.test"]])" << true
        << bold(u"ab "_s) + "x. (http://y.test)test";
    // Two bare links starting together both match their text, so only the style changes.
    QTest::newRow("bare link inside a bare link")
        << bold(u"see x.test/a"_s) << R"([[4,12,"x.test/a"],[4,10,"x.test"]])" << true << bold(u"see "_s) + "x.test/a";
    QTest::newRow("bare link written after a link ending with it")
        << bold(u"ab x.test"_s) << R"([[3,9,"http://x.test"],[0,9,"http://y.test"]])" << true
        << bold(u"ab "_s) + "x.test (http://y.test)";
}

void TestLinks::inlineUrls()
{
    QFETCH(QString, text);
    QFETCH(QString, links);
    QFETCH(bool, bare);
    QFETCH(QString, expected);
    // The row's JSON text is parsed to an array before the call.
    QCOMPARE(inline_link_urls(text, json(links), bare), expected);
}

void TestLinks::plainLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // U+0332 combining marks directly after a break are dropped, while one after a letter (a later
    // row) stays.
    QTest::newRow("marks after a break") << "a\n\u0332\u0332b" << "a\nb";
    // U+2028 line separators become '\n'.
    QTest::newRow("soft break with a mark") << "a\u2028\u0332b" << "a\nb";
    QTest::newRow("soft break") << "a\u2028b\u2028" << "a\nb\n";
    QTest::newRow("underlined letter stays") << "a\u0332" << "a\u0332";
    QTest::newRow("no breaks") << "abc" << "abc";
}

void TestLinks::plainLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(plain_line_breaks(text), expected);
}

void TestLinks::stripInvisible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Zero-width space, byte order mark and the line and paragraph separators are removed; '\n'
    // and the no-break space U+00A0 stay.
    QTest::newRow("only invisible") << "\u200b\u2028\ufeff\u2029" << "";
    QTest::newRow("visible kept") << "a\n\u00a0\u200bb" << "a\n\u00a0b";
}

void TestLinks::stripInvisible()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(strip_invisible(text), expected);
}

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
