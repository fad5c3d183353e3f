#pragma once
// The host window the listener calls on the GUI thread: it counts snippet uses and writes the
// clipboard, and tells the listener when its snippet has left the clipboard.

#include "snippet_library.h"

#include <hotkeys/listener_host.h>

#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <functional>

namespace app {

class SnippetHost final : public QObject, public hotkeys::ListenerHost {
public:
    explicit SnippetHost(SnippetLibrary &library, QObject *parent = nullptr);

    // Counts the use at once; the library file is written after the insertion.
    void increment_snippet_usage(const QString &trigger) override;
    bool set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted,
                            std::function<void()> gone, const std::function<void()> &at_due) override;

private:
    SnippetLibrary &library_;
    // The snippet put on the clipboard last, and what to call once it has left it.
    QPointer<QMimeData> put_;
    std::function<void()> gone_;
};

} // namespace app
