#pragma once
// The fixed waits of an insertion go through a clock so tests can record them instead of sleeping.

#include <chrono>
#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
    // Sleeps until duration has passed since start: a wait that began before the work done in it.
    // A clock that cannot tell the time waits the whole duration from now.
    virtual void sleep_from(std::chrono::steady_clock::time_point start, std::chrono::milliseconds duration)
    {
        static_cast<void>(start);
        sleep(duration);
    }
};

// Sleeps the calling thread until end, waking on time as a pause does, and leaves the thread's
// own leeway for its other waits as it was (a GUI thread's event loop, say).
void sleep_until_on_time(std::chrono::steady_clock::time_point end);

// Sleeps the calling thread.
class SystemClock final : public Clock {
public:
    void sleep(std::chrono::milliseconds duration) override;
    void sleep_from(std::chrono::steady_clock::time_point start, std::chrono::milliseconds duration) override;
};

} // namespace platform
