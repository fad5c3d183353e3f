// Loading a stored body into the editor and storing it back.
#include "body_fixture.h"
#include "common/constants.h"
#include "document/body_load.h"
#include "document/body_store.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "editor/smart_paste_text_edit.h"
#include "emoji/emoji_images.h"

#include <glyphrun/codec.h>
#include <glyphrun/links.h>
#include <glyphrun/separators.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

using namespace shellview;
using glyphrun::encode_run;
using glyphrun::SnippetBody;

namespace {

// body() builds a SnippetBody from text and four JSON run lists written as text. Each list
// defaults to "[]", so a row names only the runs it tests, and runs() turns each list into its
// array.
glyphrun::SnippetBody body(const QString &text, const char *fonts = "[]", const char *sizes = "[]",
                           const char *links = "[]", const char *paras = "[]")
{
    // The braces fill SnippetBody in the order text, font runs, size runs, link runs, paragraph
    // runs. The tests that build a SnippetBody by hand use the same order.
    return {text, runs(fonts), runs(sizes), runs(links), runs(paras)};
}

// Loads input into the editor and stores it straight back. The result is the JSON text of the
// stored body, so a failed comparison shows the whole body. The editor is passed in so round_trip
// can store again from the same document.
QString stored_after_load(SmartPasteTextEdit &editor, const SnippetBody &input)
{
    set_body_field_from_encoded(&editor, input);
    return body_json(encode_body_field(&editor));
}

} // namespace

