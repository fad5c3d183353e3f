// A loaded body's document is the one that inserting its plain text and then merging every
// stored run into it in turn (styles, families, sizes, links, paragraph specs) gives, followed
// by the emoji pictures, separator blocks and spacing: character by character, whichever way the
// runs overlap, touch or cross lines.
#include "body_fixture.h"
#include "common/constants.h"
#include "document/body_load.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "editor/smart_paste_text_edit.h"
#include "emoji/emoji_images.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

#include <QColor>
#include <QDebug>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>

using namespace shellview;
using glyphrun::encode_run;
using glyphrun::SnippetBody;

namespace {

// Runs are JSON arrays of [start, end, value] in code-point offsets, given in the order fonts,
// sizes, links, paragraph specs; any list left out is empty.
SnippetBody body(const QString &text, const char *fonts = "[]", const char *sizes = "[]", const char *links = "[]",
                 const char *paras = "[]")
{
    return {text, runs(fonts), runs(sizes), runs(links), runs(paras)};
}

// The stretches of plain that links cover, line feeds left out: a link's text is read underlined.
glyphrun::Ranges linked(const QString &plain, const QList<glyphrun::LinkRun> &links)
{
    // Indexing by code point matches the run offsets: in one\ntwo a link [1, 6) gives ranges for
    // points 1, 2, 4 and 5, skipping the line feed at 3.
    const QList<uint> points = plain.toUcs4();
    glyphrun::Ranges out;
    for (const glyphrun::LinkRun &run : links) {
        // Callers pass only runs filtered by valid_link_runs against this plain text's length.
        for (qsizetype k = run.start; k < run.end; ++k) {
            if (points[k] != U'\n')
                out.append({k, k + 1});
        }
    }
    return out;
}

// The body loaded one step at a time, each run merged by a cursor over its range.
void load_by_merging(QTextEdit *editor, const SnippetBody &body)
{
    editor->clear();
    QTextDocument *doc = editor->document();
    // Links are checked against the stored plain text. Their characters are then underlined in the
    // encoded text, and that text is decoded again, so the plain text inserted below carries that
    // underline in its style runs.
    const QString stored_plain = glyphrun::decode_runs(body.encoded_text).plain;
    const qsizetype length = glyphrun::code_point_count(stored_plain);
    const QList<glyphrun::LinkRun> links = glyphrun::valid_link_runs(body.link_runs, length);
    const glyphrun::Decoded decoded =
        glyphrun::decode_runs(glyphrun::underline_units(body.encoded_text, linked(stored_plain, links)));
    const QString &plain = decoded.plain;
    // Inserted with an empty format so that every property comes from the merges below.
    QTextCursor(doc).insertText(plain, QTextCharFormat());
    // qt_offset turns code-point offsets into QString positions, since a character outside the BMP
    // takes two UTF-16 units: in a, space, thumbs-up, code point 3 is position 4.
    const auto merge = [&](qsizetype start, qsizetype end, const QTextCharFormat &fmt) {
        QTextCursor cursor(doc);
        cursor.setPosition(int(glyphrun::qt_offset(plain, start)));
        cursor.setPosition(int(glyphrun::qt_offset(plain, end)), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(fmt);
    };
    // Weight, italic and underline are all set, false included, so a style run fixes all three
    // over its range.
    for (const glyphrun::StyleRun &run : decoded.style_runs) {
        QTextCharFormat fmt;
        fmt.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(run.italic);
        fmt.setFontUnderline(run.underline);
        merge(run.start, run.end, fmt);
    }
    // Runs merge in list order, so on overlap the later family wins; a family that looks like a
    // system font is skipped and the earlier family stays.
    for (const glyphrun::FontRun &run : glyphrun::valid_font_runs(body.font_runs, length)) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({run.value});
        fmt.setProperty(EXPLICIT_FONT_PROP, true);
        if (!glyphrun::looks_like_system_font(run.value))
            merge(run.start, run.end, fmt);
    }
    // Sizes are snapped before the check and the merge; a size that fails is_usable_point_size
    // leaves the earlier size in place.
    for (const glyphrun::SizeRun &run : glyphrun::valid_size_runs(body.size_runs, length)) {
        QTextCharFormat fmt;
        fmt.setFontPointSize(glyphrun::snap_size(run.value));
        fmt.setProperty(EXPLICIT_SIZE_PROP, true);
        if (glyphrun::is_usable_point_size(glyphrun::snap_size(run.value)))
            merge(run.start, run.end, fmt);
    }
    // Links merge after the style runs, so their underline and colour override the styles in their
    // range.
    for (const glyphrun::LinkRun &run : links) {
        QTextCharFormat fmt;
        fmt.setAnchor(true);
        fmt.setAnchorHref(run.value);
        fmt.setForeground(QColor(QStringLiteral("#9B8FFF")));
        fmt.setFontUnderline(true);
        merge(run.start, run.end, fmt);
    }
    // One optional spec per line, set on the block with the same number; each line is one block
    // here because the text was inserted with plain line feeds.
    const auto specs = glyphrun::line_para_specs(plain, body.para_runs);
    for (qsizetype line = 0; line < specs.size(); ++line) {
        QTextCursor cursor(doc->findBlockByNumber(int(line)));
        set_para_spec(cursor, specs[line] ? QJsonValue(*specs[line]) : QJsonValue());
    }
    // Emoji pictures, then separator blocks, then paragraph spacing: the order the loaded document
    // is held to.
    replace_emojis_with_images(editor);
    convert_separator_lines(doc);
    apply_paragraph_spacing(doc);
}

// Every block's text, format and character format, and every character with its format.
QStringList described(const QTextDocument *doc)
{
    // properties() is a QMap, so keys come out sorted, and two formats give the same string only
    // when they hold the same keys with equal values as QDebug prints them.
    const auto props = [](const QTextFormat &fmt) {
        QStringList out;
        const QMap<int, QVariant> all = fmt.properties();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            QString value;
            QDebug(&value).nospace() << it.value();
            out << QString::number(it.key()) + u'=' + value;
        }
        return out.join(u' ');
    };
    QStringList out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        out << u"block "_qs + block.text() + u" | "_qs + props(block.blockFormat()) + u" | "_qs
                + props(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            // One entry per UTF-16 unit, so an emoji gives two entries, and a fragment that splits
            // at a different place shows up as a different format on some character.
            for (const QChar c : text)
                out << QString(c) + u" | "_qs + props(fragment.charFormat());
        }
    }
    return out;
}

} // namespace

