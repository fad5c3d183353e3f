#pragma once
// How long a step took at the slowest of its last few times: a step readied before its due time
// begins that much ahead of it.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

namespace hotkeys {

class RecentSlowest {
public:
    void note(std::chrono::steady_clock::duration took)
    {
        last_[next_] = took;
        next_ = (next_ + 1) % last_.size();
    }

    std::chrono::microseconds slowest() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(*std::max_element(last_.begin(), last_.end()));
    }

private:
    std::array<std::chrono::steady_clock::duration, 8> last_{};
    std::size_t next_ = 0;
};

} // namespace hotkeys
