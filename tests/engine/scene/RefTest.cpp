// Ref<T>: weak handles that never dangle, even when the handle slot is reused.
#include <gtest/gtest.h>

#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::GameObject;
using engine::Ref;

TEST(Ref, StaleHandleStaysEmptyWhenItsSlotIsReused) {
    test::SceneTestContext ctx;
    GameObject* a = ctx.Create("A");
    Ref<GameObject> ref(a);
    std::uint32_t slot = a->handleIndex();
    ctx.scene().DestroyImmediate(a);
    // New objects take freed slots; the old handle must not see them.
    GameObject* b = nullptr;
    for (int i = 0; i < 8 && (!b || b->handleIndex() != slot); ++i) b = ctx.Create("B");
    ASSERT_EQ(b->handleIndex(), slot);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST(Ref, ConvertsToBaseAndComparesByTarget) {
    test::SceneTestContext ctx;
    auto* behaviour = ctx.Create()->AddComponent<engine::Behaviour>();
    Ref<engine::Behaviour> derived(behaviour);
    Ref<engine::Component> base = derived;
    Ref<engine::Object> object = base;
    EXPECT_EQ(base.get(), behaviour);
    EXPECT_TRUE(object == derived);
    EXPECT_TRUE(Ref<GameObject>() == nullptr);
    ctx.scene().DestroyImmediate(behaviour);
    // Two empty refs are equal, whatever they once aimed at.
    EXPECT_TRUE(base == Ref<engine::Component>());
    EXPECT_FALSE(object);
}

}  // namespace
