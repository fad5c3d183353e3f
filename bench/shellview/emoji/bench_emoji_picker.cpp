// Opening the emoji picker over the program's catalogue up to its first paint, with its icons
// not yet rendered and after a warm-up; and one warm-up tick of six icons. Goals: under 100 ms to
// open after the warm-up, and no tick longer than 16 ms (one frame), so that the window never
// stutters while the icons warm up. Cold icons come from a pixel ratio not used before, as the
// icon cache keeps everything it renders for the life of the process.
#include "emoji/emoji_catalogue.h"
#include "emoji/emoji_picker.h"
#include "emoji/emoji_warm_up.h"
#include "first_paint.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using shellview::EmojiPicker;
using shellview::EmojiWarmUp;

// Opens a picker as the emoji button does, under a window's top-left corner, and runs the
// event loop until it has painted.
EmojiPicker *open_until_painted(QWidget &window, double dpr)
{
    auto *picker = new EmojiPicker(shellview::load_emoji_categories(), true, dpr, &window);
    picker->place_next_to(&window);
    show_until_painted(*picker);
    return picker;
}

QStringList catalogue_emojis()
{
    QStringList emojis;
    for (const shellview::EmojiCategory &category : shellview::load_emoji_categories()) {
        for (const shellview::EmojiEntry &entry : category.emojis)
            emojis.append(entry.c);
    }
    return emojis;
}

// Closing and deleting a picker is not timed.
void time_openings(benchmark::State &state, double (*dpr_of)(int iteration))
{
    QWidget window;
    window.resize(400, 100);
    window.show();
    int iteration = 0;
    for (auto _ : state) {
        EmojiPicker *picker = open_until_painted(window, dpr_of(iteration++));
        state.PauseTiming();
        picker->close();
        delete picker;
        state.ResumeTiming();
    }
}

// Every opening at a ratio of its own: 1.01, 1.02 ...
double fresh_ratio(int iteration)
{
    return 1.01 + iteration / 100.0;
}

void BM_OpenPickerFirstTime(benchmark::State &state)
{
    time_openings(state, fresh_ratio);
}
BENCHMARK(BM_OpenPickerFirstTime)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_OpenPickerAfterWarmUp(benchmark::State &state)
{
    // A pass deletes itself after its last tick, so it lives on the heap under an owner.
    QObject owner;
    auto *pass = new EmojiWarmUp(catalogue_emojis(), 1.0, &owner);
    while (!pass->tick().isEmpty()) {}
    // The category icons are not warmed: the first opening renders them.
    QWidget window;
    delete open_until_painted(window, 1.0);
    time_openings(state, [](int) { return 1.0; });
}
BENCHMARK(BM_OpenPickerAfterWarmUp)->Unit(benchmark::kMillisecond);

// One tick of a first pass at a ratio not used before (a high-density screen's, where the icons
// are largest). Beside the mean, the longest tick: max_tick_ms as the clock on the wall saw it,
// and max_tick_cpu_ms, the processor time it took, which other programs on a busy machine do not
// stretch.
void BM_WarmUpTick(benchmark::State &state)
{
    const QStringList emojis = catalogue_emojis();
    QObject owner;
    int passes = 0;
    auto *pass = new EmojiWarmUp(emojis, 2.01, &owner);
    double longest_ms = 0;
    double longest_cpu_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpu_start = std::clock();
        const QList<QIcon> icons = pass->tick();
        const double cpu_ms = 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longest_ms = std::max(longest_ms, took.count());
        longest_cpu_ms = std::max(longest_cpu_ms, cpu_ms);
        if (icons.size() < EmojiWarmUp::CHUNK) {
            state.PauseTiming();
            delete pass;
            pass = new EmojiWarmUp(emojis, 2.02 + ++passes / 100.0, &owner);
            state.ResumeTiming();
        }
    }
    state.counters["max_tick_ms"] = longest_ms;
    state.counters["max_tick_cpu_ms"] = longest_cpu_ms;
}
BENCHMARK(BM_WarmUpTick)->Unit(benchmark::kMillisecond);

} // namespace
