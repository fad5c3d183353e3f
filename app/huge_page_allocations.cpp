/*
 * When built with jemalloc, makes one arena per process whose extent allocation first calls the
 * allocator's default hook, then advises huge pages for any extent of 2 MB or more. The
 * constructor binds the calling thread to that arena, and the destructor binds it back to the
 * arena it had before. Without jemalloc, both do nothing.
 */
#include "huge_page_allocations.h"

#ifdef ZUB_JEMALLOC
#include <jemalloc/jemalloc.h>
#include <sys/mman.h>

#include <optional>
#endif

namespace app {

#ifdef ZUB_JEMALLOC

namespace {

constexpr size_t HUGE_PAGE = 2 * 1024 * 1024;

extent_hooks_t *default_hooks = nullptr;

// The allocator's own way of taking memory from the system, with the advice added. Extents
// smaller than a huge page cannot hold one.
void *alloc_advised(extent_hooks_t *, void *new_addr, size_t size, size_t alignment, bool *zero, bool *commit,
                    unsigned arena)
{
    // default_hooks is read before the arena is created, so it is set by the time this hook first
    // runs.
    void *memory = default_hooks->alloc(default_hooks, new_addr, size, alignment, zero, commit, arena);
    if (memory && size >= HUGE_PAGE)
        madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

// The arena, made once; nothing when the allocator refuses.
std::optional<unsigned> huge_page_arena()
{
    static const std::optional<unsigned> arena = []() -> std::optional<unsigned> {
        size_t size = sizeof(default_hooks);
        if (mallctl("arena.0.extent_hooks", &default_hooks, &size, nullptr, 0) != 0 || !default_hooks)
            return std::nullopt;
        // The table is static because the created arena keeps pointing at it after the lambda
        // returns. It copies every default hook, and only alloc is replaced.
        static extent_hooks_t hooks = *default_hooks;
        hooks.alloc = alloc_advised;
        extent_hooks_t *hooks_in_use = &hooks;
        unsigned made = 0;
        size = sizeof(made);
        if (mallctl("arenas.create", &made, &size, &hooks_in_use, sizeof(hooks_in_use)) != 0)
            return std::nullopt;
        return made;
    }();
    return arena;
}

} // namespace

HugePageAllocations::HugePageAllocations()
{
    const std::optional<unsigned> arena = huge_page_arena();
    if (!arena)
        return;
    unsigned chosen = *arena;
    size_t size = sizeof(previous_arena_);
    // One call both stores the thread's current arena in previous_arena_ and switches the thread
    // to chosen. bound_ is set only on success, so the destructor restores the old arena only when
    // a switch happened.
    bound_ = mallctl("thread.arena", &previous_arena_, &size, &chosen, sizeof(chosen)) == 0;
}

HugePageAllocations::~HugePageAllocations()
{
    if (bound_)
        mallctl("thread.arena", nullptr, nullptr, &previous_arena_, sizeof(previous_arena_));
}

#else

HugePageAllocations::HugePageAllocations() = default;
HugePageAllocations::~HugePageAllocations() = default;

#endif

} // namespace app
