#pragma once
// The host window the listener calls on the GUI thread: it counts snippet uses and writes the
// clipboard.

#include "snippet_library.h"

#include <QObject>

namespace app {

class SnippetHost : public QObject {
    Q_OBJECT
public:
    explicit SnippetHost(SnippetLibrary &library, QObject *parent = nullptr);

public slots:
    void increment_snippet_usage(const QString &trigger);
    // Plain text always, HTML when not empty. True when the clipboard now holds them.
    bool set_clipboard_rich(const QString &html, const QString &text);

private:
    SnippetLibrary &library_;
};

// The HTML with the clipboard fragment markers around the body's content, so Windows' HTML
// clipboard format takes the head and its styles along; other systems ignore the comments.
QString with_fragment_markers(const QString &html);

} // namespace app
