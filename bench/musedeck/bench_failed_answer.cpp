// Every model answers with status 500 and a 20 MB error page, which the loopback AI service makes
// as it sends it. Reported: the longest stretch the GUI thread was busy from Send until the failure
// bubble has painted (goal: under 16 ms), and the time until then.
#include "long_replies.h"
#include "panel_bench.h"

namespace {

// Tells when a text view first paints with a text that starts as given.
class PaintWatch : public QObject {
public:
    PaintWatch(QTextEdit *view, QString start) : view_(view), start_(std::move(start))
    {
        view_->viewport()->installEventFilter(this);
    }

    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && view_->property("text").toString().startsWith(start_))
            painted_ = true;
        return false;
    }

private:
    QTextEdit *view_;
    const QString start_;
    bool painted_ = false;
};

void BM_LongErrorReplyIntoBubble(benchmark::State &state)
{
    const BenchAiService service(long_replies::text(500, 20'000'000));
    double longest_block = 0;
    double slowest_failure = 0;
    for (auto _ : state) {
        musedeck::AIPanelWindow panel([] { return QStringLiteral("Dear customer"); }, [](const QString &) {});
        if (!show_settled(panel, state))
            return;
        PaintWatch failure(send(panel, QStringLiteral("Hello?")), QStringLiteral("\u274C  500: "));
        // From the request under way until its failure is on screen.
        GuiBlockWatch watch;
        if (!handle_events_until([&] { return failure.painted(); })) {
            state.SkipWithError("the failure was never shown");
            return;
        }
        longest_block = std::max(longest_block, watch.longest_block_ms());
        slowest_failure = std::max(slowest_failure, watch.nsecs_elapsed() / 1e6);
    }
    state.counters["longest_gui_block_ms"] = longest_block;
    state.counters["failure_shown_after_ms"] = slowest_failure;
}

} // namespace

BENCHMARK(BM_LongErrorReplyIntoBubble)->Unit(benchmark::kMillisecond)->Iterations(3);
