// Pasting about 1 MB of Word-style clipboard HTML into an empty body editor, against
// QTextDocument::setHtml of the same HTML as the floor. Goal: within 2x of the floor, ratio
// taken from one run. Also a long styled plain text, whose cost must grow with its length only.
#include "editor/smart_paste_text_edit.h"
#include "paste/html_tables.h"
#include "paste/paste_pipeline.h"
#include "paste/word_html_cleanup.h"
#include "paste/word_spacing.h"

#include <benchmark/benchmark.h>

#include <QMimeData>
#include <QTextDocument>

namespace {

struct Editor : shellview::SmartPasteTextEdit {
    using SmartPasteTextEdit::insertFromMimeData;
};

// Word's clipboard shape: commented style block with an @page rule, list paragraphs with
// literal markers, spaced paragraphs with sized bold runs, border rules and a table now and then.
QString word_html(qsizetype target_bytes)
{
    QString html = QStringLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:w=\"urn:schemas-microsoft-com:office:word\">"
        "<head><meta name=ProgId content=Word.Document><style><!--\n"
        "p.MsoNormal, li.MsoNormal "
        "{margin:0cm;margin-bottom:8.0pt;line-height:107%;font-size:11.0pt;font-family:\"Calibri\",sans-serif;}\n"
        "p.MsoListParagraph {margin-top:0cm;margin-bottom:0cm;margin-left:36.0pt;line-height:107%;}\n"
        "td {font-size:10.0pt;font-family:\"Calibri\";}\n.xl65 {font-weight:700;}\n"
        "@page WordSection1 {size:595.3pt 841.9pt;}\ndiv.WordSection1 {page:WordSection1;}\n--></style></head>"
        "<body lang=EN-GB><!--StartFragment-->\n");
    for (int i = 0; html.size() < target_bytes; ++i) {
        html +=
            QStringLiteral("<p class=MsoNormal><span style='font-size:12.0pt'>Paragraph %1 with <b>bold words</b> and "
                           "<i>italic ones</i>, a <a href=\"https://example.com/%1\">link</a> and more text to fill "
                           "the line.<o:p></o:p></span></p>\n")
                .arg(i);
        html += QStringLiteral("<p class=MsoListParagraph style='text-indent:-18.0pt;mso-list:l0 level1 lfo1'>"
                               "<![if !supportLists]><span style='font-family:Symbol'>\u00B7<span style='font:7.0pt "
                               "\"Times New Roman\"'>&nbsp;&nbsp;&nbsp; </span></span><![endif]>Item %1</p>\n")
                    .arg(i);
        if (i % 20 == 0)
            html += QStringLiteral(
                        "<div style='mso-element:para-border-div;border:none;border-bottom:solid windowtext 1.0pt'>"
                        "<p class=MsoNormal><o:p>&nbsp;</o:p></p></div>\n"
                        "<table><tr><td class=xl65>Name</td><td>Value %1</td></tr></table>\n")
                        .arg(i);
    }
    return html + QStringLiteral("<!--EndFragment--></body></html>");
}

const QString &document_html()
{
    static const QString html = word_html(1 << 20);
    return html;
}

void BM_QtSetHtmlFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(document_html());
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(state.iterations() * document_html().size() * 2);
}
BENCHMARK(BM_QtSetHtmlFloor)->Unit(benchmark::kMillisecond);

void BM_PasteWordHtml(benchmark::State &state)
{
    QMimeData md;
    md.setHtml(document_html());
    for (auto _ : state) {
        Editor editor;
        editor.insertFromMimeData(&md);
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
    state.SetBytesProcessed(state.iterations() * document_html().size() * 2);
}
BENCHMARK(BM_PasteWordHtml)->Unit(benchmark::kMillisecond);

// The clean-up chain alone, without Qt's import.
void BM_CleanUpChain(benchmark::State &state)
{
    for (auto _ : state) {
        QString html = shellview::keep_empty_paragraphs(document_html());
        html = shellview::fix_word_style_comments(html);
        html = shellview::word_border_divs_to_hr(html);
        html = shellview::flatten_html_tables(html);
        benchmark::DoNotOptimize(shellview::word_spacing_for_qt(html).size());
    }
}
BENCHMARK(BM_CleanUpChain)->Unit(benchmark::kMillisecond);

// Each rewrite of the chain on the output of the ones before it.
void BM_CleanUpStep(benchmark::State &state)
{
    QString html = document_html();
    const int step = int(state.range(0));
    if (step > 0)
        html = shellview::keep_empty_paragraphs(html);
    if (step > 1)
        html = shellview::fix_word_style_comments(html);
    if (step > 2)
        html = shellview::word_border_divs_to_hr(html);
    if (step > 3)
        html = shellview::flatten_html_tables(html);
    for (auto _ : state) {
        switch (step) {
        case 0: benchmark::DoNotOptimize(shellview::keep_empty_paragraphs(html)); break;
        case 1: benchmark::DoNotOptimize(shellview::fix_word_style_comments(html)); break;
        case 2: benchmark::DoNotOptimize(shellview::word_border_divs_to_hr(html)); break;
        case 3: benchmark::DoNotOptimize(shellview::flatten_html_tables(html)); break;
        case 4: benchmark::DoNotOptimize(shellview::word_spacing_for_qt(html)); break;
        }
    }
}
BENCHMARK(BM_CleanUpStep)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Qt's import of the rewritten HTML, which carries the spacing encoding.
void BM_SetHtmlNormalized(benchmark::State &state)
{
    const QString html = shellview::normalized_paste_html(document_html());
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_SetHtmlNormalized)->Unit(benchmark::kMillisecond);

// Unclosed markup: every rewrite must stay one pass over the text.
void BM_CleanUpUnclosedMarkup(benchmark::State &state)
{
    const QString hostile = QStringLiteral("<b<span<style<p <table<tr<td ").repeated(20000)
        + QStringLiteral("<![if !supportLists]>@page{/*<div style='mso-element:para-border-div'>").repeated(5000);
    for (auto _ : state) {
        QString html = shellview::keep_empty_paragraphs(hostile);
        html = shellview::fix_word_style_comments(html);
        html = shellview::word_border_divs_to_hr(html);
        html = shellview::flatten_html_tables(html);
        benchmark::DoNotOptimize(shellview::word_spacing_for_qt(html).size());
    }
}
BENCHMARK(BM_CleanUpUnclosedMarkup)->Unit(benchmark::kMillisecond);

// A long text in the stored form pasted as plain text (a snippet body copied out of another
// program): a bold word and an italic word on every line, each a style run of its own.
void BM_PastePlainStyledText(benchmark::State &state)
{
    QString text;
    for (int i = 0; i < state.range(0); ++i)
        text += QStringLiteral("Line %1 with \U0001D5EF\U0001D5FC\U0001D5F9\U0001D5F1 and \U0001D62A\U0001D635 words\n")
                    .arg(i);
    QMimeData md;
    md.setText(text);
    for (auto _ : state) {
        Editor editor;
        editor.insertFromMimeData(&md);
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_PastePlainStyledText)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
