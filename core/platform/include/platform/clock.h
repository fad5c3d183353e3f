#pragma once
// The fixed waits of an insertion go through a clock so tests can record them instead of sleeping.

#include <chrono>
#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// Sleeps the calling thread.
class SystemClock final : public Clock {
public:
    void sleep(std::chrono::milliseconds duration) override;
};

} // namespace platform
