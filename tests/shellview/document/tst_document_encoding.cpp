// Encoding the editor document into a stored body, and trimming it on store.
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>
#include <glyphrun/codec.h>
#include <glyphrun/separators.h>

#include "body_fixture.h"
#include "doc_fixture.h"
#include "document/body_store.h"
#include "common/constants.h"
#include "document/document_encoding.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "editor/smart_paste_text_edit.h"

using namespace shellview;
using glyphrun::encode_run;

namespace {

// A character format naming one family, with the explicit-font flag set, as load sets it on
// families it reads.
QTextCharFormat family(const QString &name)
{
    QTextCharFormat fmt;
    fmt.setFontFamilies({name});
    fmt.setProperty(EXPLICIT_FONT_PROP, true);
    return fmt;
}

// An image format carrying an emoji's characters and size in the properties the encoder reads. The
// name only has to look like an emoji picture address.
QTextImageFormat emoji_picture(const QString &emoji, double size)
{
    QTextImageFormat fmt;
    fmt.setName(QStringLiteral("emojiimg://test"));
    fmt.setProperty(EMOJI_CHAR_PROP, emoji);
    fmt.setProperty(EMOJI_SIZE_PROP, size);
    return fmt;
}

// Turns the encoder's run lists into [start, end, value] JSON arrays, then into body_json, so
// results compare with bodies built by body().
QString encoded_json(const QTextDocument &doc)
{
    const EncodedDocument e = encode_document_full(&doc);
    QJsonArray fonts, sizes, links, paras;
    for (const auto &r : e.font_runs)
        fonts.append(QJsonArray{r.start, r.end, r.value});
    for (const auto &r : e.size_runs)
        sizes.append(QJsonArray{r.start, r.end, r.value});
    for (const auto &r : e.link_runs)
        links.append(QJsonArray{r.start, r.end, r.value});
    for (const auto &r : e.para_runs)
        paras.append(QJsonArray{r.start, r.end, r.value});
    return body_json({e.text, fonts, sizes, links, paras});
}

} // namespace

class TestDocumentEncoding : public QObject {
    Q_OBJECT

private slots:
    // An empty document encodes to the default body, and its counting text is empty.
    void empty_document()
    {
        QTextDocument doc;
        QCOMPARE(encoded_json(doc), body_json({}));
        QCOMPARE(real_text_for_counting(&doc), QString());
    }

