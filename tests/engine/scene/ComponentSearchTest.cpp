// Finding components on an object, its children and its parents, with inactive objects.
#include <gtest/gtest.h>

#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::Behaviour;
using engine::GameObject;

struct Marker : Behaviour {
    int n = 0;
};
// Adds nothing but a distinct type, so a search for Marker must find it too while a search for
// Special passes plain Markers by.
struct Special : Marker {};

// root(Marker 1) -> a(inactive, Marker 2) -> a1(Special 3)
//                -> b(Marker 4, Special 5)
struct Tree {
    test::SceneTestContext ctx;
    GameObject *root, *a, *a1, *b;
    Tree() {
        root = ctx.Create("Root");
        a = ctx.Create("A", root->transform());
        a1 = ctx.Create("A1", a->transform());
        b = ctx.Create("B", root->transform());
        root->AddComponent<Marker>()->n = 1;
        a->AddComponent<Marker>()->n = 2;
        a1->AddComponent<Special>()->n = 3;
        b->AddComponent<Marker>()->n = 4;
        b->AddComponent<Special>()->n = 5;
        // Switched off last, once all components are in place. A1 keeps its own active flag and is
        // inactive only through this parent.
        a->SetActive(false);
    }
    // Reduces a search result to its numbers and keeps the order, so one comparison checks both
    // what was found and in which sequence.
    static std::vector<int> Ns(const std::vector<Marker*>& v) {
        std::vector<int> out;
        for (auto* m : v) out.push_back(m->n);
        return out;
    }
};

TEST(ComponentSearch, ChildrenInHierarchyOrderSkippingInactiveUnlessAsked) {
    Tree t;
    EXPECT_EQ(Tree::Ns(t.root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 4, 5}));
    // Depth first: A1 under A (3) comes before A's sibling B (4, 5).
    EXPECT_EQ(Tree::Ns(t.root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(t.root->GetComponentInChildren<Special>()->n, 5);
    // Asking for inactive objects changes which match is first: A1 is reached before B, so 3
    // replaces 5.
    EXPECT_EQ(t.root->GetComponentInChildren<Special>(true)->n, 3);
    EXPECT_EQ(t.b->GetComponent<Marker>()->n, 4);  // first match, derived types count
    EXPECT_EQ(Tree::Ns(t.b->GetComponents<Marker>()), (std::vector<int>{4, 5}));
    // On an inactive object nothing is found unless asked.
    EXPECT_EQ(t.a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(t.a->GetComponentInChildren<Marker>(true)->n, 2);
    // GetComponent looks at the object alone, and the root itself holds only a plain Marker.
    EXPECT_EQ(t.root->GetComponent<Special>(), nullptr);
}

TEST(ComponentSearch, ParentsAndSceneWideSearch) {
    Tree t;
    // The upward search begins with the object itself, so B's own Marker wins over the root's.
    EXPECT_EQ(t.b->GetComponentInParent<Marker>()->n, 4);
    // Inactive objects on the way up are passed over; the active root still matches.
    EXPECT_EQ(t.a1->GetComponentInParent<Marker>()->n, 1);
    // Now A1 itself counts, and its Special matches as a Marker before A (2) or the root (1) is
    // looked at.
    EXPECT_EQ(t.a1->GetComponentInParent<Marker>(true)->n, 3);
    EXPECT_EQ(t.a1->GetComponent<Special>()->GetComponentInParent<Marker>(true)->n, 3);
    EXPECT_EQ(Tree::Ns(t.ctx.scene().FindObjectsOfType<Marker>()), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(Tree::Ns(t.ctx.scene().FindObjectsOfType<Marker>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(t.ctx.scene().FindObjectOfType<Special>()->n, 5);
    t.b->tag("Player");
    EXPECT_EQ(t.ctx.scene().FindWithTag("Player"), t.b);
    t.b->SetActive(false);
    EXPECT_EQ(t.ctx.scene().FindWithTag("Player"), nullptr);
    // With B off, the only other Special sits on A1 under the inactive A, so the default search
    // has nothing left.
    EXPECT_EQ(t.ctx.scene().FindObjectOfType<Special>(), nullptr);
}

}  // namespace
