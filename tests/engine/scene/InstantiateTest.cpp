// Instantiate: deep copies through the registry, with internal references re-pointed.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/AuthoredEvent.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// A plain struct rather than a component, so the copy has to reach references nested inside the
// elements of a vector.
struct Waypoint {
    float speed = 1.0f;
    Ref<Transform> marker;
};

// Each registered field covers one kind of data to copy: plain values, references into and out of
// the template, a component reference, a list of structs and an event. The unregistered ones show
// what the copy does by itself.
class Linker : public engine::Behaviour {
public:
    int coins = 0;
    std::string label;
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Linker> peer;
    std::vector<Waypoint> path;
    engine::AuthoredEvent<> onHit;
    bool awakeSawFields = false;
    bool switchedOn = false;
    int notCopied = 7;
    void SwitchOn() { switchedOn = true; }
    // True only if the fields were filled in before the call. The template's own Awake runs while
    // coins is still 0, so the flag can be set only on a copy.
    void Awake() override { awakeSawFields = coins == 5 && inside; }
};

CIRRUS_REFLECT(Waypoint) { t.Field("speed", &Waypoint::speed).Field("marker", &Waypoint::marker); }

// The fields named here are the ones a copy carries over; awakeSawFields, switchedOn and notCopied
// are left out on purpose. SwitchOn is registered as a method so that an event can bind it by
// name.
CIRRUS_REFLECT(Linker) {
    t.Field("coins", &Linker::coins)
        .Field("label", &Linker::label)
        .Field("inside", &Linker::inside)
        .Field("outside", &Linker::outside)
        .Field("peer", &Linker::peer)
        .Field("path", &Linker::path)
        .Field("onHit", &Linker::onHit)
        .Method("SwitchOn", &Linker::SwitchOn);
}

