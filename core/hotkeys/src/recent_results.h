#pragma once
// The last few results of a costly, pure function of a snippet body. A command expanded again
// with its snippet unchanged reuses what its first expansion built (the body with protected
// line breaks, the clipboard's HTML and plain text); an edited snippet is a new key and builds
// afresh. Used by one thread at a time: the listener's, or the one preparing during its pause.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace hotkeys {

template <typename Key, typename Value, std::size_t Capacity = 8>
class RecentResults {
public:
    // The value for key, made with make() when it is not among the recent ones. Values are
    // returned as copies: they share their data (Qt containers), and stay valid after later calls.
    template <typename Make>
    Value get(const Key &key, Make make)
    {
        const auto known = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const std::pair<Key, Value> &entry) { return entry.first == key; });
        if (known != entries_.end()) {
            std::rotate(entries_.begin(), known, known + 1);
            return entries_.front().second;
        }
        Value value = make(); // a failure here leaves the cache as it was
        if (entries_.size() == Capacity)
            entries_.pop_back();
        entries_.emplace(entries_.begin(), key, value);
        return value;
    }

private:
    std::vector<std::pair<Key, Value>> entries_; // most recently used first
};

} // namespace hotkeys
