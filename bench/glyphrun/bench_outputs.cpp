// The outputs of an insertion on a long snippet: 2,000 lines, runs on every line.
// Goal: each well under 5 ms, so inserting a long snippet never feels slow.

#include <glyphrun/clipboard_html.h>
#include <glyphrun/codec.h>
#include <glyphrun/line_breaks.h>

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonObject>

using namespace glyphrun;

namespace {

constexpr int LINES = 2000;

// Ordinary lines with a bold word, bullet and numbered lines, blank lines between ordinary
// lines (which protection turns into gaps) and trailing no-break spaces; every line has a
// font, a size and a link run, every fourth line paragraph spacing.
SnippetBody long_body()
{
    SnippetBody body;
    qsizetype pos = 0;
    for (int k = 0; k < LINES; ++k) {
        QString line;
        switch (k % 8) {
        case 0: line = QStringLiteral("Heading %1 ").arg(k) + encode_run(u"bold", true); break;
        case 1: case 3: line = QStringLiteral("Some ordinary text on line %1").arg(k); break;
        case 2: case 6: line = QStringLiteral("  "); break;
        case 4: line = QStringLiteral("\u2022 item %1").arg(k); break;
        case 5: line = QStringLiteral("%1. step").arg(k); break;
        case 7: line = QStringLiteral("closing words\u00a0\u00a0"); break;
        }
        const qsizetype length = decode_runs(line).plain.size();
        body.encoded_text += line;
        if (k + 1 < LINES)
            body.encoded_text += u'\n';
        body.font_runs.append(QJsonArray{pos, pos + length, QStringLiteral("Segoe UI")});
        body.size_runs.append(QJsonArray{pos, pos + length, 10.8});
        body.link_runs.append(QJsonArray{pos, pos + 1, QStringLiteral("https://example.test/?a=1&b=2")});
        if (k % 4 == 0)
            body.para_runs.append(QJsonArray{pos, pos + length + 1, QJsonObject{{"before", 6}, {"after", 6}}});
        pos += length + 1;
    }
    return body;
}

void BM_build_html_for_clipboard(benchmark::State &state)
{
    const SnippetBody body = long_body();
    const Decoded decoded = decode_runs(body.encoded_text);
    HtmlOptions options;
    options.para_runs = body.para_runs;
    for (auto _ : state)
        benchmark::DoNotOptimize(build_html_for_clipboard(decoded.plain, decoded.style_runs, body.font_runs,
                                                          body.size_runs, body.link_runs, options));
}
BENCHMARK(BM_build_html_for_clipboard)->Unit(benchmark::kMillisecond);

void BM_protect_line_breaks_ex(benchmark::State &state)
{
    const SnippetBody body = long_body();
    for (auto _ : state)
        benchmark::DoNotOptimize(protect_line_breaks_ex(body));
}
BENCHMARK(BM_protect_line_breaks_ex)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
