#pragma once
// Shared doubles for the listener and routing tests: a host window that records its calls and
// runs on a thread of its own, and Office roads that record what they were asked.

#include "host_calls.h"
#include "office_roads.h"

#include <platform_fakes/fake_platform.h>

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <utility>

namespace testing {

inline glyphrun::SnippetBody body_of(const QString &text)
{
    glyphrun::SnippetBody body;
    body.encoded_text = text;
    return body;
}

inline QStringList lines_of(const platform::FakeLog &log)
{
    QStringList lines;
    for (const std::string &line : log.lines())
        lines << QString::fromStdString(line);
    return lines;
}

// The recording platform the listener and the insertion run on in tests.
struct FakeDesk {
    platform::FakeLog log;
    platform::FakeKeyboard keyboard{log};
    platform::FakeClock clock{log};
    platform::FakeWindowProbe windows;
    hotkeys::HostCalls host;
};

// The start program's window: both calls log into the shared log. What it puts on the clipboard
// is pasted at once, unless a test pastes it itself (paste_now(), as often as the target pastes)
// or has another program copy over it (take_over()). on_clipboard, when set, runs as the
// clipboard is set; ready_at is when the snippet last was ready to go there.
class RecordingHost : public QObject, public hotkeys::ListenerHost {
public:
    explicit RecordingHost(platform::FakeLog &log) : log_(log) {}
    std::atomic<bool> clipboard_succeeds{true};
    std::atomic<bool> pasted_at_once{true};
    QString html;
    QString text;
    std::function<void()> on_clipboard;
    std::chrono::steady_clock::time_point ready_at;

    void increment_snippet_usage(const QString &trigger) override { log_.add("use " + trigger.toStdString()); }
    bool set_clipboard_rich(const QString &html_flavour, const QString &text_flavour, std::function<void()> pasted,
                            std::function<void()> gone, const std::function<void()> &at_due) override
    {
        ready_at = std::chrono::steady_clock::now();
        if (at_due)
            at_due();
        {
            std::lock_guard lock(mutex_);
            html = html_flavour;
            text = text_flavour;
        }
        log_.add(html_flavour.isEmpty() ? "clipboard text" : "clipboard html+text");
        if (on_clipboard)
            on_clipboard();
        if (pasted_at_once) {
            pasted();
        } else {
            std::lock_guard lock(mutex_);
            pasted_ = std::move(pasted);
            gone_ = std::move(gone);
        }
        return clipboard_succeeds;
    }
    // The target pastes: it reads what is on the clipboard, and gets its text.
    QString paste_now()
    {
        std::lock_guard lock(mutex_);
        log_.add("pasted");
        if (pasted_)
            pasted_();
        return text;
    }
    // Another program copies: the clipboard no longer holds the snippet, unread.
    void take_over()
    {
        std::lock_guard lock(mutex_);
        log_.add("taken over");
        pasted_ = nullptr;
        if (gone_)
            std::exchange(gone_, nullptr)();
    }

private:
    platform::FakeLog &log_;
    std::mutex mutex_;
    std::function<void()> pasted_;
    std::function<void()> gone_;
};

// A host window living on a thread with a running event loop, as the GUI thread would be.
class HostThread {
public:
    explicit HostThread(platform::FakeLog &log) : host(log)
    {
        host.moveToThread(&thread);
        thread.start();
    }
    ~HostThread()
    {
        thread.quit();
        thread.wait();
    }
    RecordingHost host;

private:
    QThread thread;
};

// Logs "word <body_hwnd>" or "outlook <body_hwnd>" and answers as scripted.
class FakeOfficeRoads final : public hotkeys::OfficeRoads {
public:
    explicit FakeOfficeRoads(platform::FakeLog &log) : log_(log) {}
    bool word_succeeds = false;
    bool outlook_succeeds = false;
    // With outlook_succeeds: every paste through Word fails, and the road ends with its
    // last-resort Ctrl+V.
    bool outlook_pastes_with_keys = false;
    glyphrun::SnippetBody last_body;

    bool word_rich_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                         hotkeys::RoadServices &) override
    {
        last_body = body;
        log_.add("word " + std::to_string(body_hwnd));
        return word_succeeds;
    }
    hotkeys::OutlookPaste outlook_keep_source_paste(const glyphrun::SnippetBody &body, platform::WindowHandle body_hwnd,
                                                    hotkeys::RoadServices &services) override
    {
        last_body = body;
        log_.add("outlook " + std::to_string(body_hwnd));
        if (!services.has_host_window() || !outlook_succeeds)
            return hotkeys::OutlookPaste::CannotStart;
        if (!outlook_pastes_with_keys)
            return hotkeys::OutlookPaste::Pasted;
        if (!services.set_rich_clipboard(body))
            return hotkeys::OutlookPaste::CannotStart;
        return services.send_paste() ? hotkeys::OutlookPaste::Pasted : hotkeys::OutlookPaste::NotPasted;
    }

private:
    platform::FakeLog &log_;
};

} // namespace testing
