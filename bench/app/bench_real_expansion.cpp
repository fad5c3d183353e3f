// The program's own work per expansion on the real road: the real program on a private X server
// with a library of 10, 10,000 or 100,000 formatted snippets, a rich-text window in front, the
// command typed with XTest. Each expansion is timed from the Space to the Ctrl+V reaching the
// window, less the prescribed pauses (the Backspaces', 0.2 s before the insertion, 0.1 s after
// setting the clipboard) as long as they really took, which the program's debug log gives
// ("paused"). Goals: under 2 ms for "+sig", under 10 ms for the 2,000 formatted lines of "+long",
// each the same at every library size. What the window does with the paste is its own affair.
//
// Beside it, where the time goes, from the steps the program's debug log times (in ms): finding
// the command and holding the keyboard (hold), the Backspaces beyond their pauses (backspaces),
// waiting for the host window's count of the use (use_report), waiting for the snippet's
// preparation that runs during the pause, when it outlasts the pause (prepare_wait), probing the
// window in front and preparing the snippet (probe), setting the clipboard on the host window's
// thread (clipboard), looking at the window in front and sending Ctrl+V (ctrl_v). What is left
// (outside) is the road of the Space to the program's listener and of the Ctrl+V to the window,
// through the X server, and the look at the window before the insertion; it comes out below zero
// when the window had the Ctrl+V before the program's thread, kept off the processor, could note
// that it was sent. For comparison, x_key is one key's road from XTest to the window,
// and x_round_trip one round trip to the X server. The program's steps make about 4 outside the
// pauses: the hold 2 (the focus, then the grab on it), the first Backspace 1 with the look at the
// window in front that goes with it, the clipboard 1 on the host window's thread. The looks before
// the other Backspaces, before the insertion (with the probe asked with it) and before Ctrl+V are
// asked in the last stretch of the pause before them, and answered within it; what follows each
// goes when the pause ends, and what is left of them after it counts as the program's.
//
// The benchmark never sleeps while it waits: QTest::qWaitFor sleeps up to 10 ms between its
// looks, and a Ctrl+V arriving meanwhile would be stamped that much late. Its waits let the event
// loop block until a key or the paste arrives from the X server; the program's log is read only
// once the snippet is in.

#include "expansion_snippets.h"
#include "large_library.h"
#include "private_display_benchmarks.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Ends the whole run with a message: Google Benchmark 1.7 cannot compute the statistics of
// repetitions when one of them was skipped with an error.
class Stopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Waits until condition holds or the time-out passes, with the event loop asleep between events:
// the condition is looked at each time the loop has handled what arrived and is about to block.
// With a poll interval, the loop also wakes that often, for a condition no event announces.
template <typename Condition>
bool wait_until(Condition condition, int timeout_ms, int poll_ms = 0)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    QTimer poll;
    if (poll_ms > 0)
        poll.start(poll_ms);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (condition())
            loop.quit();
    });
    loop.exec();
    return condition();
}

// The two commands typed and as many formatted snippets as make the library's size.
QByteArray library_of(int snippets)
{
    QJsonArray all{signature_snippet().record, long_formatted_snippet().record};
    for (int i = 0; all.size() < snippets; ++i)
        all.append(formatted_snippet(i));
    return QJsonDocument(QJsonObject{{"snippets", all}}).toJson(QJsonDocument::Compact);
}

// The steps of an expansion the program's debug log times, by the counter that reports them.
struct TimedStep {
    const char *counter;
    const char *logged; // the words before "<microseconds> us"
};

constexpr TimedStep TIMED_STEPS[] = {
    {"hold_ms", "held the keyboard in"},
    {"backspaces_ms", "sent the Backspaces in"},
    {"use_report_ms", "waited for its answer"},
    {"prepare_wait_ms", "during the pause; waited for it"},
    {"probe_ms", "prepared the snippet in"},
    {"clipboard_ms", "set the clipboard in"},
    {"ctrl_v_ms", "sent Ctrl+V in"},
};

// The time of one expansion, in seconds.
struct Expansion {
    double own = 0;
    double paused = 0;
    double steps[std::size(TIMED_STEPS)] = {};
    double x_key = 0;
    double x_round_trip = 0;
};

