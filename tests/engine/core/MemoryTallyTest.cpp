// The memory tally: charges follow the objects that hold them, the peak keeps the figures
// of its moment, and the heap count tells our allocations from the driver's.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/HeapCount.h"
#include "engine/core/MemoryTally.h"

using engine::HeapCount;
using engine::MemoryCharge;
using engine::MemoryKind;
using engine::MemoryTally;

namespace {

std::int64_t Count(MemoryKind kind) { return MemoryTally::Now().of(kind); }

TEST(MemoryTally, ChargesFollowCopiesMovesKindsAndTheirHoldersLife) {
    const std::int64_t textures = Count(MemoryKind::Textures), targets = Count(MemoryKind::RenderTargets);
    {
        MemoryCharge a(MemoryKind::Textures);
        a.Set(1000);
        a.Set(400);  // a shrink takes the difference off
        EXPECT_EQ(Count(MemoryKind::Textures), textures + 400);
        MemoryCharge copy = a;  // a copy holds its own bytes
        EXPECT_EQ(Count(MemoryKind::Textures), textures + 800);
        MemoryCharge moved = std::move(copy);  // a move hands them over
        EXPECT_EQ(Count(MemoryKind::Textures), textures + 800);
        moved.Set(MemoryKind::RenderTargets, 300);  // counted as another kind from now on
        EXPECT_EQ(Count(MemoryKind::Textures), textures + 400);
        EXPECT_EQ(Count(MemoryKind::RenderTargets), targets + 300);
        a = moved;
        EXPECT_EQ(Count(MemoryKind::Textures), textures);
        EXPECT_EQ(Count(MemoryKind::RenderTargets), targets + 600);
    }
    EXPECT_EQ(Count(MemoryKind::Textures), textures);
    EXPECT_EQ(Count(MemoryKind::RenderTargets), targets);
}

TEST(MemoryTally, ThePeakKeepsEveryKindAsItWasAtThatMoment) {
    constexpr std::int64_t kBig = std::int64_t(512) << 20;  // far above anything this test binary holds
    const std::int64_t sounds = Count(MemoryKind::SoundBuffers);
    {
        MemoryCharge textures(MemoryKind::Textures), sound(MemoryKind::SoundBuffers);
        sound.Set(1 << 20);
        textures.Set(kBig);
        textures.Set(0);
        sound.Set(2 << 20);
    }
    const engine::MemoryFigures peak = MemoryTally::AtPeak();
    EXPECT_GE(peak.of(MemoryKind::Textures), kBig);
    EXPECT_EQ(peak.of(MemoryKind::SoundBuffers), sounds + (1 << 20)) << "the sound as it was at the peak";
    EXPECT_GE(peak.own(), peak.device());
    EXPECT_EQ(Count(MemoryKind::SoundBuffers), sounds);
    const std::string line = MemoryTally::Describe(peak);
    for (const char* kind : {"textures", "render targets", "sound buffers", "heap", "pixels", "GL driver"})
        EXPECT_NE(line.find(kind), std::string::npos) << kind << " missing from: " << line;
}

TEST(HeapCount, OurAllocationsAndTheDriversAreCountedApartAcrossThreads) {
    if (!HeapCount::Start()) GTEST_SKIP() << "the sanitizer's allocator is in place";
    constexpr std::size_t kBytes = 4 << 20;
    const std::int64_t own = HeapCount::ownBytes(), foreign = HeapCount::foreignBytes();
    auto* ours = new std::vector<char>(kBytes);
    EXPECT_GE(HeapCount::ownBytes() - own, std::int64_t(kBytes));
    EXPECT_LT(HeapCount::ownBytes() - own, std::int64_t(kBytes) + (64 << 10));
    {
        engine::ForeignHeapScope driver;
        std::vector<char> theirs(kBytes);
        EXPECT_GE(HeapCount::foreignBytes() - foreign, std::int64_t(kBytes));
        EXPECT_LT(HeapCount::ownBytes() - own, std::int64_t(kBytes) + (64 << 10));
    }
    EXPECT_EQ(HeapCount::foreignBytes(), foreign);
    // Made on another thread, freed on this one: the sum comes back all the same.
    std::thread([&] { delete ours; }).join();
    std::vector<char>* made = nullptr;
    std::thread([&] { made = new std::vector<char>(kBytes); }).join();
    EXPECT_GE(HeapCount::ownBytes() - own, std::int64_t(kBytes));
    delete made;
    EXPECT_LT(std::abs(HeapCount::ownBytes() - own), 64 << 10);
}

}  // namespace
