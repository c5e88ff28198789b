/*
 * Keeps a running byte count per memory kind and remembers the figures from when the game's total
 * was largest. MemoryCharge objects send their changes to Add, which updates an atomic counter;
 * Read joins those counters with the heap counts into one snapshot. Now and large additions
 * compare that snapshot with the peak, which has its own lock.
 */
#include "engine/core/MemoryTally.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/HeapCount.h"

namespace engine {

namespace {

constexpr int kKinds = static_cast<int>(MemoryKind::Count);
// Splits the enum in two: kinds before it count as device memory, those from it on as part of the
// heap. A new kind must go on the right side.
constexpr MemoryKind kFirstCpuKind = MemoryKind::CpuPixels;
constexpr std::int64_t kPeakCheckBytes = 64 * 1024;

std::atomic<std::int64_t> counts[kKinds];
std::mutex peakLock;
MemoryFigures peak;

MemoryFigures Read() {
    MemoryFigures f;
    // Relaxed loads keep each counter exact, but a snapshot taken while other threads add can mix
    // slightly different moments.
    for (int k = 0; k < kKinds; ++k) f.bytes[k] = counts[k].load(std::memory_order_relaxed);
    f.heap = HeapCount::ownBytes();
    f.driverHeap = HeapCount::foreignBytes();
    return f;
}

void ComparePeak(const MemoryFigures& f) {
    std::lock_guard lock(peakLock);
    // The test and the copy share one lock, so a smaller snapshot from another thread cannot
    // replace a larger peak.
    if (f.own() > peak.own()) peak = f;
}

double MB(std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

std::int64_t MemoryFigures::device() const {
    std::int64_t sum = 0;
    for (int k = 0; k < static_cast<int>(kFirstCpuKind); ++k) sum += bytes[k];
    return sum;
}

void MemoryTally::Add(MemoryKind kind, std::int64_t bytes) {
    if (bytes == 0) return;
    // A negative count takes bytes off through the same addition, and never reaches the peak check
    // below.
    counts[static_cast<int>(kind)].fetch_add(bytes, std::memory_order_relaxed);
    // Small changes cannot move the peak much; Now() (once a frame) catches the rest.
    if (bytes >= kPeakCheckBytes) ComparePeak(Read());
}

MemoryFigures MemoryTally::Now() {
    MemoryFigures f = Read();
    ComparePeak(f);
    return f;
}

MemoryFigures MemoryTally::AtPeak() {
    std::lock_guard lock(peakLock);
    return peak;
}

const char* MemoryTally::Name(MemoryKind kind) {
    switch (kind) {
        case MemoryKind::Textures:
            return "textures";
        case MemoryKind::RenderTargets:
            return "render targets";
        case MemoryKind::MeshBuffers:
            return "mesh buffers";
        case MemoryKind::AtlasTextures:
            return "glyph atlases";
        case MemoryKind::SoundBuffers:
            return "sound buffers";
        case MemoryKind::CpuPixels:
            return "pixels";
        case MemoryKind::CpuSamples:
            return "samples";
        case MemoryKind::EncodedFiles:
            return "encoded files";
        case MemoryKind::MeshArrays:
            return "mesh arrays";
        case MemoryKind::AtlasPages:
            return "atlas pages";
        case MemoryKind::Count:
            break;
    }
    return "?";
}

std::string MemoryTally::Describe(const MemoryFigures& f) {
    std::string out;
    char part[96];
    std::snprintf(part, sizeof part, "%.1f MB:", MB(f.own()));
    out += part;
    for (int k = 0; k < static_cast<int>(kFirstCpuKind); ++k) {
        std::snprintf(part, sizeof part, " %s %.1f,", Name(static_cast<MemoryKind>(k)), MB(f.bytes[k]));
        out += part;
    }
    if (HeapCount::counted()) {
        std::snprintf(part, sizeof part, " heap %.1f (", MB(f.heap));
        out += part;
    } else {
        out += " heap not counted (";
    }
    // The CPU kinds go inside the brackets after the heap figure because they are already part of
    // it; adding them to the total would count them twice.
    for (int k = static_cast<int>(kFirstCpuKind); k < kKinds; ++k) {
        std::snprintf(part, sizeof part, "%s%s %.1f", k == static_cast<int>(kFirstCpuKind) ? "" : ", ",
                      Name(static_cast<MemoryKind>(k)), MB(f.bytes[k]));
        out += part;
    }
    std::snprintf(part, sizeof part, "); the GL driver's own heap %.1f", MB(f.driverHeap));
    out += part;
    return out;
}

MemoryCharge& MemoryCharge::operator=(const MemoryCharge& other) {
    // Without this test, Set(0) would also clear other's bytes and the charge would be lost.
    if (this == &other) return *this;
    // The old bytes come off before _kind changes, or they would be taken from the wrong counter.
    Set(0);
    _kind = other._kind;
    Set(other._bytes);
    return *this;
}

MemoryCharge& MemoryCharge::operator=(MemoryCharge&& other) noexcept {
    if (this == &other) return *this;
    Set(0);
    _kind = other._kind;
    // Taken over without calling Add: the bytes are already counted under this kind. Clearing
    // other keeps its destructor from taking them off again.
    _bytes = other._bytes;
    other._bytes = 0;
    return *this;
}

void MemoryCharge::Set(MemoryKind kind, std::int64_t bytes) {
    if (kind != _kind) {
        Set(0);
        _kind = kind;
    }
    Set(bytes);
}

void MemoryCharge::Set(std::int64_t bytes) {
    // Sends just the difference: going from 100 to 150 bytes adds 50, and Set(0) takes off the
    // whole charge.
    MemoryTally::Add(_kind, bytes - _bytes);
    _bytes = bytes;
}

}  // namespace engine
