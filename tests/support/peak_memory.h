#pragma once
// How far the heap grew at its highest over a stretch of a test, even where it shrank again before
// the end: what the program had allocated and not yet freed, watched on a thread of its own. Under
// the sanitizers it is their allocator's count, without the memory they keep of freed blocks.

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUB_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZUB_SANITIZED_HEAP 1
#endif
#endif

#ifdef ZUB_SANITIZED_HEAP
// The sanitizers' runtime count of what is allocated (GCC ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// What a request may allocate beyond the part of a reply it reads: the network layer's own buffers
// and threads, and the panel's bubbles.
inline constexpr qint64 REQUEST_MEMORY_SLACK = 8 * 1024 * 1024;

class PeakMemory {
public:
    PeakMemory() : start_(allocated()), highest_(start_)
    {
        watcher_ = std::thread([this] {
            while (!done_.load()) {
                highest_.store(std::max(highest_.load(), allocated()));
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    ~PeakMemory()
    {
        done_.store(true);
        watcher_.join();
    }
    PeakMemory(const PeakMemory &) = delete;
    PeakMemory &operator=(const PeakMemory &) = delete;

    // How far the heap grew above where it stood at the start, in bytes.
    qint64 growth() const { return std::max(highest_.load(), allocated()) - start_; }

private:
    static qint64 allocated()
    {
#ifdef ZUB_SANITIZED_HEAP
        return qint64(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
#endif
    }

    const qint64 start_;
    std::atomic<qint64> highest_;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};
