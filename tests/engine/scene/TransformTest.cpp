// Transform hierarchy: world/local conversions, re-parenting and sibling order.
#include <gtest/gtest.h>

#include <functional>

#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Each axis is checked on its own, so a failure names the component that is off. The tolerance is
// absolute, which leaves room for the rounding of quaternion and matrix products at the small
// coordinates used here.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The world matrix composed from local values up the chain, without any cache.
engine::Matrix4x4 Matrix4x4TRS(const Transform* t) {
    // The parent's matrix stands on the left, so a point passes through the child's local values
    // first and the root's last. Only local values are read, which keeps a stale world value out
    // of the expected result.
    engine::Matrix4x4 m = engine::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? Matrix4x4TRS(t->parent()) * m : m;
}

// Rotation is composed apart from the matrix because a matrix under a non-uniform scale also skews
// directions, so a forward vector taken from it would not match the pure rotation.
Quaternion RotationUpTheChain(const Transform* t) {
    return t->parent() ? RotationUpTheChain(t->parent()) * t->localRotation() : t->localRotation();
}

// The context comes first because the constructor creates both objects through it, and the raw
// pointers are valid only while it lives. In numbers: child offset (0,0,1) is scaled to (0,0,2),
// turned to (2,0,0), then moved by (1,2,3) to (3,2,3).
struct Rig {
    test::SceneTestContext ctx;
    Transform* parent;
    Transform* child;
    Rig() {
        parent = ctx.Create("Parent")->transform();
        parent->localPosition({1, 2, 3});
        parent->localRotation(Quaternion::Euler(0, 90, 0));
        parent->localScale({2, 2, 2});
        child = ctx.Create("Child", parent)->transform();
        child->localPosition({0, 0, 1});
    }
};

