#include "platform/clock.h"

#include <thread>

namespace platform {

void SystemClock::sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace platform
