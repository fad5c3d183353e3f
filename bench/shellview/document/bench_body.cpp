// Loading a long formatted body into the editor and storing it back, beside the plain-text
// floor of the same text. Two bodies of 2,000 lines: one bold word with paragraph spacing on
// every line, and every kind of formatting on every line. The second has about eleven
// differently formatted stretches a line, and the document model alone (the fragment floor
// below) already costs many times the plain floor for it; there the load is measured against
// the fragment floor. Goals, ratios taken from one run: one bold word a line within 5 times
// the plain floor, every kind within 1.5 times the fragment floor, each under 100 ms.
#include "document/body_load.h"
#include "document/body_store.h"
#include "editor/smart_paste_text_edit.h"

#include <benchmark/benchmark.h>
#include <glyphrun/codec.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int LINES = 2000;

enum class Formatting { EveryKind, OneBoldWord };

// Every line a bold word and a paragraph spec.
glyphrun::SnippetBody lightly_formatted_body()
{
    glyphrun::SnippetBody body;
    const QString line =
        QStringLiteral("Some ") + glyphrun::encode_run(u"Bold", true) + QStringLiteral(" words on a caf\u00e9 line");
    const qsizetype length = 5 + 4 + 19;
    for (int i = 0; i < LINES; ++i) {
        const qsizetype pos = i * (length + 1);
        body.para_runs.append(QJsonArray{pos, pos + length + 1, QJsonObject{{"after", 3.0}, {"before", 0.0}}});
        body.encoded_text += line;
        if (i + 1 < LINES)
            body.encoded_text += u'\n';
    }
    return body;
}

// Every line: a list marker or not, a bold word, an italic word, an underlined word, a family,
// a size, a link and a paragraph spec; every tenth line an emoji.
glyphrun::SnippetBody formatted_body(Formatting formatting)
{
    if (formatting == Formatting::OneBoldWord)
        return lightly_formatted_body();
    glyphrun::SnippetBody body;
    qsizetype pos = 0;
    for (int i = 0; i < LINES; ++i) {
        const QString start = i % 3 == 0 ? QStringLiteral("\u2022 ") : QString::number(i) + QStringLiteral(". ");
        const QString line_plain_start = start;
        QString line = start + glyphrun::encode_run(u"Bold", true) + u' ' + glyphrun::encode_run(u"italic", false, true)
            + u' ' + glyphrun::encode_run(u"under", false, false, true) + QStringLiteral(" caf\u00e9 text link");
        qsizetype length = line_plain_start.size() + 4 + 1 + 6 + 1 + 5 + 16;
        if (i % 10 == 0) {
            line += QStringLiteral(" \U0001F600");
            length += 2;
        }
        const qsizetype link_start = pos + line_plain_start.size() + 4 + 1 + 6 + 1 + 5 + 12;
        body.font_runs.append(QJsonArray{pos, pos + 4, QStringLiteral("Georgia")});
        body.size_runs.append(QJsonArray{pos + 2, pos + 6, 14});
        body.link_runs.append(
            QJsonArray{link_start, link_start + 4, QStringLiteral("https://e.example/") + QString::number(i)});
        body.para_runs.append(QJsonArray{pos, pos + length + 1, QJsonObject{{"after", 3.0}, {"before", 0.0}}});
        body.encoded_text += line;
        if (i + 1 < LINES)
            body.encoded_text += u'\n';
        pos += length + 1;
    }
    return body;
}

void BM_SetPlainTextFloor(benchmark::State &state, Formatting formatting)
{
    const QString plain = glyphrun::decode_runs(formatted_body(formatting).encoded_text).plain;
    shellview::SmartPasteTextEdit editor;
    for (auto _ : state)
        editor.document()->setPlainText(plain);
}
BENCHMARK_CAPTURE(BM_SetPlainTextFloor, every_kind, Formatting::EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SetPlainTextFloor, one_bold_word, Formatting::OneBoldWord)->Unit(benchmark::kMillisecond);

