// Reading a 10 MB reply stream as it arrives in pieces of 1 to 64 KB, beside a plain line split of
// the same bytes (the floor: finding the line ends and nothing else), the reader's own line
// handling alone (the same bytes with every data line turned into one it skips), and the time from
// the first byte of a reply to its first text piece.
#include "event_stream.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QStringList>

namespace {

// One event as the service sends it: a chunk of answer text with the usual metadata around it.
QByteArray event(int index)
{
    const QByteArray text = "Thank you for your message, we have looked into your order " + QByteArray::number(index)
        + " and the parcel \\u00e9 leaves our warehouse tomorrow morning.";
    return "data: {\"candidates\": [{\"content\": {\"parts\": [{\"text\": \"" + text
        + "\"}],\"role\": \"model\"},\"index\": 0}],\"usageMetadata\": {\"promptTokenCount\": 312,"
          "\"candidatesTokenCount\": "
        + QByteArray::number(index)
        + ",\"totalTokenCount\": 400},"
          "\"modelVersion\": \"gemini-2.5-flash\",\"responseId\": \"b2dZaKq4Bv2Vz7IPwcK1kQ8\"}\r\n\r\n";
}

const QByteArray &stream()
{
    static const QByteArray bytes = [] {
        QByteArray all;
        for (int i = 0; all.size() < 10 * 1024 * 1024; ++i)
            all += event(i);
        return all;
    }();
    return bytes;
}

// The same bytes with "data: " turned into "data:_", a line the reader skips without decoding it.
const QByteArray &skipped_stream()
{
    static const QByteArray bytes = QByteArray(stream()).replace("data: ", "data:_");
    return bytes;
}

void read_stream(benchmark::State &state, const QByteArray &bytes)
{
    const qsizetype piece = state.range(0) * 1024;
    for (auto _ : state) {
        musecore::EventStreamParser parser;
        QStringList pieces;
        qsizetype count = 0;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            parser.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)), pieces);
            count += pieces.size();
            pieces.clear();
        }
        if (!parser.finish())
            state.SkipWithError("stream refused");
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_ReadStream(benchmark::State &state)
{
    read_stream(state, stream());
}

void BM_ReadStreamLinesOnly(benchmark::State &state)
{
    read_stream(state, skipped_stream());
}

// The floor: the same pieces cut into lines (a line torn between pieces is joined), no decoding.
void BM_PlainLineSplit(benchmark::State &state)
{
    const QByteArray &bytes = stream();
    const qsizetype piece = state.range(0) * 1024;
    for (auto _ : state) {
        QByteArray partial;
        qsizetype lines = 0;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            const QByteArrayView view = QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at));
            qsizetype start = 0;
            for (qsizetype end = view.indexOf('\n'); end >= 0; end = view.indexOf('\n', start)) {
                if (!partial.isEmpty()) {
                    partial.append(view.sliced(start, end - start));
                    partial.clear();
                }
                ++lines;
                start = end + 1;
            }
            partial.append(view.sliced(start));
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// From the first byte of a reply to its first text piece.
void BM_FirstPiece(benchmark::State &state)
{
    const QByteArray first = event(0);
    for (auto _ : state) {
        musecore::EventStreamParser parser;
        QStringList pieces;
        parser.feed(first, pieces);
        benchmark::DoNotOptimize(pieces);
    }
}

} // namespace

BENCHMARK(BM_ReadStream)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStreamLinesOnly)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineSplit)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPiece)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
