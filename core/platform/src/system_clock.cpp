#include "platform/clock.h"

#include <chrono>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace platform {

namespace {

// Linux lets a sleeping thread wake up to its timer slack late, 50 us unless asked otherwise, so
// that wake-ups can be gathered: each pause of an expansion, one after every Backspace among them,
// would outlast its prescribed length by that much. The thread that pauses asks to wake on time.
void wake_on_time()
{
#ifdef __linux__
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

// Even on time, a sleeping thread wakes some 50 us after its timer (more in a virtual machine): a
// key or a clipboard due at a moment would go that much later. The sleep ends this much earlier,
// and the rest is waited out awake.
constexpr auto AWAKE_BEFORE_DUE = std::chrono::microseconds(200);

} // namespace

void sleep_until_on_time(std::chrono::steady_clock::time_point end)
{
#ifdef __linux__
    const int slack = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    wake_on_time();
    std::this_thread::sleep_until(end - AWAKE_BEFORE_DUE);
    if (slack > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0UL, 0UL, 0UL);
#else
    std::this_thread::sleep_until(end - AWAKE_BEFORE_DUE);
#endif
    while (std::chrono::steady_clock::now() < end) {}
}

void SystemClock::sleep(std::chrono::milliseconds duration)
{
    wake_on_time();
    std::this_thread::sleep_for(duration);
}

void SystemClock::sleep_from(std::chrono::steady_clock::time_point start, std::chrono::milliseconds duration)
{
    wake_on_time();
    std::this_thread::sleep_until(start + duration);
}

} // namespace platform
