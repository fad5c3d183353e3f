#pragma once
// What the loader builds on its thread while the loading screen shows: the snippet library read
// from its file and the theme the user chose. No widget: the window is made on the GUI thread.

#include "snippet_library.h"

#include <kickoff/loaded_core.h>

#include <QString>

namespace app {

class HostCore final : public kickoff::LoadedCore {
    Q_OBJECT

public:
    explicit HostCore(const QString &library_path);

    // True when the library was read (or made with the examples).
    bool is_valid() const override { return load_error_.isEmpty(); }
    // Why the library cannot be used; it is then left as it is.
    QString load_error() const { return load_error_; }

    SnippetLibrary &library() { return *library_; }
    bool dark_theme() const { return dark_; }

private:
    SnippetLibrary *library_;  // a child, so it moves to the GUI thread with the core
    QString load_error_;
    bool dark_ = false;
};

} // namespace app
