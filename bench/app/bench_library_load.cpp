// What the loader does with a library of 100,000 formatted snippets before the main window can
// be built: parsing the file's text into records, indexing them, and the command table's entries
// that the writer thread builds from them. Each step alone, so that a change to one shows.
#include "large_library.h"
#include "library_index.h"
#include "library_records.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray &library_text(int snippets)
{
    static const QByteArray text = large_library(snippets);
    return text;
}

void BM_ParseLibrary(benchmark::State &state)
{
    const QByteArray &text = library_text(int(state.range(0)));
    for (auto _ : state) {
        app::ParsedLibrary parsed = app::parse_library(text);
        if (!parsed.error.isEmpty())
            state.SkipWithError(qPrintable(parsed.error));
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_IndexLibrary(benchmark::State &state)
{
    const app::SnippetRecords records = app::parse_library(library_text(int(state.range(0)))).records;
    for (auto _ : state) {
        app::LibraryIndex index(records);
        benchmark::DoNotOptimize(index);
    }
}

void BM_CommandEntries(benchmark::State &state)
{
    const app::SnippetRecords records = app::parse_library(library_text(int(state.range(0)))).records;
    for (auto _ : state)
        benchmark::DoNotOptimize(app::command_entries(records));
}

BENCHMARK(BM_ParseLibrary)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexLibrary)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandEntries)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
