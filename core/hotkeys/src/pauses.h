#pragma once
// The prescribed pauses of an expansion, timed as they really took: the debug log gives their
// length, so that what an expansion spends beyond them, its own work, can be told apart.

#include <platform/clock.h>

#include <chrono>

namespace hotkeys {

class Pauses {
public:
    explicit Pauses(platform::Clock &clock) : clock_(clock) {}

    void sleep(std::chrono::milliseconds duration) { sleep_from(std::chrono::steady_clock::now(), duration); }

    // A pause that began at start, with work done in it: it ends duration after start.
    void sleep_from(std::chrono::steady_clock::time_point start, std::chrono::milliseconds duration)
    {
        clock_.sleep_from(start, duration);
        taken_ += std::chrono::steady_clock::now() - start;
    }

    // Sleeps until ahead before the end of a pause that began at start, and returns its end: what
    // follows the pause is readied in its last stretch, and must not begin before that end. The
    // pause counts as long as prescribed; what runs past its end is not the pause's.
    std::chrono::steady_clock::time_point sleep_ahead(std::chrono::steady_clock::time_point start,
                                                      std::chrono::milliseconds duration,
                                                      std::chrono::microseconds ahead)
    {
        clock_.sleep_from(start - ahead, duration);
        taken_ += duration;
        return start + duration;
    }

    // Microseconds paused since the object was made.
    long long microseconds() const { return std::chrono::duration_cast<std::chrono::microseconds>(taken_).count(); }

private:
    platform::Clock &clock_;
    std::chrono::steady_clock::duration taken_{};
};

} // namespace hotkeys
