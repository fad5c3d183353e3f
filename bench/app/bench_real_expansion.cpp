// The program's own work per expansion on the real road: the real program on a private X server
// with a library of 10, 10,000 or 100,000 formatted snippets, a rich-text window in front, the
// command typed with XTest. Each expansion is timed from the Space to the Ctrl+V reaching the
// window, less the prescribed pauses (the Backspaces', 0.2 s before the insertion, 0.1 s after
// setting the clipboard) as long as they really took, which the program's debug log gives
// ("paused"). Goal for "+sig": under 2 ms, the same at every library size. Beside it: the pauses,
// and how long the host window took to count the use (use_report_ms), which is part of the work.
//
// The benchmark never sleeps while it waits: QTest::qWaitFor sleeps up to 10 ms between its
// looks, and a Ctrl+V arriving meanwhile would be stamped that much late. Its waits let the event
// loop block until something arrives (a key from the X server, a line of the program's log).

#include "large_library.h"
#include "private_display_benchmarks.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <glyphrun/codec.h>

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
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

const QString SIGNATURE = QStringLiteral("Best regards,\nJane Doe");

// Ends the whole run with a message: Google Benchmark 1.7 cannot compute the statistics of
// repetitions when one of them was skipped with an error.
class Stopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Waits until condition holds or the time-out passes, with the event loop asleep between events:
// the condition is looked at each time the loop has handled what arrived and is about to block.
template <typename Condition>
bool wait_until(Condition condition, int timeout_ms)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (condition())
            loop.quit();
    });
    loop.exec();
    return condition();
}

QByteArray library_of(int snippets)
{
    QJsonObject signature = formatted_snippet(0);
    signature["name"] = "Signature";
    signature["command"] = "+sig";
    signature["encoded_text"] = glyphrun::encode_runs(SIGNATURE, {{14, int(SIGNATURE.size()), true, false, false}});
    QJsonArray all{signature};
    for (int i = 1; i < snippets; ++i)
        all.append(formatted_snippet(i));
    return QJsonDocument(QJsonObject{{"snippets", all}}).toJson(QJsonDocument::Compact);
}

// The window the snippet goes into; notes when Ctrl+V reaches it.
class Target : public QTextEdit {
public:
    Clock::time_point pasted;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_V && event->modifiers() & Qt::ControlModifier)
            pasted = Clock::now();
        QTextEdit::keyPressEvent(event);
    }
};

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
        QObject::connect(&program_, &QProcess::readyReadStandardError,
                         [this] { log_ += program_.readAllStandardError(); });
        program_.start(QStringLiteral(ZUB_SNIPPETS_PROGRAM), {});
        QByteArray output;
        while (!output.contains("listening") && program_.waitForReadyRead(300000))
            output += program_.readAllStandardOutput();
        // The commands are built after the program listens; an expansion before that would
        // time the building too.
        const QByteArray commands_ready = "commands ready: " + QByteArray::number(snippets);
        const bool commands =
            output.contains("listening") && wait_until([&] { return log_.contains(commands_ready); }, 300000);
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

    // What went wrong, with what the window holds and the end of the program's log.
    [[noreturn]] void stop(const char *what)
    {
        const QList<QByteArray> lines = log_.trimmed().split('\n');
        const QByteArray tail = lines.mid(std::max<qsizetype>(0, lines.size() - 20)).join('\n');
        throw Stopped(QStringLiteral("%1; the window holds \"%2\"; the program's log ends:\n%3")
                          .arg(QString::fromUtf8(what), target_.toPlainText(), QString::fromUtf8(tail))
                          .toStdString());
    }

    // One expansion of "+sig": seconds of own work, and the pauses it took and the use report, or
    // a negative time when it did not expand.
    double expand(double &paused_seconds, double &report_seconds)
    {
        target_.clear();
        target_.raise();
        target_.activateWindow();
        if (!wait_until([this] { return target_.hasFocus() && target_.isActiveWindow(); }, 30000))
            return -1;
        tap(XK_Escape);
        for (KeySym key : {KeySym(XK_KP_Add), KeySym(XK_s), KeySym(XK_i), KeySym(XK_g)})
            tap(key);
        if (!wait_until([this] { return target_.toPlainText() == "+sig"; }, 30000))
            return -1;
        log_.clear();
        target_.pasted = {};
        const Clock::time_point space = Clock::now();
        tap(XK_space);
        if (!wait_until([this] { return target_.toPlainText() == SIGNATURE && paused_lines() == 2; }, 60000))
            return -1;
        paused_seconds = logged_microseconds(QStringLiteral("paused")) / 1e6;
        report_seconds = logged_microseconds(QStringLiteral("counted the use in")) / 1e6;
        return std::chrono::duration<double>(target_.pasted - space).count() - paused_seconds;
    }

private:
    void tap(KeySym keysym)
    {
        const KeyCode code = XKeysymToKeycode(keys_, keysym);
        XTestFakeKeyEvent(keys_, code, True, CurrentTime);
        XTestFakeKeyEvent(keys_, code, False, CurrentTime);
        XFlush(keys_);
    }

    int paused_lines() { return int(log_.count("paused")); }

    // The microseconds of every log line of the pattern since the command was typed.
    double logged_microseconds(const QString &pattern)
    {
        const QRegularExpression line(pattern + QStringLiteral(" (\\d+) us"));
        double total = 0;
        for (auto it = line.globalMatch(QString::fromUtf8(log_)); it.hasNext();)
            total += it.next().captured(1).toDouble();
        return total;
    }

    QTemporaryDir home_;
    QProcess program_;
    QByteArray log_;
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

void real_expansion(benchmark::State &state)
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
    double paused = 0;
    double report = 0;
    for (auto _ : state) {
        const double own = road.expand(paused, report);
        if (own < 0)
            road.stop("the command did not expand");
        state.SetIterationTime(own);
    }
    state.counters["paused_ms"] = paused * 1000;
    state.counters["use_report_ms"] = report * 1000;
}

double smallest(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(real_expansion)
    ->Arg(10)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", smallest)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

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
