// Building the main window and bringing it up to its first paint, beside a bare QMainWindow with
// an empty central widget shown the same way, both under the light application theme. Goal: the
// main window's build, show and first paint under 150 ms and within 10 times the bare window's.
#include "bench_window.h"
#include "shellview/app_theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

namespace {

// Flags the window's first paint; every widget of a window is painted in the same pass.
class PaintProbe : public QObject {
public:
    bool painted = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void show_until_painted(QMainWindow &window)
{
    PaintProbe probe;
    window.installEventFilter(&probe);
    window.show();
    while (!probe.painted)
        QCoreApplication::processEvents();
    window.removeEventFilter(&probe);
}

// Times making a window (and, when asked, showing it up to its first paint) under the light
// theme; taking the window down again is not timed.
template <typename MakeWindow>
void time_windows(benchmark::State &state, MakeWindow make_window, bool show)
{
    shellview::apply_app_theme(false);
    for (auto _ : state) {
        QMainWindow *window = make_window();
        if (show)
            show_until_painted(*window);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
    qApp->setStyleSheet(QString());
}

QMainWindow *bare_window()
{
    auto *window = new QMainWindow;
    window->setCentralWidget(new QWidget);
    window->resize(1480, 880);
    return window;
}

QMainWindow *main_window()
{
    auto *window = new BenchWindow;
    window->_build_ui();
    return window;
}

void BM_BareWindowShowAndPaint(benchmark::State &state)
{
    time_windows(state, bare_window, true);
}
BENCHMARK(BM_BareWindowShowAndPaint)->Unit(benchmark::kMillisecond);

void BM_MainWindowBuildUi(benchmark::State &state)
{
    time_windows(state, main_window, false);
}
BENCHMARK(BM_MainWindowBuildUi)->Unit(benchmark::kMillisecond);

void BM_MainWindowBuildShowAndPaint(benchmark::State &state)
{
    time_windows(state, main_window, true);
}
BENCHMARK(BM_MainWindowBuildShowAndPaint)->Unit(benchmark::kMillisecond);

} // namespace
