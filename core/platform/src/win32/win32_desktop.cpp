#include "platform/desktop.h"

namespace platform {

// A Windows program always runs on a desktop.
bool desktop_reachable()
{
    return true;
}

} // namespace platform