    // Bold is written into the text's letters by encode_run, not as a run.
    void styles_become_letters_not_runs()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("ab\n"));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("cd"), bold);
        QCOMPARE(encoded_json(doc), body_json({u"ab\n"_qs + encode_run(u"cd", true)}));
    }

    void font_weights_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("bold");
        // Weight 600 is not bold; 700 and heavier are.
        QTest::newRow("600") << 600 << false;
        QTest::newRow("700") << 700 << true;
        QTest::newRow("900") << 900 << true;
    }
    void font_weights()
    {
        QFETCH(int, weight);
        QTextDocument doc;
        QTextCharFormat fmt;
        fmt.setFontWeight(weight);
        QTextCursor(&doc).insertText(QStringLiteral("x"), fmt);
        // One decoded style run means the letter was written as styled.
        QTEST(glyphrun::decode_runs(encode_document_full(&doc).text).style_runs.size() == 1, "bold");
    }

    // Two fragments with the same family, split only by italics, give two touching runs, [0, 2]
    // and [2, 4], not one merged run.
    void runs_are_per_fragment()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("wo"), family(QStringLiteral("Georgia")));
        QTextCharFormat italic = family(QStringLiteral("Georgia"));
        italic.setFontItalic(true);
        cursor.insertText(QStringLiteral("rd"), italic);
        QCOMPARE(encoded_json(doc),
                 body_json({u"wo"_qs + encode_run(u"rd", false, true), runs(R"([[0, 2, "Georgia"], [2, 4, "Georgia"]])")}));
    }

    // A spec run includes its block's line feed: "ab\n" gives [0, 3] and the empty second line
    // gives [3, 4]. The third block is empty and last, so it gives no run. The store fills in
    // "after": 0.
    void para_runs_cover_the_line_feed()
    {
        QTextDocument doc;
        fill_lines(doc, {"ab", "", ""});
        const char *specs[] = {R"({"before": 1})", R"({"before": 2})", R"({"before": 3})"};
        for (int i = 0; i < 3; ++i) {
            QTextCursor cursor = cursor_in_block(doc, i);
            set_para_spec(cursor, json_object(specs[i]));
        }
        QCOMPARE(encoded_json(doc), body_json({u"ab\n\n"_qs, {}, {}, {},
                                               runs(R"([[0, 3, {"after": 0, "before": 1}],
                                                        [3, 4, {"after": 0, "before": 2}]])")}));
        QTextDocument last;
        fill_lines(last, {"x", "ab"});
        QTextCursor cursor = cursor_in_block(last, 1);
        set_para_spec(cursor, json_object(R"({"after": 5})"));
        // When the last block holds text, its run ends at the text end, 2 to 4, with no line feed.
        QCOMPARE(encode_document_full(&last).para_runs.size(), 1);
        QCOMPARE(encode_document_full(&last).para_runs.first().start, 2);
        QCOMPARE(encode_document_full(&last).para_runs.first().end, 4);
    }

    // A fragment holding only U+2028 gives no font, size or link run, but its underline still
    // reaches the letter through encode_run.
    void invisible_fragment_gives_no_run()
    {
        QTextDocument doc;
        QTextCharFormat fmt = family(QStringLiteral("Georgia"));
        fmt.setFontPointSize(14);
        fmt.setProperty(EXPLICIT_SIZE_PROP, true);
        fmt.setAnchor(true);
        fmt.setAnchorHref(QStringLiteral("https://e.example"));
        fmt.setFontUnderline(true);
        QTextCursor(&doc).insertText(QStringLiteral("\u2028"), fmt);
        QCOMPARE(encoded_json(doc), body_json({encode_run(u"\u2028", false, false, true)}));
    }

    // Each picture writes its own emoji. The two smileys sit at 2 to 4 with one size run. The link
    // runs skip the pictures, giving [0, 2] and [4, 6]. The flag, with size 0, gets no size run.
    void emoji_pictures_write_their_characters()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("https://e.example"));
        cursor.insertText(QStringLiteral("ab"), link);
        QTextImageFormat grin = emoji_picture(QStringLiteral("\U0001F600"), 12);
        grin.setAnchor(true);
        grin.setAnchorHref(QStringLiteral("https://e.example"));
        cursor.insertImage(grin);
        cursor.insertImage(grin);  // joins the same fragment
        cursor.insertText(QStringLiteral("cd"), link);
        cursor.insertImage(emoji_picture(QStringLiteral("\U0001F1E9\U0001F1F0"), 0));  // a flag, two code points
        cursor.insertText(QStringLiteral("e"), QTextCharFormat());
        const QString expected_text = u"ab\U0001F600\U0001F600cd\U0001F1E9\U0001F1F0e"_qs;
        QCOMPARE(encoded_json(doc),
                 body_json({expected_text, {}, runs("[[2, 4, 12]]"),
                            runs("[[0, 2, \"https://e.example\"], [4, 6, \"https://e.example\"]]")}));
        QCOMPARE(real_text_for_counting(&doc), expected_text);
    }

    // A picture with no emoji property stays U+FFFC and still gets a size run.
    void other_images_stay_object_characters()
    {
        QTextDocument doc;
        QTextImageFormat image;
        image.setName(QStringLiteral("picture.png"));
        image.setFontPointSize(15);
        image.setProperty(EXPLICIT_SIZE_PROP, true);
        QTextCursor(&doc).insertImage(image);
        QCOMPARE(encoded_json(doc), body_json({u"\uFFFC"_qs, {}, runs("[[0, 1, 15]]")}));
    }

    // An empty href gives no link run. A size set only in pixels gives no size run, even with the
    // explicit-size flag.
    void no_runs_for_empty_href_or_pixel_size()
    {
        QTextDocument doc;
        QTextCharFormat fmt;
        fmt.setAnchor(true);
        fmt.setAnchorHref(QString());
        fmt.setProperty(QTextFormat::FontPixelSize, 16);
        fmt.setProperty(EXPLICIT_SIZE_PROP, true);
        QTextCursor(&doc).insertText(QStringLiteral("x"), fmt);
        QCOMPARE(encoded_json(doc), body_json({u"x"_qs}));
    }

    // An empty separator block writes the separator line. Once it holds "x", it writes the text, a
    // line feed, then the line. The counting text has no line feed between them.
    void separator_blocks()
    {
        QTextDocument doc;
        fill_lines(doc, {"a", "", "b"});
        QTextCursor rule = cursor_in_block(doc, 1);
        set_separator(rule, true);
        QCOMPARE(encode_document_full(&doc).text, u"a\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs);
        rule.insertText(QStringLiteral("x"));  // a separator that holds a letter
        QCOMPARE(encode_document_full(&doc).text, u"a\nx\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs);
        QCOMPARE(real_text_for_counting(&doc), u"a\nx"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs);
    }

    // An empty separator as the last block gives no paragraph spec run.
    void empty_last_separator_gets_no_para_run()
    {
        QTextDocument doc;
        fill_lines(doc, {"a", ""});
        QTextCursor rule = cursor_in_block(doc, 1);
        set_separator(rule, true);
        set_para_spec(rule, json_object(R"({"before": 4})"));
        QCOMPARE(encode_document_full(&doc).para_runs.size(), 0);
    }

    // The editor may hold a letter and its combining mark as two code points; the stored
    // text decodes them as one, and the runs after them must still fit the decoded text.
    void combining_marks_keep_runs_aligned()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("cafe\u0301 "));
        cursor.insertText(QStringLiteral("bar"), family(QStringLiteral("Georgia")));
        cursor.insertText(QStringLiteral("\n\u0301x"), QTextCharFormat());
        QTextCursor second = cursor_in_block(doc, 1);
        set_para_spec(second, json_object(R"({"before": 4})"));
        const EncodedDocument encoded = encode_document_full(&doc);
        const QString plain = glyphrun::decode_runs(encoded.text).plain;
        // "cafe" plus U+0301 decodes to five letters, so "bar" sits at 5 to 8, one before its
        // place in the editor, where it is 6 to 9.
        QCOMPARE(plain, u"caf\u00e9 bar\n\u0301x"_qs);
        QCOMPARE(encoded.font_runs.size(), 1);
        QCOMPARE(plain.mid(encoded.font_runs[0].start, encoded.font_runs[0].end - encoded.font_runs[0].start),
                 QStringLiteral("bar"));
        QCOMPARE(encoded.para_runs.size(), 1);
        // The decoded second line, U+0301 then "x", starts at 9 and ends at 11.
        QCOMPARE(encoded.para_runs[0].start, 9);  // the first position of the second line
        QCOMPARE(encoded.para_runs[0].end, 11);
    }

    // A mark that the editor holds apart from its letter keeps its place when the two stay two
    // code points; one that merges into its letter gives the letter's place to the letter.
    void marks_held_apart_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("in_family");
        QTest::addColumn<QString>("font_runs");
        // "e" and U+0301 decode as one letter at 0, so the Georgia run starts at 1 and covers only
        // "x".
        QTest::newRow("mark merging with its letter") << u"e"_qs << u"\u0301x"_qs << uR"([[1, 2, "Georgia"]])"_qs;
        // "q" does not merge with the mark, so the run keeps the mark: 1 to 3.
        QTest::newRow("mark no letter merges with") << u"q"_qs << u"\u0301x"_qs << uR"([[1, 3, "Georgia"]])"_qs;
        // The first mark stays with "q" in the plain stretch; the run starts at the second mark, 2
        // to 4.
        QTest::newRow("second of two marks") << u"q\u0301"_qs << u"\u0308x"_qs << uR"([[2, 4, "Georgia"]])"_qs;
    }
    void marks_held_apart()
    {
        QFETCH(QString, letter);
        QFETCH(QString, in_family);
        QFETCH(QString, font_runs);
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText(letter);
        cursor.insertText(in_family, family(QStringLiteral("Georgia")));
        const EncodedDocument encoded = encode_document_full(&doc);
        // The stored text keeps the editor's characters unchanged; only the run offsets follow the
        // decoded form.
        QCOMPARE(encoded.text, letter + in_family);
        QJsonArray fonts;
        for (const auto &r : encoded.font_runs)
            fonts.append(QJsonArray{r.start, r.end, r.value});
        QCOMPARE(fonts, runs(font_runs.toUtf8().constData()));
    }

    void store_trims_white_space_data()
    {
        // The text is split at "*"; odd pieces get the Georgia format and even pieces the plain
        // one.
        QTest::addColumn<QString>("editor_text");  // "*" marks the explicit family's stretch
        QTest::addColumn<bool>("underlined");
        QTest::addColumn<glyphrun::SnippetBody>("stored");
        // Spaces, soft breaks, line feeds and no-break spaces alone store as an empty body.
        QTest::newRow("only white space") << u" \u2028\n\n \u00a0"_qs << false << glyphrun::SnippetBody{};
        QTest::newRow("leading empty paragraphs")
            << u"\n\n*word*"_qs << false << glyphrun::SnippetBody{u"word"_qs, runs(R"([[0, 4, "Georgia"]])")};
        QTest::newRow("run over leading spaces is cut") << u"*  hello*"_qs << false
                                                        << glyphrun::SnippetBody{u"hello"_qs, runs(R"([[0, 5, "Georgia"]])")};
        QTest::newRow("run over trailing spaces is dropped")
            << u"hi*   *"_qs << false << glyphrun::SnippetBody{u"hi"_qs};
        QTest::newRow("inner white space kept")
            << u"a  *b*\n\nc"_qs << false << glyphrun::SnippetBody{u"a  b\n\nc"_qs, runs(R"([[3, 4, "Georgia"]])")};
        QTest::newRow("no-break space and soft break trimmed, zero width kept")
            << u"\u00a0\u2028\u200bx\u200b\u2028"_qs << false << glyphrun::SnippetBody{u"\u200bx\u200b"_qs};
        QTest::newRow("invisible characters at a run's ends")
            << u"\u200b*\u200bb\u200b*c"_qs << false
            << glyphrun::SnippetBody{u"\u200b\u200bb\u200bc"_qs, runs(R"([[2, 3, "Georgia"]])")};
        QTest::newRow("runs apart only by an invisible character")
            << u"*a*\u200b*b* c"_qs << false << glyphrun::SnippetBody{u"a\u200bb c"_qs, runs(R"([[0, 3, "Georgia"]])")};
        QTest::newRow("underlined spaces at both ends")
            << u" ab "_qs << true << glyphrun::SnippetBody{encode_run(u"ab", false, false, true)};
    }
    void store_trims_white_space()
    {
        QFETCH(QString, editor_text);
        QFETCH(bool, underlined);
        SmartPasteTextEdit editor;
        QTextCursor cursor(editor.document());
        QTextCharFormat plain;
        plain.setFontUnderline(underlined);
        QTextCharFormat marked = family(QStringLiteral("Georgia"));
        marked.setFontUnderline(underlined);
        const QStringList pieces = editor_text.split(u'*');
        for (qsizetype i = 0; i < pieces.size(); ++i)
            cursor.insertText(pieces[i], i % 2 ? marked : plain);
        QFETCH(glyphrun::SnippetBody, stored);
        const QString before = editor.document()->toRawText();
        QCOMPARE(body_json(encode_body_field(&editor)), body_json(stored));
        // Trimming affects only the stored body; the editor text is left as it was.
        QCOMPARE(editor.document()->toRawText(), before);  // only the stored body is trimmed
    }

    // The trailing empty line is trimmed from the stored body, so the first line's spec run
    // shrinks from "ab\n" to [0, 2].
    void store_cuts_para_run_at_the_text_end()
    {
        SmartPasteTextEdit editor;
        fill_lines(*editor.document(), {"ab", ""});
        QTextCursor cursor(editor.document());
        set_para_spec(cursor, json_object(R"({"after": 6})"));
        QCOMPARE(body_json(encode_body_field(&editor)),
                 body_json({u"ab"_qs, {}, {}, {}, runs(R"([[0, 2, {"after": 6, "before": 0}]])")}));
    }
};

QTEST_MAIN(TestDocumentEncoding)
#include "tst_document_encoding.moc"
