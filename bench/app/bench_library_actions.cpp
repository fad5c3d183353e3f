// The main window's other actions on a real library file of 10,000 and 100,000 formatted
// snippets, in 20 groups or in 2 (a group of 50,000 at 100,000): selecting every snippet of the
// group, putting that selection back after Cancel, deleting them, deleting and renaming a group,
// moving a snippet to another group, adding a snippet and a group, clearing the filter, the file
// read again after an outside change, and closing the window with an edit to write. Each is timed
// from the user's action until the window has done its part and laid out and painted what changed;
// the outside change by the longest time the window did not answer meanwhile. Goal: no action
// holds the window for a second or more at 100,000 snippets; closing also waits for the last
// write of the file, which takes as long as the file's size needs.
#include "library_window_fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace {

int snippets_of(const benchmark::State &state)
{
    return int(state.range(0));
}

int groups_of(const benchmark::State &state)
{
    return int(state.range(1));
}

// Times action on a window opened anew for each step (its opening not timed), with the questions
// answered as set.
template <typename Prepare, typename Action>
void time_on_fresh_window(benchmark::State &state, Prepare prepare, Action action)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto app_window = std::make_unique<WindowOnLibrary>(snippets_of(state), groups_of(state));
        if (!app_window->ready()) {
            state.SkipWithError("cannot open the library");
            return;
        }
        prepare(*app_window);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        action(*app_window);
        QCoreApplication::processEvents();
        state.PauseTiming();
        app_window.reset();
        state.ResumeTiming();
    }
}

void no_preparation(WindowOnLibrary &)
{
}

void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_SelectAllSnippets(benchmark::State &state)
{
    time_on_fresh_window(state, no_preparation, [](WindowOnLibrary &on) {
        on.window->snippetList->setFocus();
        press(on.window->snippetList, Qt::Key_A, Qt::ControlModifier);
    });
}

// With every snippet of the group selected and the form edited, another group is chosen and the
// question about the unsaved edit cancelled: the selection is put back.
void BM_CancelGroupChangeWithAllSelected(benchmark::State &state)
{
    time_on_fresh_window(
        state,
        [](WindowOnLibrary &on) {
            on.answers->unsaved = app::UnsavedChoice::Cancel;
            on.window->snippetList->setCurrentRow(0);
            on.window->snippetList->selectAll();
            on.window->nameField->setText(QStringLiteral("Edited"));
        },
        [](WindowOnLibrary &on) { on.window->groupList->setCurrentRow(1); });
}

void BM_DeleteAllSnippetsOfGroup(benchmark::State &state)
{
    time_on_fresh_window(
        state,
        [](WindowOnLibrary &on) {
            on.answers->confirm = true;
            on.window->snippetList->selectAll();
        },
        [](WindowOnLibrary &on) { press(on.window->snippetList, Qt::Key_Delete); });
}

void BM_DeleteGroup(benchmark::State &state)
{
    time_on_fresh_window(
        state, [](WindowOnLibrary &on) { on.answers->confirm = true; },
        [](WindowOnLibrary &on) { press(on.window->groupList, Qt::Key_Delete); });
}

void BM_RenameGroup(benchmark::State &state)
{
    time_on_fresh_window(
        state, [](WindowOnLibrary &on) { on.answers->text = QStringLiteral("Renamed group"); },
        [](WindowOnLibrary &on) { emit on.window->groupList->itemDoubleClicked(on.window->groupList->item(0)); });
}

void BM_MoveSnippetToOtherGroup(benchmark::State &state)
{
    time_on_fresh_window(
        state,
        [](WindowOnLibrary &on) {
            on.window->snippetList->setCurrentRow(0);
            on.window->comboGroupBtn->setText(on.window->groupList->item(1)->text());
        },
        [](WindowOnLibrary &on) { on.window->save_snippet(); });
}

void BM_AddSnippet(benchmark::State &state)
{
    time_on_fresh_window(
        state, [](WindowOnLibrary &on) { on.answers->text = QStringLiteral("A new snippet"); },
        [](WindowOnLibrary &on) { on.window->btnAddSnippet->click(); });
}

void BM_AddGroup(benchmark::State &state)
{
    time_on_fresh_window(
        state, [](WindowOnLibrary &on) { on.answers->text = QStringLiteral("A new group"); },
        [](WindowOnLibrary &on) { on.window->btnAddGroup->click(); });
}

void BM_ClearFilter(benchmark::State &state)
{
    time_on_fresh_window(
        state, [](WindowOnLibrary &on) { on.window->filterBar->setText(QStringLiteral("reply 12")); },
        [](WindowOnLibrary &on) { on.window->filterBar->clear(); });
}

void BM_CloseAfterEdit(benchmark::State &state)
{
    time_on_fresh_window(
        state,
        [](WindowOnLibrary &on) {
            on.window->snippetList->setCurrentRow(0);
            on.window->nameField->setText(QStringLiteral("Renamed reply"));
            on.window->save_snippet();
        },
        [](WindowOnLibrary &on) { on.window->close(); });
}

// Someone else changes one snippet in the file; timed is the longest the window's thread was busy
// at once between the change and the window showing it.
void BM_OutsideChange(benchmark::State &state)
{
    auto on = std::make_unique<WindowOnLibrary>(snippets_of(state), groups_of(state));
    if (!on->ready()) {
        state.SkipWithError("cannot open the library");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        QJsonDocument changed = QJsonDocument::fromJson(large_library(snippets_of(state), groups_of(state)));
        QJsonObject root = changed.object();
        QJsonArray snippets = root.value("snippets").toArray();
        QJsonObject first = snippets.at(0).toObject();
        first.insert("name", QStringLiteral("Changed outside %1").arg(++step));
        snippets.replace(0, first);
        root.insert("snippets", snippets);
        bool shown = false;
        const QMetaObject::Connection seen =
            QObject::connect(on->library.get(), &app::SnippetLibrary::snippets_changed, [&shown] { shown = true; });
        QSaveFile file(on->path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit()) {
            state.SkipWithError("cannot write the library");
            return;
        }
        QElapsedTimer beat;
        beat.start();
        qint64 longest = 0;
        while (!shown) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest = std::max(longest, beat.restart());
        }
        QCoreApplication::processEvents();
        longest = std::max(longest, beat.restart());
        QObject::disconnect(seen);
        state.SetIterationTime(double(longest) / 1000);
    }
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"snippets", "groups"});
    for (const int snippets : {10000, 100000})
        for (const int groups : {20, 2})
            benchmark->Args({snippets, groups});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_SelectAllSnippets)->Apply(sizes);
BENCHMARK(BM_CancelGroupChangeWithAllSelected)->Apply(sizes);
BENCHMARK(BM_DeleteAllSnippetsOfGroup)->Apply(sizes);
BENCHMARK(BM_DeleteGroup)->Apply(sizes);
BENCHMARK(BM_RenameGroup)->Apply(sizes);
BENCHMARK(BM_MoveSnippetToOtherGroup)->Apply(sizes);
BENCHMARK(BM_AddSnippet)->Apply(sizes);
BENCHMARK(BM_AddGroup)->Apply(sizes);
BENCHMARK(BM_ClearFilter)->Apply(sizes);
BENCHMARK(BM_CloseAfterEdit)->Apply(sizes);
BENCHMARK(BM_OutsideChange)->Apply(sizes)->UseManualTime();

} // namespace
