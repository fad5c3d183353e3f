#include "parse_heaps.h"

#include <cstdint>
#include <cstdlib> // says whether this is glibc

#ifdef Q_OS_LINUX
#include <sys/mman.h>

#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void prefer_huge_pages([[maybe_unused]] void *data, [[maybe_unused]] qint64 size)
{
#ifdef Q_OS_LINUX
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

#if defined(__GLIBC__)

namespace {

// glibc's heap for a thread: at most this size, and aligned to it.
constexpr std::uintptr_t THREAD_HEAP = 64 * 1024 * 1024;
// glibc's own padding of a heap that grows.
constexpr int DEFAULT_TOP_PAD = 128 * 1024;
// Where blocks start to be mapped on their own, once the padding has been set: glibc stops moving
// this limit up as large blocks are freed, and left at its first 128 KB, every large text (a
// pasted page, a long body) would be mapped afresh and faulted in page by page, making a paste
// half as slow again. Heaps are trimmed from twice that, as glibc does when it moves the limit.
constexpr int LARGE_BLOCK = 4 * 1024 * 1024;

} // namespace

ParseHeaps::ParseHeaps()
{
    // A heap made while this much padding is asked for is made usable whole.
    mallopt(M_TOP_PAD, int(THREAD_HEAP));
}

ParseHeaps::~ParseHeaps()
{
    mallopt(M_TOP_PAD, DEFAULT_TOP_PAD);
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
    mallopt(M_TRIM_THRESHOLD, 2 * LARGE_BLOCK);
}

void ParseHeaps::prefer_huge_pages_here()
{
    void *probe = std::malloc(1);
    const std::uintptr_t heap = reinterpret_cast<std::uintptr_t>(probe) & ~(THREAD_HEAP - 1);
    std::free(probe);
    prefer_huge_pages(reinterpret_cast<void *>(heap), qint64(THREAD_HEAP));
}

#else

ParseHeaps::ParseHeaps() = default;
ParseHeaps::~ParseHeaps() = default;
void ParseHeaps::prefer_huge_pages_here()
{
}

#endif

} // namespace app
