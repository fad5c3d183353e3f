// A micro-benchmark with stand-ins, not the real road (that is bench_real_expansion): from the
// Space that completes a command to the Ctrl+V that pastes the snippet, through the real listener,
// insertion, host window, clipboard and snippet library (the use is counted; the file is written
// later on its own thread), with stand-ins for the keyboard and the window probe, and a clock that
// only notes the pauses. Repeated expansions and the first one of a command are measured apart,
// since the first builds what the later ones reuse; so are a small library and one of 100,000
// formatted snippets, where the work must stay the same.
#include "expansion_snippets.h"
#include "host_calls.h"
#include "inserter.h"
#include "large_library.h"
#include "listener.h"
#include "office_roads.h"
#include "snippet_host.h"
#include "snippet_library.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when Ctrl+V goes out; every other key is dropped.
class PasteTimer final : public platform::Keyboard {
public:
    bool install(platform::KeySink) override { return true; }
    void remove() override {}
    bool send(std::string_view chord) override
    {
        if (chord == "ctrl+v")
            pasted = Clock::now();
        return true;
    }
    bool hold_keys() override { return true; }
    bool pass_on(std::span<const platform::KeyEvent>) override { return true; }
    bool release_keys() override { return true; }
    Clock::time_point pasted;
};

// A plain text editor in front: the clipboard road, with Word-flavoured HTML.
class EditorInFront final : public platform::WindowProbe {
public:
    platform::WindowHandle foreground() override { return 1; }
    std::string class_name(platform::WindowHandle) override { return "Notepad"; }
    std::string title(platform::WindowHandle) override { return "notes"; }
    platform::WindowHandle focused_control(platform::WindowHandle) override { return 0; }
    std::string process_image(platform::WindowHandle) override { return "C:\\Windows\\notepad.exe"; }
};

// No Word or Outlook here: the clipboard road serves the editor in front.
class NoOffice final : public hotkeys::OfficeRoads {
public:
    bool word_rich_paste(const glyphrun::SnippetBody &, platform::WindowHandle, hotkeys::RoadServices &) override
    {
        return false;
    }
    hotkeys::OutlookPaste outlook_keep_source_paste(const glyphrun::SnippetBody &, platform::WindowHandle,
                                                    hotkeys::RoadServices &) override
    {
        return hotkeys::OutlookPaste::CannotStart;
    }
};

class NotingClock final : public platform::Clock {
public:
    void sleep(std::chrono::milliseconds) override {}
};

struct Program {
    QTemporaryDir folder;
    std::unique_ptr<app::SnippetLibrary> library;
    std::unique_ptr<app::SnippetHost> host;
    PasteTimer keyboard;
    EditorInFront windows;
    NotingClock clock;
    hotkeys::HostCalls calls;
    NoOffice office;
    std::unique_ptr<hotkeys::Inserter> inserter = fresh_inserter();
    hotkeys::Listener listener{keyboard, windows, clock, calls,
                               [this](const glyphrun::SnippetBody &body, platform::WindowHandle front, auto due) {
                                   return inserter->type_text(body, front, due);
                               }};

    // An inserter that has built nothing yet, as after the program starts.
    std::unique_ptr<hotkeys::Inserter> fresh_inserter()
    {
        return std::make_unique<hotkeys::Inserter>(windows, keyboard, clock, calls, office);
    }

    // The signature and the long snippet among more formatted snippets, library_size in all.
    explicit Program(int library_size)
    {
        QJsonArray snippets{signature_snippet().record, long_formatted_snippet().record};
        for (int i = 0; snippets.size() < library_size; ++i)
            snippets.append(formatted_snippet(i));
        const QString path = folder.filePath("library.json");
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QJsonDocument(QJsonObject{{"snippets", snippets}}).toJson());
        file.commit();
        library = std::make_unique<app::SnippetLibrary>(path);
        library->load();
        host = std::make_unique<app::SnippetHost>(*library);
        calls.set(host.get());
        listener.rebuild_commands(library->command_entries());
    }
    ~Program() { calls.set(nullptr); }

    // Types the command on a thread of its own, as the hook does, while this (GUI) thread serves
    // the host window's calls; returns the time from the Space to Ctrl+V.
    double expand(const QString &command)
    {
        // The GUI thread sleeps in its event loop until a call or the end wakes it, as in the
        // program; spinning instead would starve the typing thread on a single pinned core.
        QEventLoop gui_loop;
        Clock::time_point space;
        std::thread typing([&] {
            for (const QChar c : command)
                listener.handle_key({true, QString(c).toStdString(), {}});
            space = Clock::now();
            listener.handle_key({true, "space", {}});
            QMetaObject::invokeMethod(&gui_loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        gui_loop.exec();
        typing.join();
        // The window in front pastes: the snippet is read, and the next expansion need not wait
        // for it to be (the clipboard keeps an unread snippet for the paste patience, 2 s).
        if (const QMimeData *pasted = QGuiApplication::clipboard()->mimeData())
            pasted->html();
        return std::chrono::duration<double>(keyboard.pasted - space).count();
    }
};

constexpr int SMALL_LIBRARY = 10;
constexpr int LARGE_LIBRARY = 100000;

// A command expanded again: what its first expansion built for the clipboard is reused.
void stand_in_expansion(benchmark::State &state, const QString &command, int library_size = SMALL_LIBRARY)
{
    Program program(library_size);
    program.expand(command);
    for (auto _ : state)
        state.SetIterationTime(program.expand(command));
}

// The first expansion of a command since the program started (or since its snippet changed).
void stand_in_first_expansion(benchmark::State &state, const QString &command)
{
    Program program(SMALL_LIBRARY);
    for (auto _ : state) {
        program.inserter = program.fresh_inserter();
        state.SetIterationTime(program.expand(command));
    }
}

BENCHMARK_CAPTURE(stand_in_expansion, sig, QString("+sig"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stand_in_expansion, sig_among_100000, QString("+sig"), LARGE_LIBRARY)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stand_in_expansion, formatted_2000_lines, QString("+long"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stand_in_first_expansion, sig, QString("+sig"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stand_in_first_expansion, formatted_2000_lines, QString("+long"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
