// The main window on a real library file of 1,000, 10,000 and 100,000 formatted snippets: a
// keystroke in the filter, choosing a snippet, switching the group and saving an edit, each
// timed from the user's action until the window has done its part and laid out and painted what
// changed (the save's file is written on the library's own thread meanwhile). Goal: under 16 ms
// each at 100,000 snippets.
#include "library_window_fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Times action (given the window and the step's number) and what the window then lays out and
// paints, on a window over a library of state.range(0) snippets.
template <typename Action>
void time_window(benchmark::State &state, Action action)
{
    WindowOnLibrary app_window(int(state.range(0)));
    if (!app_window.ready()) {
        state.SkipWithError("cannot open the library");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        action(*app_window.window, ++step, state);
        QCoreApplication::processEvents();
    }
}

void BM_FilterKeystroke(benchmark::State &state)
{
    // Typing a search word letter by letter, then clearing it.
    const QString word = QStringLiteral("reply 12");
    time_window(state, [&word](app::HostWindow &window, int step, benchmark::State &) {
        window.filterBar->setText(word.left(step % (word.size() + 1)));
    });
}

void BM_SelectSnippet(benchmark::State &state)
{
    time_window(state, [](app::HostWindow &window, int step, benchmark::State &) {
        window.snippetList->setCurrentRow(step % 10);
    });
}

void BM_GroupSwitch(benchmark::State &state)
{
    time_window(state, [](app::HostWindow &window, int step, benchmark::State &) {
        window.groupList->setCurrentRow(step % window.groupList->count());
    });
}

// The window's part of a save: checking, handing the library to the writer and showing the
// result; the writer's answer is taken when it has come. The edit itself is not timed.
void BM_SaveEdit(benchmark::State &state)
{
    time_window(state, [](app::HostWindow &window, int step, benchmark::State &timing) {
        timing.PauseTiming();
        if (step == 1)
            window.snippetList->setCurrentRow(0);
        window.nameField->setText(QStringLiteral("Renamed reply %1").arg(step));
        timing.ResumeTiming();
        window.save_snippet();
    });
}

// A group and a snippet that a file holds with a name of a megabyte each: switching to that group
// (its name goes into the group selector) and back, and opening the snippet. Goal: under 16 ms, as
// for any name.
void BM_HugeNames(benchmark::State &state)
{
    const QString huge(1 << 20, u'N');
    const QJsonArray snippets{
        QJsonObject{{"name", huge}, {"group", huge}, {"command", "+huge"}, {"encoded_text", "x"}},
        QJsonObject{{"name", "Short"}, {"group", "Mail"}, {"command", "+s"}, {"encoded_text", "y"}}};
    WindowOnLibrary app_window(QJsonDocument(QJsonObject{{"snippets", snippets}}).toJson());
    if (!app_window.ready()) {
        state.SkipWithError("cannot open the library");
        return;
    }
    app::HostWindow &window = *app_window.window;
    int step = 0;
    for (auto _ : state) {
        window.groupList->setCurrentRow(++step % 2);
        if (window.snippetList->count() > 0)
            window.snippetList->setCurrentRow(0);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_FilterKeystroke)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectSnippet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupSwitch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEdit)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeNames)->Unit(benchmark::kMillisecond);

} // namespace
