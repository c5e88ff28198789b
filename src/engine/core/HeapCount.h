#pragma once
// Bytes the game holds on the heap through operator new, counted as they are allocated
// and freed (usable sizes, so the figure is what the allocator really handed out). While a
// ForeignHeapScope is open on a thread, its allocations count as the GL driver's instead
// (llvmpipe's LLVM compiles shaders with operator new inside draw and link calls).
// Memory that libraries take with malloc (Mesa, FreeType, OpenAL, Bullet) is not counted
// here at all. Counters are per thread and take no lock. Nothing is counted before
// Start() (a windowed run calls it first thing; headless runs skip the cost), so bytes made
// before it and freed later are taken off too: a slight undercount. Under AddressSanitizer
// the sanitizer's own operator new stays in place and nothing is counted.
#include <cstdint>

namespace engine {

class HeapCount {
public:
    // Counts from now on (for the rest of the process); false under a sanitizer.
    static bool Start();
    static bool counted();
    // Live bytes allocated outside / inside foreign scopes, summed over every thread.
    static std::int64_t ownBytes();
    static std::int64_t foreignBytes();
};

class ForeignHeapScope {
public:
    ForeignHeapScope();
    ~ForeignHeapScope();
    ForeignHeapScope(const ForeignHeapScope&) = delete;
    ForeignHeapScope& operator=(const ForeignHeapScope&) = delete;
};

}  // namespace engine