TEST(Transform, WorldValuesComposeTheParentChain) {
    Rig r;
    // Yaw 90 turns local +Z into world +X; scale 2 doubles the offset.
    ExpectNear(r.child->position(), {3, 2, 3});
    ExpectNear(r.child->forward(), {1, 0, 0});
    ExpectNear(r.child->right(), {0, 0, -1});
    ExpectNear(r.child->lossyScale(), {2, 2, 2});
    // The three conversions differ in what they apply to (0,0,1): a point takes scale, rotation
    // and position, giving (3,2,3); a direction takes rotation alone, giving (1,0,0); a vector
    // takes rotation and scale, giving (2,0,0).
    ExpectNear(r.parent->TransformPoint({0, 0, 1}), {3, 2, 3});
    ExpectNear(r.parent->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
    ExpectNear(r.parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(r.parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(r.parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(r.child->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), r.child->position());
    ExpectNear(r.child->worldToLocalMatrix().MultiplyPoint3x4(r.child->position()), Vector3::zero());

    // The parent itself sits at (1,2,3), so placing the child there in world space must leave a
    // zero local offset.
    r.child->position({1, 2, 3});
    ExpectNear(r.child->localPosition(), {0, 0, 0});
    // To face world forward under a parent yawed by 90, the child needs a local yaw of -90, which
    // reads back as 270.
    r.child->rotation(Quaternion::identity());
    ExpectNear(r.child->localEulerAngles(), {0, 270, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalValues) {
    Rig r;
    Transform* other = r.ctx.Create("Other")->transform();
    // Taken before the move, while the child is still under the rig's parent: (3,2,3).
    Vector3 world = r.child->position();
    r.child->SetParent(other, true);
    ExpectNear(r.child->position(), world);
    ExpectNear(r.child->lossyScale(), {2, 2, 2});
    ExpectNear(r.child->forward(), {1, 0, 0});

    // Other has no offset, turn or scale, so under it the child's local position equals its world
    // position. Keeping local values carries those same numbers to the new parent, and the child
    // lands elsewhere in the world, at (7,6,-3).
    r.child->SetParent(r.parent, false);
    ExpectNear(r.child->localPosition(), world);
    EXPECT_EQ(r.parent->childCount(), 1);
    EXPECT_EQ(r.child->parent(), r.parent);

    r.child->SetParent(nullptr);
    // Parent, Other and the detached child are now all top-level objects.
    EXPECT_EQ(r.ctx.scene().roots().size(), 3u);
    EXPECT_EQ(r.parent->childCount(), 0);
}

TEST(Transform, ParentingIntoOwnSubtreeIsRefused) {
    Rig r;
    test::LogCapture log;
    // Accepting this would close a loop, and any walk up the parent chain would never end. The
    // refusal must leave both links as they were.
    r.parent->SetParent(r.child);
    EXPECT_EQ(r.parent->parent(), nullptr);
    EXPECT_EQ(r.child->parent(), r.parent);
    EXPECT_TRUE(log.Contains("own descendant"));
    // An object under itself is the shortest such loop and is refused as well.
    r.parent->SetParent(r.parent);
    EXPECT_EQ(r.parent->parent(), nullptr);
}

TEST(Transform, SiblingOrderAndFind) {
    test::SceneTestContext ctx;
    Transform* root = ctx.Create("Root")->transform();
    Transform* a = ctx.Create("A", root)->transform();
    Transform* b = ctx.Create("B", root)->transform();
    Transform* c = ctx.Create("C", root)->transform();
    ctx.Create("Deep", b);
    EXPECT_EQ(root->GetChild(1), b);
    // The order goes from A, B, C to C, A, B, so A moves to index 1 without being touched itself.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(root->GetChild(2), a);
    // A path given to a transform starts below it, while the scene's path starts with the name of
    // the root object.
    EXPECT_EQ(root->Find("B/Deep")->name(), "Deep");
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    EXPECT_EQ(ctx.scene().Find("Root/B/Deep"), root->Find("B/Deep")->gameObject());

    // Capture starts only here, so the message can come only from the lookup below. Three children
    // make 0 to 2 the valid indices.
    test::LogCapture log;
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_TRUE(log.Contains("out of bounds"));
}

TEST(Transform, RotateInSelfAndWorldSpace) {
    test::SceneTestContext ctx;
    Transform* t = ctx.Create()->transform();
    t->rotation(Quaternion::Euler(90, 0, 0));  // forward now points down
    ExpectNear(t->forward(), {0, -1, 0});
    Transform* self = ctx.Create()->transform();
    self->rotation(t->rotation());
    // Self: yaw about the object's own up (world -Z... its local Y), World: about world Y.
    self->Rotate(0, 90, 0, engine::Space::Self);
    t->Rotate(0, 90, 0, engine::Space::World);
    // World yaw turns about the very axis this forward vector lies on, so it stays put.
    ExpectNear(t->forward(), {0, -1, 0});
    // In its own space the yaw takes +Z to +X first, and the pitch about X then leaves +X where it
    // is.
    ExpectNear(self->forward(), {1, 0, 0});
    t->Translate({0, 0, 1});  // along its own forward
    ExpectNear(t->position(), {0, -1, 0});
}

// World values are cached; every kind of change to any ancestor must show in a descendant
// read before and after it. The expected value is composed from the local values afresh.
TEST(Transform, CachedWorldValuesFollowEveryChange) {
    using Change = std::function<void(Transform * root, Transform * mid, Transform * other)>;
    // Each entry pairs a label for the failure message with one change. The leaf is not passed in,
    // so a change can reach it only through the transforms above it.
    const std::pair<const char*, Change> changes[] = {
        {"root local position",
         [](Transform* r, Transform*, Transform*) {
             r->localPosition({5, 0, 0});
         }},
        {"root local rotation",
         [](Transform* r, Transform*, Transform*) { r->localRotation(Quaternion::Euler(0, 45, 0)); }},
        {"root local scale",
         [](Transform* r, Transform*, Transform*) {
             // Worked through: the leaf is at (0,1,2) in root space, becomes (0,3,2) after the
             // scale, and (1,5,5) once the root's position is added.
             r->localScale({1, 3, 1});
         }},
        {"mid world position",
         [](Transform*, Transform* m, Transform*) {
             m->position({0, 7, 0});
         }},
        {"mid world rotation",
         [](Transform*, Transform* m, Transform*) { m->rotation(Quaternion::Euler(30, 0, 0)); }},
        {"mid rotate", [](Transform*, Transform* m, Transform*) { m->Rotate(0, 0, 90); }},
        {"mid translate",
         [](Transform*, Transform* m, Transform*) {
             m->Translate({1, 1, 1}, engine::Space::World);
         }},
        {"mid reparented, world kept", [](Transform*, Transform* m, Transform* o) { m->SetParent(o, true); }},
        {"mid reparented, local kept",
         [](Transform*, Transform* m, Transform* o) { m->SetParent(o, false); }},
        {"mid euler angles",
         [](Transform*, Transform* m, Transform*) {
             m->localEulerAngles({0, 0, 30});
         }},
    };
    for (const auto& [what, change] : changes) {
        // A new scene for each change, so that no earlier change can hide or cause a stale value.
        test::SceneTestContext ctx;
        Transform* root = ctx.Create("Root")->transform();
        Transform* mid = ctx.Create("Mid", root)->transform();
        Transform* leaf = ctx.Create("Leaf", mid)->transform();
        Transform* other = ctx.Create("Other")->transform();
        // The new parent is moved and rolled so that the two re-parenting cases give different
        // world results for the leaf.
        other->localPosition({-2, 0, 1});
        other->localRotation(Quaternion::Euler(0, 0, 20));
        root->localPosition({1, 2, 3});
        mid->localPosition({0, 1, 0});
        leaf->localPosition({0, 0, 2});
        leaf->localRotation(Quaternion::Euler(10, 0, 0));
        (void)leaf->position();  // fill the caches
        (void)leaf->rotation();
        change(root, mid, other);
        // Composed after the change, so a world-space setter is judged by the local values it
        // wrote.
        engine::Matrix4x4 expected = Matrix4x4TRS(leaf);
        ExpectNear(leaf->position(), expected.MultiplyPoint3x4(Vector3::zero()));
        ExpectNear(leaf->forward(), RotationUpTheChain(leaf) * Vector3::forward());
        // The failure flag stays set for the rest of the test, so later changes would be blamed
        // too. Stopping here leaves the one label that matters.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after: " << what;
            return;
        }
    }
}

TEST(Transform, ReparentingUnderInactiveParentDeactivatesInHierarchy) {
    test::SceneTestContext ctx;
    auto* off = ctx.Create("Off");
    off->SetActive(false);
    auto* go = ctx.Create("Go");
    auto* b = go->AddComponent<engine::Behaviour>();
    EXPECT_TRUE(b->isActiveAndEnabled());
    // Only the state inherited from the parent changes. The object's own active flag stays on,
    // which is why detaching it below is enough to bring the behaviour back.
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_FALSE(b->isActiveAndEnabled());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(b->isActiveAndEnabled());
}

}  // namespace
