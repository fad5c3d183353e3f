#pragma once
// What the recording has seen of the sender's keyboard grab, for the sender to wait on: its grabs
// answered, the keys the grab held back that were reported to the listener, the clipboard's
// content handed to the program whose window pastes, and other programs' keyboard grabs (a window
// manager's switcher) answered and let go, and their focus changes.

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

    // From now on only the clipboard's content handed to a window of the client that made this
    // window counts: a clipboard manager asks for the content as soon as the clipboard changes, and
    // its answer says nothing about the window that pastes. An X resource id holds its client in
    // the bits outside the server's resource mask; the server's own windows (the root) and None
    // have none there, and then every handover counts.
    void expect_paste_in(std::uint32_t window, std::uint32_t resource_mask)
    {
        std::lock_guard lock(mutex_);
        paste_client_mask_ = (window & ~resource_mask) ? ~resource_mask : 0;
        paste_client_ = window & paste_client_mask_;
    }

    // On the recording's thread: one of the sender's grabs was answered, one held-back key
    // reported, the clipboard's content handed to the window requestor.
    void grab_answered() { count(grabs_); }
    void key_held_back() { count(held_); }
    // Another program's keyboard grab was answered; another program let the keyboard go, or set
    // the focus.
    void other_grab_answered() { count(other_grabs_); }
    void other_ungrabbed() { count(other_ungrabs_); }
    void other_focused() { count(other_focus_changes_); }
    void clipboard_handed_over(std::uint32_t requestor)
    {
        {
            std::lock_guard lock(mutex_);
            if ((requestor & paste_client_mask_) != paste_client_)
                return;
            ++handovers_;
        }
        changed_.notify_all();
    }

    std::uint64_t grabs() const { return read(grabs_); }
    std::uint64_t held() const { return read(held_); }
    std::uint64_t handovers() const { return read(handovers_); }
    std::uint64_t other_grabs() const { return read(other_grabs_); }
    std::uint64_t other_ungrabs() const { return read(other_ungrabs_); }
    std::uint64_t other_focus_changes() const { return read(other_focus_changes_); }

    // Wait until the recording has seen that many; false after the timeout or when nothing records.
    bool wait_for_grabs(std::uint64_t grabs, std::chrono::milliseconds timeout) { return wait(grabs_, grabs, timeout); }
    bool wait_for_held(std::uint64_t held, std::chrono::milliseconds timeout) { return wait(held_, held, timeout); }
    bool wait_for_handovers(std::uint64_t handovers, std::chrono::milliseconds timeout)
    {
        return wait(handovers_, handovers, timeout);
    }
    bool wait_for_other_grabs(std::uint64_t grabs, std::chrono::milliseconds timeout)
    {
        return wait(other_grabs_, grabs, timeout);
    }
    bool wait_for_other_ungrabs(std::uint64_t ungrabs, std::chrono::milliseconds timeout)
    {
        return wait(other_ungrabs_, ungrabs, timeout);
    }
    bool wait_for_other_focus_changes(std::uint64_t changes, std::chrono::milliseconds timeout)
    {
        return wait(other_focus_changes_, changes, timeout);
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
    std::uint64_t other_grabs_ = 0;
    std::uint64_t other_ungrabs_ = 0;
    std::uint64_t other_focus_changes_ = 0;
    std::uint32_t paste_client_ = 0;      // the pasting client's bits of a window id
    std::uint32_t paste_client_mask_ = 0; // which bits those are; none: any window pastes
};

} // namespace platform::x11
