#pragma once
// Allocations of a large library's parse in memory backed by huge pages: the parse fills hundreds
// of megabytes of fresh memory, and taking each 4 KB page of it on its own costs more than the
// parse itself.

namespace app {

// While it lives, the allocations of the thread that made it come from an arena whose memory is
// asked for in huge pages (the system may refuse; it is only advice). Memory allocated then and
// freed later, on any thread, goes back to that arena. Does nothing where the allocator cannot do
// this (a build with a sanitizer, or not on Linux).
class HugePageAllocations {
public:
    HugePageAllocations();
    ~HugePageAllocations();
    HugePageAllocations(const HugePageAllocations &) = delete;
    HugePageAllocations &operator=(const HugePageAllocations &) = delete;

private:
    unsigned previous_arena_ = 0;
    bool bound_ = false;
};

} // namespace app
