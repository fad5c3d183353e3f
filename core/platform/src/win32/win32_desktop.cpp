#include "platform/desktop.h"

namespace platform {

// A Windows program always runs on a desktop.
bool desktop_reachable()
{
    return true;
}

bool desktop_shows_translucency()
{
    return true;
}

} // namespace platform
