#pragma once
// The C library gives the heap's free top back to the system while it holds the heap's lock; a
// worker freeing a long view (100,000 records) then held the window's allocations for tens of
// milliseconds at a time. The heap is trimmed only past a large free top instead, and large
// blocks come from the system and go back to it on their own, without that lock.
//
//   HeapTrim::hold();   // first thing in main(), before any thread starts

#include <cstddef>

class HeapTrim {
public:
    HeapTrim() = delete;
    static constexpr std::size_t threshold = std::size_t(256) << 20;
    // Whether the C library took the setting (only glibc has it).
    static bool hold();
};
