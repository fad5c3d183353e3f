#include "platform/clock.h"

#include <thread>

namespace platform {

void SystemClock::sleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

void SystemClock::sleep_from(std::chrono::steady_clock::time_point start, std::chrono::milliseconds duration)
{
    std::this_thread::sleep_until(start + duration);
}

} // namespace platform
