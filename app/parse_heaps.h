#pragma once
// Memory for reading a large library. Each fresh 4 KB page costs a fault, and on a virtual machine
// a large library's records take more time in faults than in parsing; glibc also makes each
// thread's heap usable a page at a time, a system call each. So the buffers that a large library
// fills are asked for in huge pages, a fault bringing 2 MB, and so are the heaps of the threads
// that parse it, which are made usable whole from the start.

#include <QtGlobal>

namespace app {

// Asks the system to back the buffer with huge pages where it can. Only advice: may be refused.
void prefer_huge_pages(void *data, qint64 size);

// Held while a large library's parsing threads start and run.
class ParseHeaps {
public:
    ParseHeaps();
    ~ParseHeaps();
    ParseHeaps(const ParseHeaps &) = delete;
    ParseHeaps &operator=(const ParseHeaps &) = delete;

    // Called on each parsing thread before it parses.
    static void prefer_huge_pages_here();
};

} // namespace app