class TestBodyFormats : public QObject {
    Q_OBJECT

private slots:
    void load_is_the_merged_runs_data()
    {
        QTest::addColumn<SnippetBody>("input");
        // Three words, each encoded with its own flags, then plain text; as plain text this reads
        // Bold slanted under plain, so [19, 24) is the word plain.
        const QString styled = encode_run(u"Bold", true) + u' ' + encode_run(u"slanted", false, true) + u' '
            + encode_run(u"under", false, false, true) + u" plain"_qs;
        QTest::newRow("styles alone") << body(styled);
        QTest::newRow("every kind on a word each")
            << body(styled, R"([[0, 4, "Georgia"]])", "[[5, 12, 14]]", "[[19, 24, \"https://a.example\"]]");
        QTest::newRow("overlapping families: the later wins")
            << body(styled, R"([[0, 10, "Georgia"], [3, 6, "DejaVu Serif"], [8, 20, "Liberation Mono"]])");
        // 0.2 is the size the row expects to be skipped; the other runs overlap each other in
        // turn.
        QTest::newRow("overlapping sizes and a skipped one")
            << body(styled, "[]", "[[0, 10, 9], [5, 12, 0.2], [2, 7, 18.7], [6, 25, 11]]");
        QTest::newRow("a system-looking family leaves the earlier one")
            << body(styled, R"([[0, 12, "Georgia"], [2, 6, "@MS Mincho"], [4, 8, "xMSFontServicex"]])");
        QTest::newRow("a link over styled and underlined words")
            << body(styled, "[]", "[[0, 30, 16]]", "[[2, 16, \"https://a.example\"], [10, 14, \"https://b.example\"]]");
        QTest::newRow("runs that touch") << body(
            u"abcdef"_qs, R"([[0, 2, "Georgia"], [2, 4, "Georgia"], [4, 6, "DejaVu Serif"]])",
            "[[0, 3, 10], [3, 6, 10]]", "[[1, 3, \"https://a.example\"], [3, 5, \"https://a.example\"]]");
        // The runs cross line feeds and the empty line: in one\ntwo\n\nthree the paragraph run [8,
        // 14) starts at the empty line's feed.
        QTest::newRow("runs across lines and their line feeds") << body(
            u"one\ntwo\n\nthree"_qs, R"([[2, 9, "Georgia"]])", "[[0, 14, 13]]", "[[1, 6, \"https://a.example\"]]",
            R"([[0, 4, {"after": 6, "before": 0}], [8, 14, {"line": 150}]])");
        // Offsets count code points, so the skin-tone modifier and the variation selector each
        // take an index of their own.
        QTest::newRow("emoji inside and at the edges of runs") << body(
            u"a \U0001F44D\U0001F3FD b \U0001F600c \u2764\uFE0F"_qs, R"([[2, 4, "Georgia"], [3, 6, "DejaVu Serif"]])",
            "[[0, 3, 20], [8, 10, 8]]", "[[2, 3, \"https://a.example\"], [6, 9, \"https://b.example\"]]");
        QTest::newRow("an emoji underlined in part") << body(u"x \U0001F44D\u0332\U0001F3FD y"_qs);
        QTest::newRow("lists and separators")
            << body(u"\u2022 one\n2. two\n\u2500\u2500\u2500\u2500\nplain"_qs, R"([[0, 5, "Georgia"]])", "[]", "[]",
                    R"([[0, 6, {"after": 3, "auto_after": true}], [14, 19, {"before": 2}]])");
        QTest::newRow("combining marks held apart")
            << body(u"e\u0332\u0301s"_qs + encode_run(u"caf\u00e9", true, false, true), R"([[0, 3, "Georgia"]])",
                    "[[1, 6, 15]]", "[[0, 2, \"https://a.example\"]]");
    }

    // The same body is loaded by the real loader and by load_by_merging into two editors, and the
    // two descriptions must agree entry by entry.
    void load_is_the_merged_runs()
    {
        QFETCH(SnippetBody, input);
        SmartPasteTextEdit loaded;
        SmartPasteTextEdit merged;
        set_body_field_from_encoded(&loaded, input);
        load_by_merging(&merged, input);
        QCOMPARE(described(loaded.document()), described(merged.document()));
    }
};

// QTEST_MAIN, since the editors under test are widgets.
QTEST_MAIN(TestBodyFormats)
#include "tst_body_formats.moc"
