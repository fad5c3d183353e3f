#pragma once
// What the recording has seen of the sender's keyboard grab, for the sender to wait on: its grabs
// answered, the keys the grab held back that were reported to the listener, and the clipboard's
// content handed to a window that asked for it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::x11 {

class HoldProgress {
public:
    // The recording runs from true to false; nothing is waited for while it does not.
    void set_recording(bool recording)
    {
        {
            std::lock_guard lock(mutex_);
            recording_ = recording;
        }
        changed_.notify_all();
    }

    // On the recording's thread: one of the sender's grabs was answered, one held-back key
    // reported, the clipboard's content handed over once.
    void grab_answered() { count(grabs_); }
    void key_held_back() { count(held_); }
    void clipboard_handed_over() { count(handovers_); }

    std::uint64_t grabs() const { return read(grabs_); }
    std::uint64_t held() const { return read(held_); }
    std::uint64_t handovers() const { return read(handovers_); }

    // Wait until the recording has seen that many; false after the timeout or when nothing records.
    bool wait_for_grabs(std::uint64_t grabs, std::chrono::milliseconds timeout) { return wait(grabs_, grabs, timeout); }
    bool wait_for_held(std::uint64_t held, std::chrono::milliseconds timeout) { return wait(held_, held, timeout); }
    bool wait_for_handovers(std::uint64_t handovers, std::chrono::milliseconds timeout)
    {
        return wait(handovers_, handovers, timeout);
    }

private:
    void count(std::uint64_t &counter)
    {
        {
            std::lock_guard lock(mutex_);
            ++counter;
        }
        changed_.notify_all();
    }

    std::uint64_t read(const std::uint64_t &counter) const
    {
        std::lock_guard lock(mutex_);
        return counter;
    }

    bool wait(const std::uint64_t &counter, std::uint64_t target, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return !recording_ || counter >= target; });
        return recording_ && counter >= target;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool recording_ = false;
    std::uint64_t grabs_ = 0;
    std::uint64_t held_ = 0;
    std::uint64_t handovers_ = 0;
};

} // namespace platform::x11
