/*
 * Fills members in declaration order: disk opened, read, index moved out, theme read.
 */
#include "host_core.h"

#include "theme_choice.h"

namespace app {

HostCore::HostCore(const QString &library_path)
    : disk_(library_path), read_(disk_.open()), index_(std::move(read_.index)), dark_(dark_theme_chosen())
{
}

} // namespace app