// The window the snippet goes into; notes when a key, and when Ctrl+V, reaches it.
class Target : public QTextEdit {
public:
    Clock::time_point pressed;
    Clock::time_point pasted;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        pressed = Clock::now();
        if (event->key() == Qt::Key_V && event->modifiers() & Qt::ControlModifier)
            pasted = pressed;
        QTextEdit::keyPressEvent(event);
    }
};

// The key that types a character of a command.
KeySym keysym_of(QChar c)
{
    return c == u'+' ? KeySym(XK_KP_Add) : KeySym(c.toLatin1());
}

// The real program with a library of the given size, and a window to type into.
class RealRoad {
public:
    explicit RealRoad(int snippets)
    {
        QDir().mkpath(home_.filePath("ZubDesk"));
        QFile library(home_.filePath("ZubDesk/library.json"));
        if (!library.open(QIODevice::WriteOnly) || library.write(library_of(snippets)) < 0)
            return;
        library.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home_.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_LOGGING_RULES", "zub.hotkeys.debug=true");
        program_.setProcessEnvironment(env);
        // The log goes to a file, read once the snippet is in: a pipe would wake this process at
        // each line, on the same two cores as the program it times.
        program_.setStandardErrorFile(home_.filePath("log.txt"));
        program_.start(QStringLiteral(ZUB_SNIPPETS_PROGRAM), {});
        QByteArray output;
        while (!output.contains("listening") && program_.waitForReadyRead(300000))
            output += program_.readAllStandardOutput();
        // The commands are built after the program listens; an expansion before that would
        // time the building too.
        const QByteArray commands_ready = "commands ready: " + QByteArray::number(snippets);
        log_file_.setFileName(home_.filePath("log.txt"));
        const bool commands = output.contains("listening")
            && log_file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
            && wait_until([&] { return read_log().contains(commands_ready); }, 300000, 10);
        keys_ = XOpenDisplay(nullptr);
        target_.setGeometry(50, 50, 600, 300);
        target_.show();
        ready_ = commands && keys_ && QTest::qWaitForWindowExposed(&target_);
    }

    ~RealRoad()
    {
        program_.terminate();
        program_.waitForFinished(30000);
        if (keys_)
            XCloseDisplay(keys_);
    }

    bool ready() const { return ready_; }

    // What went wrong, with the start of what the window holds and the end of the program's log.
    [[noreturn]] void stop(const char *what)
    {
        const QList<QByteArray> lines = read_log().trimmed().split('\n');
        const QByteArray tail = lines.mid(std::max<qsizetype>(0, lines.size() - 20)).join('\n');
        throw Stopped(QStringLiteral("%1; the window holds \"%2\"; the program's log ends:\n%3")
                          .arg(QString::fromUtf8(what), target_.toPlainText().left(200), QString::fromUtf8(tail))
                          .toStdString());
    }

    // One expansion of the snippet's command; false when it did not expand.
    bool expand(const ExpansionSnippet &snippet, Expansion &expansion)
    {
        target_.clear();
        target_.raise();
        target_.activateWindow();
        if (!wait_until([this] { return target_.hasFocus() && target_.isActiveWindow(); }, 30000))
            return false;
        tap(XK_Escape);
        // The command's last key alone, to time one key's road to the window.
        const QString first_keys = snippet.command.chopped(1);
        for (QChar c : first_keys)
            tap(keysym_of(c));
        if (!wait_until([&] { return target_.toPlainText() == first_keys; }, 30000))
            return false;
        const Clock::time_point key_sent = Clock::now();
        tap(keysym_of(snippet.command.back()));
        if (!wait_until([&] { return target_.toPlainText() == snippet.command; }, 30000))
            return false;
        expansion.x_key = seconds(target_.pressed - key_sent);
        const Clock::time_point asked = Clock::now();
        XSync(keys_, False);
        expansion.x_round_trip = seconds(Clock::now() - asked);
        read_log();
        log_.clear();
        target_.pasted = {};
        const Clock::time_point space = Clock::now();
        tap(XK_space);
        const QString pasted = snippet.plain.trimmed();
        if (!wait_until([&] { return target_.toPlainText().trimmed() == pasted; }, 60000)
            || !wait_until([&] { return logged_every_step(read_log()); }, 60000, 1))
            return false;
        expansion.paused = logged_microseconds(QStringLiteral("paused")) / 1e6;
        for (std::size_t i = 0; i < std::size(TIMED_STEPS); ++i)
            expansion.steps[i] = logged_microseconds(QString::fromLatin1(TIMED_STEPS[i].logged)) / 1e6;
        expansion.own = seconds(target_.pasted - space) - expansion.paused;
        return true;
    }

private:
    static double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