TEST(Instantiate, CopiesFieldsAndRepointsReferencesIntoTheCopy) {
    test::SceneTestContext ctx;
    GameObject* world = ctx.Create("World");
    GameObject* tpl = ctx.Create("Template");
    GameObject* child = ctx.Create("Child", tpl->transform());
    child->tag("Coin");
    child->layer(4);
    child->transform()->localPosition({1, 2, 3});
    GameObject* hidden = ctx.Create("Hidden", tpl->transform());
    hidden->SetActive(false);

    auto* a = tpl->AddComponent<Linker>();
    auto* b = child->AddComponent<Linker>();
    a->coins = 5;
    a->label = "root";
    a->inside = Ref<GameObject>(child);
    a->outside = Ref<GameObject>(world);
    a->peer = Ref<Linker>(b);
    // One marker points into the template and one out of it, so each element of the list needs its
    // own decision.
    a->path = {{2.0f, Ref<Transform>(hidden->transform())}, {3.0f, Ref<Transform>(world->transform())}};
    a->notCopied = 99;
    ASSERT_TRUE(a->onHit.Bind(b, "SwitchOn"));
    // World is active already, so invoking this binding changes nothing; it is there to have a
    // target outside the template.
    ASSERT_TRUE(a->onHit.Bind(world, "SetActive", engine::ArgValue{true}));
    b->enabled(false);

    // The copy's parent, World, is not part of the template, so references to it must come through
    // unchanged.
    GameObject* copy = ctx.scene().Instantiate(tpl, world->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Template(Clone)");
    EXPECT_EQ(copy->transform()->parent(), world->transform());
    // The inactive child is copied as well, and the children keep their order.
    ASSERT_EQ(copy->transform()->childCount(), 2);
    GameObject* cChild = copy->transform()->GetChild(0)->gameObject();
    GameObject* cHidden = copy->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(cChild->tag(), "Coin");
    EXPECT_EQ(cChild->layer(), 4);
    EXPECT_EQ(cChild->transform()->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_FALSE(cHidden->activeSelf());

    auto* ca = copy->GetComponent<Linker>();
    auto* cb = cChild->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(ca->coins, 5);
    EXPECT_EQ(ca->label, "root");
    EXPECT_EQ(ca->inside.get(), cChild);  // aimed inside: re-pointed
    EXPECT_EQ(ca->outside.get(), world);  // aimed outside: unchanged
    EXPECT_EQ(ca->peer.get(), cb);
    ASSERT_EQ(ca->path.size(), 2u);
    EXPECT_EQ(ca->path[0].speed, 2.0f);
    EXPECT_EQ(ca->path[0].marker.get(), cHidden->transform());
    EXPECT_EQ(ca->path[1].marker.get(), world->transform());
    EXPECT_EQ(ca->notCopied, 7);  // not registered: a fresh default
    EXPECT_FALSE(cb->enabled());
    EXPECT_TRUE(ca->awakeSawFields);  // Awake runs after the whole copy is filled in

    // Bindings into the template now call the copy; bindings outside stay.
    ca->onHit.Invoke();
    // The bound method runs although cb is disabled: that state was copied from b and does not
    // hold back a direct event call.
    EXPECT_TRUE(cb->switchedOn);
    EXPECT_FALSE(b->switchedOn);
    EXPECT_EQ(ca->onHit.bindings[1].target.get(), world);

    // The original is untouched.
    EXPECT_EQ(a->inside.get(), child);
    EXPECT_EQ(a->peer.get(), b);
}

TEST(Instantiate, CopyPlacedInsideItsOwnOriginalCopiesTheOriginalOnly) {
    test::SceneTestContext ctx;
    GameObject* a = ctx.Create("A");
    GameObject* b = ctx.Create("B", a->transform());
    ctx.Create("C", b->transform());
    // The new copy becomes a child of B, which is itself part of what is being copied.
    GameObject* copy = ctx.scene().Instantiate(a, b->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), b->transform());
    EXPECT_NE(copy->transform()->Find("B/C"), nullptr);
    EXPECT_EQ(copy->transform()->Find("B/C")->childCount(), 0);
    // Three originals and three copies. A walk that also followed the copy newly placed under B
    // would make more.
    EXPECT_EQ(ctx.scene().objectCount(), 6u);
}

// Global because Awake runs inside Instantiate, before the test gets hold of the copy. While it is
// null, nothing is recorded.
std::vector<std::string>* wokeInOrder = nullptr;

class Waker : public engine::Behaviour {
public:
    void Awake() override {
        if (wokeInOrder) wokeInOrder->push_back(gameObject()->name());
    }
};

// The empty body still registers the type; without that, Instantiate would leave the component out
// of the copy.
CIRRUS_REFLECT(Waker) {}

TEST(Instantiate, CopyWakesInHierarchyOrder) {
    test::SceneTestContext ctx;
    engine::Scene templates("Templates");
    // Set before any object is made, so nothing in this scene wakes; the copy is made through the
    // running scene instead.
    templates.dormant(true);
    GameObject* root = templates.CreateGameObject("Root");
    GameObject* a = templates.CreateGameObject("A", root->transform());  // nothing to wake here
    GameObject* a1 = templates.CreateGameObject("A1", a->transform());
    GameObject* b = templates.CreateGameObject("B", root->transform());
    for (GameObject* g : {b, a1}) g->AddComponent<Waker>();  // added out of order on purpose
    std::vector<std::string> woke;
    wokeInOrder = &woke;
    ctx.scene().Instantiate(root);
    // The vector is a local of this test, so the global must not keep pointing at it.
    wokeInOrder = nullptr;
    // The template never woke; the copy wakes depth first, like the scene's own order.
    EXPECT_EQ(woke, (std::vector<std::string>{"A1", "B"}));
}

TEST(Instantiate, ComponentFormReturnsTheMatchingCopy) {
    test::SceneTestContext ctx;
    GameObject* tpl = ctx.Create("T");
    // Puts another component ahead of the Linker on the same object, so the returned copy has to
    // be matched to l and cannot be picked just for being first.
    tpl->AddComponent<engine::Behaviour>();
    auto* l = tpl->AddComponent<Linker>();
    l->coins = 3;
    Linker* copy = engine::Instantiate(l);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, l);
    EXPECT_EQ(copy->coins, 3);
}

TEST(Instantiate, UnregisteredComponentIsLeftOutWithAnError) {
    // Has no CIRRUS_REFLECT block, which is the whole point of the type.
    struct Unregistered : engine::Behaviour {};
    test::SceneTestContext ctx;
    GameObject* tpl = ctx.Create("T");
    tpl->AddComponent<Unregistered>();
    test::LogCapture log;
    GameObject* copy = ctx.scene().Instantiate(tpl);
    // Only the component is dropped; the object itself is still copied and returned.
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(log.Contains("not registered"));
}

}  // namespace
