/*
 * Counts the heap bytes in use by replacing the global new and delete operators. Once Start has
 * switched counting on, allocations add a block's usable size to the calling thread's slot and
 * frees take it off. ForeignHeapScope decides which of a slot's two counters is used, and the
 * totals are summed over the slots on request. Sanitizer builds leave the operators alone, and
 * there Start returns false.
 */
#include "engine/core/HeapCount.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CIRRUS_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CIRRUS_SANITIZED_HEAP 1
#endif
#endif

namespace engine {

namespace {

// One slot per thread, written only by its thread (a plain load and store, no locked
// instruction), read by anyone. Threads past the last slot share the overflow slot,
// which adds atomically. Slots outlive their threads: bytes freed by another thread are
// taken off that thread's slot, so only the sum is meaningful.
struct Slot {
    std::atomic<std::int64_t> own{0}, foreign{0};
};
constexpr int kSlots = 128;
Slot slots[kSlots];
Slot overflow;
std::atomic<int> claimed{0};
std::atomic<bool> counting{false};
thread_local Slot* mine = nullptr;
thread_local int foreignDepth = 0;

// Has no callers in a sanitizer build, hence maybe_unused. The usable size can exceed the size
// asked for, but it can be read again from the pointer at the free, so no size has to be stored
// with the block.
[[maybe_unused]] void Count(void* p, std::int64_t sign) {
    if (!p || !counting.load(std::memory_order_relaxed)) return;
    const auto n = static_cast<std::int64_t>(malloc_usable_size(p)) * sign;
    Slot* s = mine;
    if (!s) {
        // A thread claims its slot at its first counted call and keeps it. The counter goes on
        // rising past kSlots, which is why Sum limits it.
        const int i = claimed.fetch_add(1, std::memory_order_relaxed);
        s = mine = i < kSlots ? &slots[i] : &overflow;
    }
    // The scope open at this moment decides, at a free as well as at an allocation. The two
    // counters balance separately only if a block is freed under the same kind of scope.
    std::atomic<std::int64_t>& c = foreignDepth > 0 ? s->foreign : s->own;
    if (s == &overflow)
        c.fetch_add(n, std::memory_order_relaxed);
    else
        c.store(c.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

// Other threads may go on counting while this adds up the slots, so the total is a close reading
// and not an exact snapshot.
std::int64_t Sum(std::atomic<std::int64_t> Slot::*field) {
    std::int64_t total = overflow.*field;
    const int used = std::min(claimed.load(std::memory_order_relaxed), kSlots);
    for (int i = 0; i < used; ++i) total += (slots[i].*field).load(std::memory_order_relaxed);
    return total;
}

}  // namespace

#ifdef CIRRUS_SANITIZED_HEAP
bool HeapCount::Start() { return false; }
#else
bool HeapCount::Start() {
    // Totals are relative to this moment: a block allocated earlier was never added, but freeing
    // it later still takes its size off.
    counting.store(true);
    return true;
}
#endif

bool HeapCount::counted() { return counting.load(std::memory_order_relaxed); }

std::int64_t HeapCount::ownBytes() { return Sum(&Slot::own); }
std::int64_t HeapCount::foreignBytes() { return Sum(&Slot::foreign); }

// The depth is per thread and scopes may nest; counting returns to own bytes when the outermost
// one ends.
ForeignHeapScope::ForeignHeapScope() { ++foreignDepth; }
ForeignHeapScope::~ForeignHeapScope() { --foreignDepth; }

}  // namespace engine

#ifndef CIRRUS_SANITIZED_HEAP

// The replaceable allocation functions: the same as the C++ library's, plus the count.
namespace {

void* Allocate(std::size_t n) {
    // malloc(0) may return null, which would look like a failure here, while new must give a valid
    // pointer even for size 0.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    engine::Count(p, +1);
    return p;
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    void* p = nullptr;
    // posix_memalign needs an alignment of at least the pointer size, so with 8-byte pointers a
    // request for 4 is raised to 8.
    const auto a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    if (posix_memalign(&p, a, n ? n : 1) != 0) throw std::bad_alloc();
    engine::Count(p, +1);
    return p;
}

void Free(void* p) noexcept {
    // Must come before the free, because the size is read from the live block.
    engine::Count(p, -1);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// The nothrow forms turn the bad_alloc from the shared helper into a null result.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
// All forms of delete can share Free, since std::free accepts blocks from both malloc and
// posix_memalign; the size and alignment arguments are not needed.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }

#endif
