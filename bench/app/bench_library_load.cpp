// What the loader does with a library of 100,000 formatted snippets before the main window can
// be built: parsing the file's text into records, indexing them, and the command table's entries
// that the writer thread builds from them. Each step alone, so that a change to one shows; and
// the whole load from the file as at start-up, in a fresh process, whose memory is all new pages
// (a repeated parse in one process reuses the memory the last one freed, and is far cheaper).
// Beside it, the writer thread's part of every saved edit and counted use: the whole library
// written to its file atomically.
#include "large_library.h"
#include "library_file.h"
#include "library_index.h"
#include "library_records.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *LOAD_ONCE = "--load-once";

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

void BM_WriteLibrary(benchmark::State &state)
{
    const app::ParsedLibrary parsed = app::parse_library(library_text(int(state.range(0))));
    QTemporaryDir folder;
    const QString path = folder.filePath("library.json");
    for (auto _ : state) {
        QString error;
        if (!app::write_library(path, parsed.records, parsed.header, error).exists) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
}

// The file loaded in this process: prints the seconds it took, or an error.
int load_once(const char *path)
{
    QElapsedTimer clock;
    clock.start();
    // Read, parsed and indexed, as the loader does it.
    const app::ReadLibrary read = app::read_library(QString::fromLocal8Bit(path));
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!read.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}

QString this_program;

void BM_LoadInFreshProcess(benchmark::State &state)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("library.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(library_text(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the library");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess process;
        process.start(this_program, {LOAD_ONCE, file.fileName()});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
        state.SetIterationTime(process.readAllStandardOutput().trimmed().toDouble());
    }
}

BENCHMARK(BM_ParseLibrary)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexLibrary)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandEntries)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteLibrary)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadInFreshProcess)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], LOAD_ONCE) == 0)
        return load_once(argv[2]);
    this_program = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
