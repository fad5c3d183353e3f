// A 2,000-piece answer streamed by the loopback AI service, one piece every 2 ms, into the AI
// panel's bubble on a shown window. Reported: the longest stretch the GUI thread was busy while
// the answer streamed in (goal: at most 16 ms), and the time from the delivery of the last piece to
// the first paint of the bubble showing the whole answer (goal: at most 50 ms).
#include "panel_bench.h"
#include "stream_chunks.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int PIECES = 2000;
constexpr auto PACE = 2ms;

QString piece(int index)
{
    return QStringLiteral("word%1 ").arg(index);
}

loopback::Reply long_answer()
{
    QList<loopback::Piece> pieces;
    for (int i = 0; i < PIECES; ++i)
        pieces.append({stream_chunks::sse_event({piece(i)}), i == 0 ? 0ms : PACE});
    return loopback::Reply::event_stream(pieces);
}

// Watches the GUI thread while one answer streams in: how long it went without turning to its
// event loop from the first piece until the whole answer is on screen, when the engine delivered
// the last piece, and when the bubble first painted the whole answer.
class StreamWatch : public QObject {
public:
    explicit StreamWatch(const QString &whole) : whole_(whole)
    {
        gaps_.count(false);
        qApp->installEventFilter(this);
    }

    void watch_bubble(QTextEdit *text) { bubble_text_ = text; }

    bool done() const { return shown_at_.has_value(); }
    double longest_block_ms() const { return gaps_.longest_block_ms(); }
    double shown_after_last_piece_ms() const { return (*shown_at_ - last_piece_at_) / 1e6; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && watched->inherits("musecore::GeminiEngine")) {
            // Every piece, then the model's name and the whole answer.
            if (++deliveries_ <= PIECES)
                last_piece_at_ = gaps_.nsecs_elapsed();
            gaps_.count(true);
        } else if (event->type() == QEvent::Paint && bubble_text_ && watched == bubble_text_->viewport() && !shown_at_
                   && bubble_text_->property("text").toString() == whole_) {
            shown_at_ = gaps_.nsecs_elapsed();
            gaps_.count(false);
        }
        return false;
    }

private:
    const QString whole_;
    GuiBlockWatch gaps_;
    int deliveries_ = 0;
    qint64 last_piece_at_ = 0;
    std::optional<qint64> shown_at_;
    QTextEdit *bubble_text_ = nullptr;
};

void BM_StreamedAnswerIntoBubble(benchmark::State &state)
{
    const BenchAiService service(long_answer());

    QString whole;
    for (int i = 0; i < PIECES; ++i)
        whole += piece(i);
    whole = whole.trimmed();

    double longest_block = 0;
    double slowest_finish = 0;
    for (auto _ : state) {
        musedeck::AIPanelWindow panel([] { return QStringLiteral("Dear customer"); }, [](const QString &) {});
        if (!show_settled(panel, state))
            return;
        StreamWatch watch(whole);
        watch.watch_bubble(send(panel, QStringLiteral("Tell me more")));
        if (!handle_events_until([&] { return watch.done(); })) {
            state.SkipWithError("the whole answer was never shown");
            return;
        }
        longest_block = std::max(longest_block, watch.longest_block_ms());
        slowest_finish = std::max(slowest_finish, watch.shown_after_last_piece_ms());
    }
    state.counters["longest_gui_block_ms"] = longest_block;
    state.counters["shown_after_last_piece_ms"] = slowest_finish;
    state.counters["pieces"] = PIECES;
}

} // namespace

BENCHMARK(BM_StreamedAnswerIntoBubble)->Unit(benchmark::kMillisecond)->Iterations(3);
