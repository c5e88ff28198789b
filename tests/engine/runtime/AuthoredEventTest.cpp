// Authored events raised from code: bindings and listeners, including ones that destroy the
// event's own object while it is being raised.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/AuthoredEvent.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

class Screen : public engine::Behaviour {
public:
    engine::AuthoredEvent<> onClick;
    engine::AuthoredEvent<int> onPage;
    int page = -1;
    void Close() { engine::DestroyImmediate(gameObject()); }
    void ShowPage(int p) { page = p; }
};

CIRRUS_REFLECT(Screen) {
    t.Field("onClick", &Screen::onClick)
        .Field("onPage", &Screen::onPage)
        .Method("Close", &Screen::Close)
        .Method("ShowPage", &Screen::ShowPage);
}

// A type may register fields and methods its base class declares, without registering the base.
class Panel : public engine::Behaviour {
public:
    int shown = 0;
    void Show() { ++shown; }
};
class ShopPanel : public Panel {};

CIRRUS_REFLECT(ShopPanel) { t.Field("shown", &Panel::shown).Method("Show", &Panel::Show); }

TEST(AuthoredEvent, MembersDeclaredByABaseClassRegisterOnTheDerivedType) {
    test::SceneTestContext ctx;
    auto* shop = ctx.Create("Shop")->AddComponent<ShopPanel>();
    auto* screen = ctx.Create("Screen")->AddComponent<Screen>();
    ASSERT_TRUE(screen->onClick.Bind(shop, "Show"));
    screen->onClick.Invoke();
    EXPECT_EQ(shop->shown, 1);
    const engine::TypeInfo* type = engine::TypeRegistry::Find("ShopPanel");
    ASSERT_NE(type, nullptr);
    cirrus::test::LogCapture quiet;
    struct NoRefs final : engine::LoadContext {
        bool ResolveRef(std::string_view, RefTarget&, std::string&) override { return false; }
    } load;
    ASSERT_TRUE(
        engine::TypeRegistry::ReadFields(*type, type->fromComponent(shop), engine::Json{{"shown", 5}}, load));
    EXPECT_EQ(shop->shown, 5);
}

TEST(AuthoredEvent, BindingThatDestroysItsOwnObjectEndsTheRaiseSafely) {
    test::SceneTestContext ctx;
    auto* screen = ctx.Create("Screen")->AddComponent<Screen>();
    auto* other = ctx.Create("Other")->AddComponent<Screen>();
    int listened = 0;
    screen->onClick.AddListener([&] { ++listened; });
    ASSERT_TRUE(screen->onClick.Bind(screen, "Close"));
    ASSERT_TRUE(screen->onClick.Bind(other, "ShowPage", engine::ArgValue{3}));
    screen->onClick.Invoke();
    // Every binding ran (from the list taken when the raise began); the listeners went with
    // the destroyed event.
    EXPECT_EQ(ctx.scene().objectCount(), 1u);
    EXPECT_EQ(other->page, 3);
    EXPECT_EQ(listened, 0);
}

TEST(AuthoredEvent, OneArgumentPassesOnUnlessTheBindingFixesIt) {
    test::SceneTestContext ctx;
    auto* a = ctx.Create("A")->AddComponent<Screen>();
    auto* b = ctx.Create("B")->AddComponent<Screen>();
    ASSERT_TRUE(a->onPage.Bind(a, "ShowPage"));
    ASSERT_TRUE(a->onPage.Bind(b, "ShowPage", engine::ArgValue{9}));
    EXPECT_FALSE(a->onPage.Bind(b, "ShowPage", engine::ArgValue{true}));  // wrong kind
    EXPECT_FALSE(a->onPage.Bind(b, "Nope"));
    a->onPage.Invoke(4);
    EXPECT_EQ(a->page, 4);
    EXPECT_EQ(b->page, 9);
}

}  // namespace
