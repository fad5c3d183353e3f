#pragma once
// What the AI panel's benchmarks share: the loopback AI service answering every model, a shown
// and settled panel, and a watch on how long the GUI thread goes without turning to its events.

#include "loopback_http_server.h"
#include "musedeck/ai_panel_window.h"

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
#include <functional>

// The loopback server as the configured AI service, giving reply to every model.
class BenchAiService {
public:
    explicit BenchAiService(const loopback::Reply &reply)
    {
        for (const QString &model : musecore::MODELS)
            server_.set_reply("/v1beta/models/" + model.toUtf8() + ":streamGenerateContent", reply);
        QFile services(folder_.filePath(QStringLiteral("services.json")));
        services.open(QIODevice::WriteOnly);
        services.write(
            QJsonDocument(
                QJsonObject{{"ai_service", QJsonObject{{"origin", server_.origin().toString()}, {"key", "bench"}}}})
                .toJson());
        services.close();
        qputenv("ZUB_SERVICES_FILE", services.fileName().toUtf8());
    }

private:
    QTemporaryDir folder_;
    loopback::LoopbackHttpServer server_;
};

// Shows the panel and lets it settle: opening the window is not part of what is measured.
inline bool show_settled(musedeck::AIPanelWindow &panel, benchmark::State &state)
{
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel)) {
        state.SkipWithError("the panel was never shown");
        return false;
    }
    QTest::qWait(200);
    return true;
}

// Types text into the panel's input and sends it; returns the text view of the answer's bubble.
inline QTextEdit *send(musedeck::AIPanelWindow &panel, const QString &text)
{
    panel.findChild<QTextEdit *>(QStringLiteral("AIInput"))->setPlainText(text);
    panel.findChild<QPushButton *>(QStringLiteral("AISendBtn"))->click();
    return panel.findChildren<QTextEdit *>(QStringLiteral("BubbleText")).last();
}

// Handles events until done, for a minute at most; false when it never came.
inline bool handle_events_until(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Ticks every millisecond while it exists: the longest time between two ticks, less the tick's
// own millisecond, is the longest the GUI thread was busy.
class GuiBlockWatch {
public:
    GuiBlockWatch()
    {
        clock_.start();
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (counting_ && last_tick_ >= 0)
                longest_gap_ = std::max(longest_gap_, now - last_tick_);
            last_tick_ = now;
        });
        ticker_.start();
    }

    // Whether gaps count now.
    void count(bool counting) { counting_ = counting; }
    double longest_block_ms() const { return std::max<qint64>(longest_gap_ - 1'000'000, 0) / 1e6; }
    qint64 nsecs_elapsed() const { return clock_.nsecsElapsed(); }

private:
    QElapsedTimer clock_;
    QTimer ticker_;
    qint64 last_tick_ = -1;
    qint64 longest_gap_ = 0;
    bool counting_ = true;
};
