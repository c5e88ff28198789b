/*
 * Checks when ObjectPool grows, in which order it hands items out and how it answers a foreign
 * item, then that Singleton builds its object once. The pool is filled by a factory of running
 * numbers, so an item's value tells when it was made, and the factory's total shows whether reuse
 * really avoided making more.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/Singleton.h"

using com::quivo::game::ObjectPool;

namespace {

struct Counter {
    int made = 0;
    std::function<int()> Factory() {
        // The function keeps a pointer to this counter, so the counter must outlive the pool; each
        // test declares it first.
        return [this] { return ++made; };
    }
};

TEST(ObjectPool, GrowsOnlyWhenEveryItemIsUsedAndReusesInTurn) {
    Counter c;
    ObjectPool<int> pool(c.Factory(), 1);
    EXPECT_EQ(pool.Count(), 1);
    int a = pool.GetItem();
    int b = pool.GetItem();  // all used: grows by one
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.CountUsedItems(), 2);
    pool.ReleaseItem(a);
    pool.ReleaseItem(b);
    EXPECT_EQ(pool.CountUsedItems(), 0);
    int x = pool.GetItem();
    int y = pool.GetItem();
    EXPECT_EQ(c.made, 2) << "no new items after release";
    EXPECT_NE(x, y);
    EXPECT_EQ(pool.Count(), 2);
}

TEST(ObjectPool, ScanStartsAfterTheLastHandedOut) {
    Counter c;
    ObjectPool<int> pool(c.Factory(), 3);  // items 1, 2, 3; lastIndex 0
    // The scan begins at index 1, which holds item 2, so item 1 comes last.
    EXPECT_EQ(pool.GetItem(), 2);
    EXPECT_EQ(pool.GetItem(), 3);
    EXPECT_EQ(pool.GetItem(), 1);
    pool.ReleaseItem(2);
    pool.ReleaseItem(1);
    // Item 1 sat at index 0, handed out last: the scan goes on at index 1, then wraps.
    EXPECT_EQ(pool.GetItem(), 2);
    EXPECT_EQ(pool.GetItem(), 1);
}

TEST(ObjectPool, ReleasingAForeignItemWarnsAndChangesNothing) {
    Counter c;
    ObjectPool<int> pool(c.Factory(), 2);
    pool.GetItem();
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) lines.push_back(line);
    });
    pool.ReleaseItem(42);
    // The sink refers to local variables and must be gone before the test returns.
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "This object pool does not contain the item provided: 42");
    EXPECT_EQ(pool.CountUsedItems(), 1);
}

struct Settings : Singleton<Settings> {
    int value = 7;
};

TEST(Singleton, MadeOnceOnFirstUse) {
    Settings& a = Settings::Instance();
    a.value = 9;
    EXPECT_EQ(&a, &Settings::Instance());
    // A second object would show the initial 7 again.
    EXPECT_EQ(Settings::Instance().value, 9);
}

}  // namespace
