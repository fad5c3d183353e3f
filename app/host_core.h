#pragma once
// What the loader builds on its thread while the loading screen shows: the snippet library file
// opened and read (or made with the examples) with its index, and the theme the user chose. No
// widget and no watcher: the window and the live library are made on the GUI thread from it.

#include "library_disk.h"
#include "library_index.h"

#include <kickoff/loaded_core.h>

#include <QString>

namespace app {

class HostCore final : public kickoff::LoadedCore {
    Q_OBJECT

public:
    explicit HostCore(const QString &library_path);

    // True when the library was read (or made with the examples).
    bool is_valid() const override { return read_.error.isEmpty(); }
    // Why the library cannot be used; it is then left as it is.
    QString load_error() const { return read_.error; }

    // The opened file, for SnippetLibrary::load; taken once.
    LibraryDisk take_disk() { return std::move(disk_); }
    const ReadLibrary &read() const { return read_; }
    LibraryIndex take_index() { return std::move(index_); }
    bool dark_theme() const { return dark_; }

private:
    LibraryDisk disk_;
    ReadLibrary read_;
    LibraryIndex index_;
    bool dark_ = false;
};

} // namespace app
