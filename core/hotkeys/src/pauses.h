#pragma once
// The prescribed pauses of an expansion, timed as they really took: the debug log gives their
// length, so that what an expansion spends beyond them, its own work, can be told apart.

#include <platform/clock.h>

#include <algorithm>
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
    // pause counts as long as prescribed, or up to the sleep's waking where that came later
    // still; the work after the waking is not the pause's, even where it runs past the end.
    std::chrono::steady_clock::time_point sleep_ahead(std::chrono::steady_clock::time_point start,
                                                      std::chrono::milliseconds duration,
                                                      std::chrono::microseconds ahead)
    {
        clock_.sleep_from(start - ahead, duration);
        taken_ += std::max<std::chrono::steady_clock::duration>(duration, std::chrono::steady_clock::now() - start);
        return start + duration;
    }

    // After the work in the last stretch of a pause that sleep_ahead() slept until ahead before
    // due: the rest of it, if any.
    void rest_of(std::chrono::steady_clock::time_point due, std::chrono::microseconds ahead)
    {
        if (ahead > std::chrono::microseconds::zero())
            until(due);
    }

    // Sleeps until due, the end of a pause whose last stretch went to readying what follows it,
    // unless that has come.
    void until(std::chrono::steady_clock::time_point due)
    {
        if (std::chrono::steady_clock::now() < due)
            clock_.sleep_from(due, std::chrono::milliseconds::zero());
    }

    // Microseconds paused since the object was made.
    long long microseconds() const { return std::chrono::duration_cast<std::chrono::microseconds>(taken_).count(); }

private:
    platform::Clock &clock_;
    std::chrono::steady_clock::duration taken_{};
};

} // namespace hotkeys
