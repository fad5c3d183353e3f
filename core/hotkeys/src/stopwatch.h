#pragma once
// How long a step of an expansion took, for the debug log: where the program's own time goes
// between the Space and the Ctrl+V.

#include <algorithm>
#include <chrono>
#include <optional>

namespace hotkeys {

class Stopwatch {
public:
    std::chrono::steady_clock::time_point started() const { return start_; }
    // Microseconds since the stopwatch was made.
    long long microseconds() const { return microseconds_until(std::chrono::steady_clock::now()); }
    // Microseconds from the stopwatch's making to end.
    long long microseconds_until(std::chrono::steady_clock::time_point end) const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(end - start_).count();
    }

    // Microseconds to end from the stopwatch's making or, where that came before, from due, the
    // end of a pause in whose last stretch the step began: the pause's part is not the step's.
    long long microseconds_past(std::optional<std::chrono::steady_clock::time_point> due,
                                std::chrono::steady_clock::time_point end) const
    {
        const auto from = due ? std::max(start_, *due) : start_;
        return std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(end - from).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace hotkeys
