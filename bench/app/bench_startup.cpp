// From process start to the main window shown, on a private X server: the program with a library
// of 1,000 and of 100,000 formatted snippets beside a bare Qt program with an empty main window.
// Each run also reports the resident memory at that moment (rss_mb). Goal: with 1,000 snippets
// the program within 3x of the bare program's time, its memory within 2x; under 1 s with both.

#include "large_library.h"
#include "private_x_server.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

double resident_mb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Starts the program and waits for "main window shown" on its error output.
void run_to_window(benchmark::State &state, const QString &program, const QProcessEnvironment &env)
{
    double memory = 0;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setReadChannel(QProcess::StandardError);
        QElapsedTimer clock;
        clock.start();
        process.start(program, {});
        QByteArray errors;
        // Reading a large library says nothing for a while: the wait is for the window, not a line.
        while (!errors.contains("main window shown") && process.waitForReadyRead(120000))
            errors += process.readAllStandardError();
        const double seconds = clock.nsecsElapsed() / 1e9;
        memory = resident_mb(process.processId());
        process.terminate();
        process.waitForFinished(20000);
        if (!errors.contains("main window shown")) {
            state.SkipWithError(errors.constData());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rss_mb"] = memory;
}

QProcessEnvironment environment(const QString &data_home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", data_home);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_LOGGING_RULES", "zub.app.debug=true");
    return env;
}

void BM_ProgramWithSnippets(benchmark::State &state)
{
    QTemporaryDir data_home;
    QDir().mkpath(data_home.filePath("ZubDesk"));
    QFile library(data_home.filePath("ZubDesk/library.json"));
    if (!library.open(QIODevice::WriteOnly) || library.write(large_library(int(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the library");
        return;
    }
    library.close();
    run_to_window(state, QStringLiteral(ZUB_SNIPPETS_PROGRAM), environment(data_home.path()));
}

void BM_BareQtMainWindow(benchmark::State &state)
{
    QTemporaryDir data_home;
    run_to_window(state, QStringLiteral(BARE_MAIN_WINDOW), environment(data_home.path()));
}

BENCHMARK(BM_BareQtMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProgramWithSnippets)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    PrivateXServer display;
    if (!display.running()) {
        std::fputs("Xvfb could not be started\n", stderr);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
