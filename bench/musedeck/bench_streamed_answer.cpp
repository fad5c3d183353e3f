// A 2,000-piece answer streamed by the loopback AI service, one piece every 2 ms, into the AI
// panel's bubble on a shown window. Reported: the longest stretch the GUI thread was busy while
// the answer streamed in (goal: at most 16 ms), and the time from the delivery of the last piece to
// the first paint of the bubble showing the whole answer (goal: at most 50 ms).
#include "loopback_http_server.h"
#include "musedeck/ai_panel_window.h"
#include "stream_chunks.h"

#include <benchmark/benchmark.h>
#include <musecore/gemini_engine.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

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
// event loop, when the engine delivered the last piece, and when the bubble first painted the
// whole answer.
class StreamWatch : public QObject {
public:
    explicit StreamWatch(const QString &whole) : whole_(whole)
    {
        clock_.start();
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(1);
        connect(&ticker_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            // From the first piece until the whole answer is on screen.
            if (deliveries_ > 0 && last_tick_ >= 0 && !shown_at_)
                longest_gap_ = std::max(longest_gap_, now - last_tick_);
            last_tick_ = now;
        });
        ticker_.start();
        qApp->installEventFilter(this);
    }

    void watch_bubble(QTextEdit *text) { bubble_text_ = text; }

    bool done() const { return shown_at_.has_value(); }
    // The longest time between two turns of the event loop, less the ticker's own millisecond.
    double longest_block_ms() const { return std::max<qint64>(longest_gap_ - 1'000'000, 0) / 1e6; }
    double shown_after_last_piece_ms() const { return (*shown_at_ - last_piece_at_) / 1e6; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && watched->inherits("musecore::GeminiEngine")) {
            // Every piece, then the model's name and the whole answer.
            if (++deliveries_ <= PIECES)
                last_piece_at_ = clock_.nsecsElapsed();
        } else if (event->type() == QEvent::Paint && bubble_text_ && watched == bubble_text_->viewport() && !shown_at_
                   && bubble_text_->property("text").toString() == whole_) {
            shown_at_ = clock_.nsecsElapsed();
        }
        return false;
    }

private:
    const QString whole_;
    QElapsedTimer clock_;
    QTimer ticker_;
    qint64 last_tick_ = -1;
    qint64 longest_gap_ = 0;
    int deliveries_ = 0;
    qint64 last_piece_at_ = 0;
    std::optional<qint64> shown_at_;
    QTextEdit *bubble_text_ = nullptr;
};

void BM_StreamedAnswerIntoBubble(benchmark::State &state)
{
    QTemporaryDir folder;
    loopback::LoopbackHttpServer server;
    for (const QString &model : musecore::MODELS)
        server.set_reply("/v1beta/models/" + model.toUtf8() + ":streamGenerateContent", long_answer());
    QFile services(folder.filePath(QStringLiteral("services.json")));
    services.open(QIODevice::WriteOnly);
    services.write(QJsonDocument(QJsonObject{{"ai_service",
                                              QJsonObject{{"origin", server.origin().toString()}, {"key", "bench"}}}})
                       .toJson());
    services.close();
    qputenv("ZUB_SERVICES_FILE", services.fileName().toUtf8());

    QString whole;
    for (int i = 0; i < PIECES; ++i)
        whole += piece(i);
    whole = whole.trimmed();

    double longest_block = 0;
    double slowest_finish = 0;
    for (auto _ : state) {
        musedeck::AIPanelWindow panel([] { return QStringLiteral("Dear customer"); }, [](const QString &) {});
        panel.show();
        // Opening the window is not part of the answer: it is shown and settled before the question goes.
        if (!QTest::qWaitForWindowExposed(&panel)) {
            state.SkipWithError("the panel was never shown");
            return;
        }
        QTest::qWait(200);
        StreamWatch watch(whole);
        panel.findChild<QTextEdit *>(QStringLiteral("AIInput"))->setPlainText(QStringLiteral("Tell me more"));
        panel.findChild<QPushButton *>(QStringLiteral("AISendBtn"))->click();
        watch.watch_bubble(panel.findChildren<QTextEdit *>(QStringLiteral("BubbleText")).last());
        QElapsedTimer limit;
        limit.start();
        while (!watch.done() && limit.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!watch.done()) {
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