    void tap(KeySym keysym)
    {
        const KeyCode code = XKeysymToKeycode(keys_, keysym);
        XTestFakeKeyEvent(keys_, code, True, CurrentTime);
        XTestFakeKeyEvent(keys_, code, False, CurrentTime);
        XFlush(keys_);
    }

    // The log with what the program wrote since it was last read.
    const QByteArray &read_log()
    {
        log_ += log_file_.readAll();
        return log_;
    }

    // The Ctrl+V reaches the window before the program logs it sent it.
    static bool logged_every_step(const QByteArray &log)
    {
        return log.count("paused") == 2 && log.contains("sent Ctrl+V in");
    }

    // The microseconds of every log line of the pattern since the command was typed.
    double logged_microseconds(const QString &pattern)
    {
        const QRegularExpression line(QRegularExpression::escape(pattern) + QStringLiteral(" (\\d+) us"));
        double total = 0;
        for (auto it = line.globalMatch(QString::fromUtf8(log_)); it.hasNext();)
            total += it.next().captured(1).toDouble();
        return total;
    }

    QTemporaryDir home_;
    QProcess program_;
    QFile log_file_;
    QByteArray log_; // since the last expansion began
    Target target_;
    Display *keys_ = nullptr;
    bool ready_ = false;
};

// The program of the library size being measured, kept for its repetitions; one runs at a time,
// as the program allows one instance per user.
struct Running {
    int snippets = 0;
    std::unique_ptr<RealRoad> road;
};

Running &running()
{
    static Running program;
    return program;
}

void real_expansion(benchmark::State &state, const ExpansionSnippet &snippet)
{
    Running &program = running();
    if (program.snippets != state.range(0)) {
        program.road.reset();
        program.road = std::make_unique<RealRoad>(int(state.range(0)));
        program.snippets = int(state.range(0));
    }
    RealRoad &road = *program.road;
    if (!road.ready())
        road.stop("the program did not start, or did not report its commands ready");
    Expansion expansion;
    for (auto _ : state) {
        if (!road.expand(snippet, expansion))
            road.stop("the command did not expand");
        state.SetIterationTime(expansion.own);
    }
    double outside = expansion.own;
    for (std::size_t i = 0; i < std::size(TIMED_STEPS); ++i) {
        state.counters[TIMED_STEPS[i].counter] = expansion.steps[i] * 1000;
        outside -= expansion.steps[i];
    }
    state.counters["outside_ms"] = outside * 1000;
    state.counters["x_key_ms"] = expansion.x_key * 1000;
    state.counters["x_round_trip_ms"] = expansion.x_round_trip * 1000;
    state.counters["paused_ms"] = expansion.paused * 1000;
}

double smallest(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void repeated(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Iterations(1)
        ->Repetitions(15)
        ->ComputeStatistics("min", smallest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(real_expansion, sig, signature_snippet())->Arg(10)->Arg(10000)->Arg(100000)->Apply(repeated);
// The 2,000 lines: 10,000 snippets add nothing to what the two sizes show.
BENCHMARK_CAPTURE(real_expansion, formatted_2000_lines, long_formatted_snippet())
    ->Arg(10)
    ->Arg(100000)
    ->Apply(repeated);

} // namespace

int main(int argc, char **argv)
{
    bool stopped = false;
    const int status = run_benchmarks_on_private_display(argc, argv, [&](const auto &run) {
        QApplication app(argc, argv);
        try {
            run();
        } catch (const Stopped &stop) {
            std::fprintf(stderr, "bench_real_expansion stopped at %d snippets: %s\n", running().snippets, stop.what());
            stopped = true;
        }
        running().road.reset();
    });
    return stopped ? 1 : status;
}