// A second floor: the finished document's own fragments written back with their ready-made
// formats through QTextCursor, without decoding, validation, emoji or spacing: what the
// document model alone costs for this much formatting.
void BM_InsertFragmentsFloor(benchmark::State &state, Formatting formatting)
{
    shellview::SmartPasteTextEdit loaded;
    shellview::set_body_field_from_encoded(&loaded, formatted_body(formatting));
    struct Fragment {
        QString text;
        QTextCharFormat format;
    };
    struct Block {
        QTextBlockFormat format;
        QTextCharFormat char_format;
        QList<Fragment> fragments;
    };
    QList<Block> blocks;
    for (QTextBlock block = loaded.document()->begin(); block.isValid(); block = block.next()) {
        Block &copy = blocks.emplace_back(Block{block.blockFormat(), block.charFormat(), {}});
        for (auto it = block.begin(); !it.atEnd(); ++it)
            copy.fragments.append({it.fragment().text(), it.fragment().charFormat()});
    }
    shellview::SmartPasteTextEdit editor;
    QTextDocument *doc = editor.document();
    doc->setUndoRedoEnabled(false);
    for (auto _ : state) {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        doc->clear();
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(blocks[i].format, blocks[i].char_format);
            for (const Fragment &fragment : std::as_const(blocks[i].fragments))
                cursor.insertText(fragment.text, fragment.format);
        }
        cursor.endEditBlock();
    }
}
BENCHMARK_CAPTURE(BM_InsertFragmentsFloor, every_kind, Formatting::EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InsertFragmentsFloor, one_bold_word, Formatting::OneBoldWord)->Unit(benchmark::kMillisecond);

void BM_LoadBody(benchmark::State &state, Formatting formatting)
{
    const glyphrun::SnippetBody body = formatted_body(formatting);
    shellview::SmartPasteTextEdit editor;
    for (auto _ : state)
        shellview::set_body_field_from_encoded(&editor, body);
}
BENCHMARK_CAPTURE(BM_LoadBody, every_kind, Formatting::EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBody, one_bold_word, Formatting::OneBoldWord)->Unit(benchmark::kMillisecond);

// 2,000 lines with one emoji each: a single emoji beside a skin-tone and a joined sequence, which
// must cost no more than the single emoji to find and show as pictures.
void BM_LoadEmojiBody(benchmark::State &state, const QString &emoji)
{
    QStringList lines;
    for (int i = 0; i < LINES; ++i)
        lines.append(QStringLiteral("Line ") + QString::number(i) + u' ' + emoji + QStringLiteral(" and some text"));
    const glyphrun::SnippetBody body{lines.join(u'\n'), {}, {}, {}, {}};
    shellview::SmartPasteTextEdit editor;
    for (auto _ : state)
        shellview::set_body_field_from_encoded(&editor, body);
}
BENCHMARK_CAPTURE(BM_LoadEmojiBody, single_emoji, QStringLiteral("\U0001F44D"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadEmojiBody, skin_tone_sequence, QStringLiteral("\U0001F44D\U0001F3FD"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadEmojiBody, joined_sequence, QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F4BB"))
    ->Unit(benchmark::kMillisecond);

// The same load into an editor on screen, whose document is laid out at the editor's width:
// the load must not wait for the layout of the whole body.
void BM_LoadBodyShown(benchmark::State &state, Formatting formatting)
{
    const glyphrun::SnippetBody body = formatted_body(formatting);
    shellview::SmartPasteTextEdit editor;
    editor.resize(600, 400);
    editor.show();
    for (auto _ : state)
        shellview::set_body_field_from_encoded(&editor, body);
}
BENCHMARK_CAPTURE(BM_LoadBodyShown, every_kind, Formatting::EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBodyShown, one_bold_word, Formatting::OneBoldWord)->Unit(benchmark::kMillisecond);

void BM_StoreBody(benchmark::State &state, Formatting formatting)
{
    shellview::SmartPasteTextEdit editor;
    shellview::set_body_field_from_encoded(&editor, formatted_body(formatting));
    for (auto _ : state)
        benchmark::DoNotOptimize(shellview::encode_body_field(&editor));
}
BENCHMARK_CAPTURE(BM_StoreBody, every_kind, Formatting::EveryKind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreBody, one_bold_word, Formatting::OneBoldWord)->Unit(benchmark::kMillisecond);

} // namespace
