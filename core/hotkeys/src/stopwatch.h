#pragma once
// How long a step of an expansion took, for the debug log: where the program's own time goes
// between the Space and the Ctrl+V.

#include <chrono>

namespace hotkeys {

class Stopwatch {
public:
    // Microseconds since the stopwatch was made.
    long long microseconds() const { return microseconds_until(std::chrono::steady_clock::now()); }
    // Microseconds from the stopwatch's making to end.
    long long microseconds_until(std::chrono::steady_clock::time_point end) const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(end - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace hotkeys
