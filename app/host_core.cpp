#include "host_core.h"

#include "theme_choice.h"

namespace app {

HostCore::HostCore(const QString &library_path)
    : library_(new SnippetLibrary(library_path, this)), dark_(dark_theme_chosen())
{
    if (!library_->load())
        load_error_ = library_->error();
}

} // namespace app
