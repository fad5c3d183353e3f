// encode_runs and decode_runs over about 1 MB of mixed styled text, beside NFC normalisation
// of the same encoded text as the floor. Goal: decode within 3x of the floor.

#include <glyphrun/codec.h>

#include <benchmark/benchmark.h>

#include <QString>

#include <random>

using namespace glyphrun;

namespace {

struct Sample {
    QString plain;
    QList<StyleRun> runs;
    QString encoded;
};

// Words of ASCII, accented Latin, digits and emoji with line and soft breaks; about one word
// in three bold, italic or underlined, so styled letters and underline marks are frequent.
const Sample &sample()
{
    static const Sample s = [] {
        const QStringList words{QStringLiteral("snippet"), QStringLiteral("caf\u00e9"), QStringLiteral("2026"),
                                QStringLiteral("r\u00e9sum\u00e9"), QStringLiteral("Stra\u00dfe"),
                                QStringLiteral("\U0001F600"), QStringLiteral("na\u00efve,"), QStringLiteral("Zub"),
                                QStringLiteral("\u2022 item"), QStringLiteral("\U0001F44D\U0001F3FD")};
        std::mt19937 random(7);
        Sample out;
        qsizetype length = 0;
        while (out.plain.size() < 400'000) {
            const QString word = words[qsizetype(random() % words.size())];
            const qsizetype points = word.toUcs4().size();
            if (const unsigned style = random() % 6; style < 3)
                out.runs.append({length, length + points, style == 0, style == 1, style == 2 || random() % 2 == 0});
            out.plain += word;
            const unsigned gap = random() % 12;
            out.plain += gap == 0 ? QChar(u'\n') : gap == 1 ? QChar(0x2028) : QChar(u' ');
            length += points + 1;
        }
        out.encoded = encode_runs(out.plain, out.runs);
        return out;
    }();
    return s;
}

void set_bytes(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * sample().encoded.size() * qsizetype(sizeof(QChar)));
}

void BM_EncodeRuns(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_runs(sample().plain, sample().runs));
    set_bytes(state);
}

void BM_DecodeRuns(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_runs(sample().encoded));
    set_bytes(state);
}

void BM_NormalizeNfcFloor(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sample().encoded.normalized(QString::NormalizationForm_C));
    set_bytes(state);
}

} // namespace

BENCHMARK(BM_EncodeRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeNfcFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