class TestBodyRoundTrip : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a stored body with what the first store must write. Most rows expect the
    // input back unchanged. Rows with their own second body show the store adding or narrowing
    // runs: underlining link text, giving an emoji a size, shrinking a separator's spec, copying a
    // spec onto a separator.
    void round_trip_data()
    {
        QTest::addColumn<SnippetBody>("input");
        QTest::addColumn<SnippetBody>("first_store"); // empty text: the input itself

        // A default SnippetBody has empty encoded_text, which round_trip reads as "expect the
        // input itself".
        const SnippetBody same;
        QTest::newRow("bold italic underline")
            << body(encode_run(u"Hello", true) + u' ' + encode_run(u"world", false, true) + u' '
                    + encode_run(u"both", true, true) + u' ' + encode_run(u"under lined", false, false, true))
            << same;
        QTest::newRow("accents") << body(encode_run(u"caf\u00e9", true, false, true)
                                         + encode_run(u" na\u00efve \u00c5"))
                                 << same;
        // Font runs are [start, end, family], so "Alpha" is 0 to 5 and "Beta" is 6 to 10, past the
        // space at 5.
        QTest::newRow("two fonts") << body(u"Alpha Beta"_qs, R"([[0, 5, "Georgia"], [6, 10, "DejaVu Serif"]])") << same;
        // Size runs carry points and may be fractional, as 10.5 over "half" at 10 to 14 shows.
        QTest::newRow("several sizes") << body(u"small big half"_qs, "[]", "[[0, 5, 9], [6, 9, 18], [10, 14, 10.5]]")
                                       << same;
        // The link run [4, 8] covers "docs" after the four characters "see ". The letters are
        // already underlined, so the store has nothing to add.
        QTest::newRow("links") << body(u"see "_qs + encode_run(u"docs", false, false, true), "[]", "[]",
                                       "[[4, 8, \"https://x.example/docs\"]]")
                               << same;
        // A link shows underlined, so the store writes it underlined; the plain space between it
        // and an underlined word stays plain.
        QTest::newRow("link beside an underlined word")
            << body(encode_run(u"see", false, false, true) + u" caf\u00e9"_qs, "[]", "[]",
                    "[[4, 8, \"https://x.example\"]]")
            << body(encode_run(u"see", false, false, true) + u' ' + encode_run(u"caf\u00e9", false, false, true), "[]",
                    "[]", "[[4, 8, \"https://x.example\"]]");
        // Two links split by one plain space keep two runs, [0, 4] and [5, 8], and are not joined.
        QTest::newRow("two links apart") << body(
            encode_run(u"one,", false, false, true) + u' ' + encode_run(u"two", false, false, true), "[]", "[]",
            "[[0, 4, \"https://one.example\"], [5, 8, \"https://two.example\"]]")
                                         << same;
        // An underlined letter before a mark held apart: the editor holds the word in three
        // pieces, the stored runs over it stay one.
        QTest::newRow("size over a mark held apart") << body(u"cafe\u0332\u0301s"_qs, "[]", "[[0, 6, 20]]") << same;
        // The store writes the underline through encode_run and drops U+0332 from the text,
        // keeping only U+0301. The link run still ends at 5.
        QTest::newRow("link over a mark held apart")
            << body(u"cafe\u0332\u0301"_qs, "[]", "[]", "[[0, 5, \"https://x.example\"]]")
            << body(encode_run(u"cafe\u0301", false, false, true), "[]", "[]", "[[0, 5, \"https://x.example\"]]");
        QTest::newRow("separator") << body(u"above\n"_qs + glyphrun::SEPARATOR_LINE + u"\nbelow"_qs) << same;
        // Bullet and number prefixes are plain text, and a bold word inside a bullet line stays
        // bold.
        QTest::newRow("bullet and numbered lines")
            << body(u"\u2022 one\n\u2022 "_qs + encode_run(u"two", true) + u"\n1. first\n2. second"_qs) << same;
        // Each spec run covers its line and its line feed. "para one\n" is 0 to 9, "para two\n" is
        // 9 to 18, and "three" is 18 to 23.
        QTest::newRow("paragraph specs") << body(u"para one\npara two\nthree"_qs, "[]", "[]", "[]",
                                                 R"([[0, 9, {"after": 6.0, "before": 0.0, "line": 150.0}],
                        [9, 18, {"after": 0.0, "auto_before": true, "before": 14.0, "exact": true, "line_pt": 12.0}],
                        [18, 23, {"after": 3.5, "before": 0.0, "exact": false, "line_pt": 18.0}]])")
                                         << same;
        // U+2028 survives both in plain text and at the start of a bold run.
        QTest::newRow("soft line breaks") << body(u"one\u2028two"_qs + encode_run(u"\u2028three", true)) << same;
        // Offsets count code points. The two faces are 3 to 5, although they take four UTF-16
        // units. " and " brings the count to 10, and the heart with U+FE0F takes the two code
        // points 10 to 12.
        QTest::newRow("emoji with size") << body(u"Hi \U0001F600\U0001F600 and \u2764\uFE0F!"_qs, "[]",
                                                 "[[3, 5, 12], [10, 12, 18]]")
                                         << same;
        // The store gives the heart's two code points, 3 to 5, a size run of 12.
        QTest::newRow("emoji without size gain one")
            << body(u"Hi \u2764\uFE0F ok"_qs) << body(u"Hi \u2764\uFE0F ok"_qs, "[]", "[[3, 5, 12]]");
        // An emoji with a skin tone is one picture, whose size run covers both code points.
        QTest::newRow("skin tone sequence")
            << body(u"Hi \U0001F44D\U0001F3FD ok"_qs) << body(u"Hi \U0001F44D\U0001F3FD ok"_qs, "[]", "[[3, 5, 12]]");
        // U+20000 counts as one position, so the party popper is 2 to 3. "party" starts at 4 and
        // ends at 9, and "time" runs 10 to 14 after the space at 9.
        QTest::newRow("astral characters before formatted text")
            << body(u"\U00020000 \U0001F389 "_qs + encode_run(u"party", true) + u" time"_qs, R"([[4, 9, "Georgia"]])",
                    "[[2, 3, 12], [10, 14, 16]]")
            << same;
        // The stored spec run over the separator shrinks from [2, 27] to [2, 3]: one position
        // starting after "a\n".
        QTest::newRow("separator with spec") << body(u"a\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs, "[]", "[]", "[]",
                                                     R"([[2, 27, {"after": 6.0, "before": 6.0}]])")
                                             << body(u"a\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs, "[]", "[]", "[]",
                                                     R"([[2, 3, {"after": 6.0, "before": 6.0}]])");
        // A separator line without a spec of its own takes the spec of the line above.
        const QString together = u"\u2022 "_qs + encode_run(u"Bold", true) + u" \U0001F600\n"_qs
            + glyphrun::SEPARATOR_LINE + u"\n1. "_qs + encode_run(u"link", false, false, true);
        // The font and size runs over "Bold" start at 2, after the bullet and its space. The
        // smiley then sits at 7 to 8, after the space at 6.
        const char *together_fonts = R"([[2, 6, "Georgia"]])";
        // The link run names "link" at 37 to 41 in the stored text, after the separator line and
        // "1. ".
        const char *together_links = "[[37, 41, \"https://e.example\"]]";
        // The expected store adds [9, 10], one position over the separator line, copying the first
        // line's spec.
        QTest::newRow("everything together")
            << body(together, together_fonts, "[[2, 6, 14], [7, 8, 12]]", together_links,
                    R"([[0, 9, {"after": 14.0, "auto_after": true, "before": 0.0}]])")
            << body(together, together_fonts, "[[2, 6, 14], [7, 8, 12]]", together_links,
                    R"([[0, 9, {"after": 14.0, "auto_after": true, "before": 0.0}],
                        [9, 10, {"after": 14.0, "auto_after": true, "before": 0.0}]])");
    }
    // Checks the first store against the expected body. It then stores the editor as it stands,
    // reloads that body into the same editor, and requires the same result, so the stored form
    // does not change on a second pass.
    void round_trip()
    {
        QFETCH(SnippetBody, input);
        QFETCH(SnippetBody, first_store);
        SmartPasteTextEdit editor;
        // An empty first_store text selects the input as the expected body.
        const QString expected = body_json(first_store.encoded_text.isEmpty() ? input : first_store);
        const QString once = stored_after_load(editor, input);
        QVERIFY2(once == expected, qPrintable(u"\n stored: "_qs + once + u"\n wanted: "_qs + expected));
        const auto stored = encode_body_field(&editor);
        // The second load replaces the editor's content, so both stores come from a document built
        // only from stored data.
        QCOMPARE(stored_after_load(editor, stored), once);
    }

    // Loads an emoji, a bold "x" carrying font, size and link runs, a separator line and a typed
    // "---". It then checks the editor document that load builds.
    void load_builds_the_editor_document()
    {
        SmartPasteTextEdit editor;
        set_body_field_from_encoded(
            &editor,
            body(u"\U0001F600 "_qs + encode_run(u"x", true) + u"\n"_qs + glyphrun::SEPARATOR_LINE + u"\n---"_qs,
                 R"([[2, 3, "Georgia"]])", "[[2, 3, 20]]", "[[2, 3, \"https://e.example\"]]"));
        QTextDocument *doc = editor.document();
        // Three blocks: the first line, the separator block, and "---".
        QCOMPARE(doc->blockCount(), 3);
        // The emoji is a picture; the run after it sits one UTF-16 unit further than its offset.
        const QTextBlock first = doc->begin();
        // The emoji is held as one object character, so "x" is at editor position 2.
        QCOMPARE(first.text(), QStringLiteral("\uFFFC x"));
        QTextCursor at_x(doc);
        // QTextCursor::charFormat gives the format of the character before the cursor, so position
        // 3 reads the format of "x".
        at_x.setPosition(3);
        const QTextCharFormat x = at_x.charFormat();
        QCOMPARE(x.fontWeight(), int(QFont::Bold));
        QCOMPARE(x.fontFamilies().toStringList(), QStringList{"Georgia"});
        // Load sets the explicit-font flag along with the family, and the explicit-size flag along
        // with the size.
        QVERIFY(x.boolProperty(EXPLICIT_FONT_PROP));
        QCOMPARE(x.fontPointSize(), 20.0);
        QVERIFY(x.boolProperty(EXPLICIT_SIZE_PROP));
        QCOMPARE(x.anchorHref(), QStringLiteral("https://e.example"));
        // Besides the href, the loaded link gets this foreground colour and an underline.
        QCOMPARE(x.foreground().color(), QColor(QStringLiteral("#9B8FFF")));
        QVERIFY(x.fontUnderline());
        // Stored separator lines become separator blocks; typed rules stay text.
        QVERIFY(is_separator_block(first.next()));
        QCOMPARE(first.next().text(), QString());
        QCOMPARE(doc->lastBlock().text(), QStringLiteral("---"));
        QVERIFY(!is_separator_block(doc->lastBlock()));
        // After load, the cursor is at the start and there is no undo step, so the user cannot
        // undo back to an empty editor.
        QCOMPARE(editor.textCursor().position(), 0);
        QVERIFY(!doc->isUndoAvailable());
    }

    // A loaded body shows the spacing of its specs and the editor's list gaps on every block,
    // and a later pass has nothing left to change.
    void loaded_blocks_carry_their_spacing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("paras");
        // Three bullet lines and a plain one. Each "• x\n" line takes four positions, so the
        // second line starts at 4.
        const QString list = u"\u2022 a\n\u2022 b\n\u2022 c\nd"_qs;
        QTest::newRow("editor list gaps") << list << u"[]"_qs;
        QTest::newRow("numbered after bullets") << u"\u2022 a\n12. b\n\n\u2022 c"_qs << u"[]"_qs;
        QTest::newRow("automatic spacing on list lines")
            << list << uR"([[0, 16, {"before": 0, "after": 0, "auto_before": true, "auto_after": true}]])"_qs;
        QTest::newRow("automatic spacing from the second line")
            << list << uR"([[4, 16, {"before": 6, "after": 6, "auto_before": true, "auto_after": true}]])"_qs;
        // [0, 2] covers "a\n" with an exact 12 point line. [2, 7] covers "b\n• c" with a 150
        // proportional line.
        QTest::newRow("exact and proportional lines")
            << u"a\nb\n\u2022 c"_qs << uR"([[0, 2, {"line_pt": 12, "exact": true}], [2, 7, {"line": 150}]])"_qs;
        QTest::newRow("separator between spaced lines")
            << u"a\n"_qs + glyphrun::SEPARATOR_LINE + u"\nb"_qs << uR"([[0, 2, {"after": 3}]])"_qs;
    }
    // Each block's top and bottom margins and line-height type must equal what wanted_spacing
    // derives from that block's own spec. The undo check after apply_paragraph_spacing shows the
    // pass left no change.
    void loaded_blocks_carry_their_spacing()
    {
        QFETCH(QString, text);
        QFETCH(QString, paras);
        SmartPasteTextEdit editor;
        // body() takes run lists as C strings, so the JSON column is converted to UTF-8.
        set_body_field_from_encoded(&editor, body(text, "[]", "[]", "[]", paras.toUtf8().constData()));
        QTextDocument *doc = editor.document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const WantedSpacing wanted = wanted_spacing(block, block_para_spec(block));
            const QTextBlockFormat fmt = block.blockFormat();
            QCOMPARE(fmt.topMargin(), wanted.top);
            QCOMPARE(fmt.bottomMargin(), wanted.bottom);
            QCOMPARE(fmt.lineHeightType(), wanted.line_type);
        }
        apply_paragraph_spacing(doc);
        QVERIFY(!doc->isUndoAvailable());
    }

    // The hooks record the order they run in. The first hook also records whether the editor's
    // signals are still blocked. The link hook makes an edit of its own.
    void load_runs_hooks_after_unblocking_and_leaves_no_undo()
    {
        SmartPasteTextEdit editor;
        QSignalSpy changed(&editor, &QTextEdit::textChanged);
        QStringList calls;
        BodyFieldHooks hooks;
        hooks.update_counts = [&] { calls << "counts" << QString::number(editor.signalsBlocked()); };
        hooks.linkify_urls = [&] {
            calls << "links";
            // An edit made by a hook is not undoable either.
            QTextCursor(editor.document()).insertText(QStringLiteral("!"));
        };
        hooks.sync_toolbar = [&] { calls << "toolbar"; };
        set_body_field_from_encoded(&editor, body(u"text"_qs), hooks);
        // "0" is signalsBlocked() printed as a number: signals are unblocked before the first hook
        // runs, and the hooks run counts, links, toolbar.
        QCOMPARE(calls, (QStringList{"counts", "0", "links", "toolbar"}));
        // The single textChanged comes from the hook's insert, so the load itself emits none.
        QCOMPARE(changed.count(), 1); // only the hook's edit was seen
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    // Loads a body in Georgia, then an empty body, to show the empty load does not keep the old
    // format for typing.
    void empty_body_types_in_default_font()
    {
        SmartPasteTextEdit editor;
        set_body_field_from_encoded(&editor, body(u"old"_qs, R"([[0, 3, "Georgia"]])"));
        set_body_field_from_encoded(&editor, body(QString()));
        QCOMPARE(editor.toPlainText(), QString());
        // With no text, the current format falls back to the default body family and size, and has
        // no explicit-font flag.
        QCOMPARE(editor.currentCharFormat().fontFamilies().toStringList(), QStringList{DEFAULT_BODY_FONT});
        QCOMPARE(editor.currentCharFormat().fontPointSize(), double(DEFAULT_BODY_SIZE));
        QVERIFY(!editor.currentCharFormat().hasProperty(EXPLICIT_FONT_PROP));
        QVERIFY(!editor.document()->isUndoAvailable());
        // The empty editor stores back as an empty body.
        QCOMPARE(body_json(encode_body_field(&editor)), body_json(body(QString())));
    }

    void malformed_and_unwanted_runs_are_skipped_data()
    {
        QTest::addColumn<SnippetBody>("input");
        QTest::addColumn<SnippetBody>("stored");
        const QString text = u"abcdef"_qs;
        // Every item is dropped except [2, 4, "Good"]: one ends past the six-letter text, one
        // starts with a bool, one lacks a value, and one has a number for a family.
        QTest::newRow("bad font items") << body(
            text, R"([[0, 9, "Past"], [true, 2, "Bool"], [0, 2], [1, 2, 5], [2, 4, "Good"]])")
                                        << body(text, R"([[2, 4, "Good"]])");
        // A family starting with "@" and one ending in "MSFontService" are dropped; only "Good" is
        // kept.
        QTest::newRow("system fonts") << body(text,
                                              R"([[0, 2, "@Mincho"], [2, 4, "Arial MSFontService"], [4, 6, "Good"]])")
                                      << body(text, R"([[4, 6, "Good"]])");
        // 10.8 is stored as 10.5 and 999.4 as 999. The sizes 0.4 and 999.6, and a size given as
        // the string "12", are dropped.
        QTest::newRow("sizes snap and range") << body(
            text, "[]", "[[0, 1, 10.8], [1, 2, 11.0], [2, 3, 0.4], [3, 4, 999.4], [4, 5, 999.6], [5, 6, \"12\"]]")
                                              << body(text, "[]", "[[0, 1, 10.5], [1, 2, 11], [3, 4, 999]]");
        // Empty values in all four run fields load and store like a body with no runs.
        QTest::newRow("run lists that are not lists") << SnippetBody{text, {}, {}, {}, {}} << body(text);
    }
    void malformed_and_unwanted_runs_are_skipped()
    {
        QFETCH(SnippetBody, input);
        QFETCH(SnippetBody, stored);
        SmartPasteTextEdit editor;
        QCOMPARE(stored_after_load(editor, input), body_json(stored));
    }

    void link_text_comes_back_underlined()
    {
        SmartPasteTextEdit editor;
        // A link run over text whose letters carry no underline.
        const auto input = body(u"see docs"_qs, "[]", "[]", "[[4, 8, \"https://e.example\"]]");
        const auto expected =
            body(u"see "_qs + encode_run(u"docs", false, false, true), "[]", "[]", "[[4, 8, \"https://e.example\"]]");
        // The store underlines "docs" through encode_run; the link run stays [4, 8].
        QCOMPARE(stored_after_load(editor, input), body_json(expected));
    }

    // The store leaves a link's emoji pictures out of it; its plain-text form still shows the
    // address once, after the whole link.
    void link_around_emoji_shows_its_address_once_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("emoji inside") << u"Visit \U0001F600 our site"_qs
                                      << u"Visit \U0001F600 our site (https://e.example)"_qs;
        QTest::newRow("bold around emoji") << encode_run(u"Visit \U0001F600\U0001F600 our site", true)
                                           << u"Visit \U0001F600\U0001F600 our site (https://e.example)"_qs;
        QTest::newRow("skin tone inside") << u"Visit \U0001F44D\U0001F3FD site"_qs
                                          << u"Visit \U0001F44D\U0001F3FD site (https://e.example)"_qs;
        QTest::newRow("emoji at the start and end") << u"\U0001F600Visit\U0001F600"_qs
                                                    << u"\U0001F600Visit (https://e.example)\U0001F600"_qs;
    }
    // A link over the whole text comes back from the store with its address shown once, at the
    // right place.
    void link_around_emoji_shows_its_address_once()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        // The link's end is the decoded text's length in code points, so the run covers the whole
        // text, emoji included.
        const qsizetype length = glyphrun::decode_runs(text).plain.toUcs4().size();
        const QJsonArray links{QJsonValue(QJsonArray{0, length, "https://e.example"})};
        SmartPasteTextEdit editor;
        set_body_field_from_encoded(&editor, SnippetBody{text, {}, {}, links, {}});
        // At least one emoji must have become a picture, or the row would not test pictures inside
        // a link.
        QVERIFY(editor.toPlainText().contains(QChar(0xFFFC)));
        const SnippetBody stored = encode_body_field(&editor);
        // inline_link_urls writes each link's address into the text, using the stored runs.
        const QString plain_text = glyphrun::inline_link_urls(stored.encoded_text, stored.link_runs);
        // When the text ends in an emoji, the address comes before it: the stored link run ends
        // with "Visit", as the last row shows.
        QCOMPARE(glyphrun::decode_runs(plain_text).plain, expanded);
    }

    void stored_line_breaks_become_line_feeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("CR LF") << u"one\r\ntwo\r\nend"_qs << u"one\ntwo\nend"_qs;
        QTest::newRow("CR") << u"one\rtwo\rend"_qs << u"one\ntwo\nend"_qs;
        QTest::newRow("paragraph separator") << u"one\u2029two\u2029end"_qs << u"one\ntwo\nend"_qs;
    }
    void stored_line_breaks_become_line_feeds()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        // The runs name "two" and "end" in the stored text; they must still name them.
        const qsizetype two = text.indexOf(u"two");
        // Offsets are taken in the stored text, so with CR LF "two" starts at 5, one more than in
        // the plain text.
        const qsizetype end = text.indexOf(u"end");
        const QJsonArray fonts{QJsonValue(QJsonArray{two, two + 3, "Georgia"})};
        // The paragraph spec run covers only the last line, "end".
        const QJsonArray paras{QJsonValue(QJsonArray{end, end + 3, QJsonObject{{"after", 6.0}, {"before", 0.0}}})};
        SmartPasteTextEdit editor;
        set_body_field_from_encoded(&editor, SnippetBody{text, fonts, {}, {}, paras});
        QCOMPARE(editor.toPlainText(), plain);
        // Each kind of break splits the text into three blocks.
        QCOMPARE(editor.document()->blockCount(), 3);
        const SnippetBody stored = encode_body_field(&editor);
        // After load the runs name the same words in the line-feed text: "two" at 4 to 7 and "end"
        // at 8 to 11.
        const auto expected =
            body(plain, R"([[4, 7, "Georgia"]])", "[]", "[]", R"([[8, 11, {"after": 6.0, "before": 0.0}]])");
        QCOMPARE(body_json(stored), body_json(expected));
    }
};

QTEST_MAIN(TestBodyRoundTrip)
#include "tst_body_round_trip.moc"
