#pragma once
// The key events this program made itself with XTest, from the moment it makes them until the hook reports
// them back: the hook then knows them for the program's own and does not report them on.

#include <chrono>
#include <deque>
#include <mutex>

namespace platform {

class OwnKeys {
public:
    using Clock = std::chrono::steady_clock;
    // A key the hook has not reported back by then is taken for lost (the system dropped it).
    static constexpr std::chrono::milliseconds LIFETIME{2000};

    // Notes a key event about to be sent; key is the system's key code.
    void add(unsigned key, bool press, Clock::time_point now = Clock::now())
    {
        std::lock_guard lock(mutex_);
        forget_old(now);
        keys_.push_back({key, press, now});
    }

    // True, and forgotten, when the event is one the program sent; else false.
    bool take(unsigned key, bool press, Clock::time_point now = Clock::now())
    {
        std::lock_guard lock(mutex_);
        forget_old(now);
        for (auto it = keys_.begin(); it != keys_.end(); ++it) {
            if (it->key == key && it->press == press) {
                keys_.erase(it);
                return true;
            }
        }
        return false;
    }

private:
    struct Key {
        unsigned key;
        bool press;
        Clock::time_point sent;
    };

    void forget_old(Clock::time_point now)
    {
        while (!keys_.empty() && now - keys_.front().sent > LIFETIME)
            keys_.pop_front();
    }

    std::mutex mutex_;
    std::deque<Key> keys_;
};

} // namespace platform
