// Props, figures and bombs under the game's gravity, in headless scenes with real physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/BallRig.h"
#include "game/ball/CustomGravityBomb.h"
#include "game/ball/CustomGravityRigidbody.h"
#include "game/ball/CustomGravityRigidbodyCharacter.h"
#include "game/ball/GravitySource.h"
#include "game/presentation/LevelThemeManager.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;
using cirrus::test::SceneTestContext;

namespace {

class GravityPropsTest : public ::testing::Test {
protected:
    GravityPropsTest() {
        Time::fixedDeltaTime(1.0f / 60.0f);
        gravity = ctx.Create("Gravity")->AddComponent<GravitySource>();
    }

    GameObject* Floor() {
        GameObject* go = ctx.Create("Floor");
        go->transform()->position({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->size({40, 1, 40});
        return go;
    }
    // A ball without the game's gravity, set off along +x after its first frame.
    GameObject* Throw(Vector3 from, float radius, float speed) {
        GameObject* thrown = ctx.Create("Thrown");
        thrown->transform()->position(from);
        thrown->AddComponent<SphereCollider>()->radius(radius);
        thrown->AddComponent<Rigidbody>()->useGravity(false);
        ctx.StepFrame();
        thrown->GetComponent<Rigidbody>()->velocity({speed, 0, 0});
        return thrown;
    }
    // A crate prop; counts its wake-ups in `woken`.
    CustomGravityRigidbody* Prop(Vector3 at, int* woken = nullptr) {
        GameObject* go = ctx.Create("Crate");
        go->transform()->position(at);
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        auto* prop = go->AddComponent<CustomGravityRigidbody>();
        if (woken) prop->activeEvent.AddListener([woken] { ++*woken; });
        return prop;
    }
    CustomGravityBomb* Bomb(const std::string& name, Vector3 at, bool armed, int* exploded) {
        GameObject* go = ctx.Create(name);
        go->transform()->position(at);
        go->AddComponent<SphereCollider>()->radius(0.3f);
        auto* bomb = go->AddComponent<CustomGravityBomb>();
        bomb->isBomb(armed);
        bomb->explodeEvent.AddListener([exploded] { ++*exploded; });
        return bomb;
    }

    SceneTestContext ctx;
    GravitySource* gravity = nullptr;
};

}  // namespace

TEST_F(GravityPropsTest, SleepingPropStaysPutUntilSomethingFastHitsIt) {
    Floor();
    int woken = 0;
    CustomGravityRigidbody* prop = Prop({0, 0.5f, 0}, &woken);
    // One resting on the floor does not wake from that touch; one placed in the air hangs there.
    CustomGravityRigidbody* hovering = Prop({3, 0.52f, 0});
    ctx.Simulate(1.0);
    EXPECT_FALSE(prop->isActive());
    EXPECT_FALSE(hovering->isActive());
    EXPECT_NEAR(hovering->transform()->position().y, 0.52f, 1e-4f) << "asleep means held still";
    EXPECT_FALSE(prop->body->useGravity()) << "the engine's own gravity is off for props";
    EXPECT_TRUE(prop->body->IsSleeping() && hovering->body->IsSleeping())
        << "a prop waiting to be hit costs the physics step nothing";

    // A plain crate dropped on it from one unit up lands at about 4.4 units/s.
    GameObject* dropped = ctx.Create("Dropped");
    dropped->transform()->position({0, 2.0f, 0});
    dropped->AddComponent<BoxCollider>();
    dropped->AddComponent<Rigidbody>();
    ctx.Simulate(1.0);
    EXPECT_TRUE(prop->isActive());
    EXPECT_EQ(woken, 1) << "woken once, however many contacts follow";
    EXPECT_FALSE(hovering->isActive());
}

// The finish bombs and cubes are set out touching (the bombs even overlap a little): a row
// like that must come to rest where it was laid and sleep, not keep itself awake by pushing
// and spinning, and the whole row must still be there for the ball.
TEST_F(GravityPropsTest, PropsLaidTouchingRestInPlaceAndTheBallWakesThemThroughEachOther) {
    Floor();
    std::vector<CustomGravityRigidbody*> row;
    int woken = 0;
    for (int i = 0; i < 5; ++i) {
        GameObject* go = ctx.Create("Bomb" + std::to_string(i));
        go->transform()->position({-0.4f + 0.2f * i, 0.12f, 0});
        go->AddComponent<SphereCollider>()->radius(0.12f);
        go->AddComponent<Rigidbody>()->mass(0.1f);
        row.push_back(go->AddComponent<CustomGravityRigidbody>());
        row.back()->activeEvent.AddListener([&woken] { ++woken; });
    }
    ctx.Simulate(3.0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(row[i]->body->IsSleeping()) << i;
        EXPECT_NEAR(row[i]->transform()->position().x, -0.4f + 0.2f * i, 1e-4f) << i;
        EXPECT_NEAR(row[i]->body->angularVelocity().magnitude(), 0.0f, 1e-4f) << i;
    }
    // A crate thrown at the first bomb: the bomb it hits wakes, and so does the next one it
    // is pushed into.
    Throw({-2.0f, 0.12f, 0}, 0.12f, 6);
    ctx.Simulate(0.5);
    EXPECT_TRUE(row[0]->isActive());
    EXPECT_TRUE(row[1]->isActive());
    EXPECT_GE(woken, 2);
}

// A knocked crate that comes to rest on the track sleeps again (a prop awake for the rest of
// the level costs every step a box-against-track test); it is still a woken prop, so the next
// knock sends it off under the game's gravity without counting as a new wake.
TEST_F(GravityPropsTest, KnockedPropAtRestSleepsAgainUntilTheNextKnock) {
    Floor();
    int woken = 0;
    CustomGravityRigidbody* prop = Prop({0, 1.5f, 0}, &woken);
    prop->isActive(true);
    ctx.Simulate(0.5);
    EXPECT_FALSE(prop->body->IsSleeping()) << "falling and landing";
    ctx.Simulate(2.5);
    EXPECT_TRUE(prop->body->IsSleeping()) << "lies still after landing";
    EXPECT_TRUE(prop->isActive());
    EXPECT_NEAR(prop->transform()->position().y, 0.5f, 0.01f) << "sleeps where it came to rest";

    // Knocked along the floor by a passing body: it slides, stops and sleeps again.
    GameObject* thrown = Throw({-2.0f, 0.5f, 0}, 0.3f, 8);
    int knockedAt = -1;
    bool slept = false;
    for (int i = 0; i < 60 * 4; ++i) {
        ctx.StepFrame();
        if (knockedAt < 0 && prop->transform()->position().x > 0.01f) knockedAt = i;
        if (knockedAt >= 0 && i < knockedAt + 30) slept = slept || prop->body->IsSleeping();
        if (knockedAt >= 0 && i == knockedAt + 10 && thrown) {
            ctx.scene().DestroyImmediate(thrown);  // gone: nothing awake touches the prop after
            thrown = nullptr;
        }
    }
    EXPECT_GE(knockedAt, 0) << "knocked";
    EXPECT_FALSE(slept) << "awake from the knock on";
    EXPECT_GT(prop->transform()->position().x, 0.5f) << "pushed away";
    EXPECT_NEAR(prop->transform()->position().y, 0.5f, 0.01f) << "back on the floor";
    EXPECT_TRUE(prop->body->IsSleeping()) << "and asleep again";
    EXPECT_EQ(woken, 1) << "a knock from sleep is not a new wake";
}

TEST_F(GravityPropsTest, AwakePropFallsByTheGameGravityAndNeverFasterThan25) {
    struct Case {
        float multiplier;
        float seconds;
        float expectedVy;
    };
    const Case cases[] = {
        {1, 0.5f, -9.81f * 0.5f},
        {-1, 0.5f, 9.81f * 0.5f},  // a flipped source makes props fall up
        {2, 0.5f, -9.81f},
        {1, 4.0f, -25.0f},  // capped
    };
    for (const Case& c : cases) {
        gravity->gravityMultiplayer = c.multiplier;
        CustomGravityRigidbody* prop = Prop({0, 100, 0});
        prop->isActive(true);
        const int steps = static_cast<int>(c.seconds * 60 + 0.5f);
        ctx.StepFrames(steps);
        EXPECT_NEAR(prop->body->velocity().y, c.expectedVy, 0.2f)
            << c.multiplier << " for " << c.seconds << " s";
        ctx.scene().DestroyImmediate(prop->gameObject());
    }
}

TEST_F(GravityPropsTest, BombChainExplodesEachBombOnceOneAfterAnother) {
    int a = 0, b = 0, c = 0, dud = 0;
    CustomGravityBomb* first = Bomb("A", {0, 1, 0}, true, &a);
    Bomb("B", {2, 1, 0}, true, &b);
    Bomb("C", {4, 1, 0}, true, &c);
    CustomGravityBomb* unarmed = Bomb("Dud", {20, 1, 0}, false, &dud);
    int woken = 0;
    CustomGravityRigidbody* nearC = Prop({5.5f, 1, 0}, &woken);
    ctx.StepFrame();

    first->Explode();
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 0, 0})) << "B waits for a later frame";
    ctx.StepFrame();
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 1, 0}));
    EXPECT_FALSE(nearC->isActive()) << "out of A's and B's reach";
    ctx.StepFrame();
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 1, 1}));
    EXPECT_TRUE(nearC->isActive());
    EXPECT_EQ(woken, 1);
    ctx.StepFrames(10);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 1, 1}))
        << "B and C reached A again: no second blast";
    EXPECT_GT(nearC->body->velocity().x, 0.0f) << "blown away from C";

    unarmed->Explode();
    unarmed->Explode(0.0f);
    ctx.StepFrames(3);
    EXPECT_EQ(dud, 0) << "an unarmed bomb does nothing";
}

TEST_F(GravityPropsTest, DelayedExplosionReplacesThePendingOne) {
    int count = 0;
    CustomGravityBomb* bomb = Bomb("Bomb", {0, 0, 0}, true, &count);
    bomb->Explode(1.0f);
    bomb->Explode(0.5f);  // the newer delay wins
    ctx.Simulate(0.45);
    EXPECT_EQ(count, 0);
    ctx.Simulate(0.1);
    EXPECT_EQ(count, 1);
    ctx.Simulate(1.0);
    EXPECT_EQ(count, 1);
}

TEST_F(GravityPropsTest, FigureGoesLimpWithLightLimbsWhenWoken) {
    GameObject* figure = ctx.Create("Figure");
    figure->AddComponent<BoxCollider>();
    figure->AddComponent<Rigidbody>();
    GameObject* bones = ctx.Create("Skeleton", figure->transform());
    GameObject* limb = ctx.Create("Arm", bones->transform());
    limb->AddComponent<SphereCollider>();
    limb->AddComponent<Rigidbody>()->mass(3);
    auto* character = figure->AddComponent<CustomGravityRigidbodyCharacter>();
    character->skeletons = bones->transform();
    // Awake already ran when the component was added; run the setup again with the limbs set.
    character->Setup();
    EXPECT_FLOAT_EQ(limb->GetComponent<Rigidbody>()->mass(), 0.005f);
    EXPECT_FLOAT_EQ(figure->GetComponent<Rigidbody>()->mass(), 1.0f)
        << "the figure's own body keeps its mass";
    const float scale = bones->transform()->localScale().x;
    EXPECT_GE(scale, 1.0f);
    EXPECT_LE(scale, 1.05f);
    EXPECT_FALSE(character->isRagdoll());
    character->isActive(true);
    EXPECT_TRUE(character->isRagdoll());
}

// A figure wears one of the theme manager's figure materials on every listed part; without
// a theme manager, or when told not to, it keeps its own.
TEST_F(GravityPropsTest, FigureWearsAFigureMaterialOfTheTheme) {
    auto own = std::make_shared<Material>();
    auto makeFigure = [&](bool random) {
        GameObject* figure = ctx.Create("Figure");
        figure->SetActive(false);
        figure->AddComponent<BoxCollider>();
        figure->AddComponent<Rigidbody>();
        GameObject* shirt = ctx.Create("Shirt", figure->transform());
        shirt->AddComponent<MeshRenderer>()->sharedMaterial(own);
        GameObject* cap = ctx.Create("Cap", figure->transform());
        cap->AddComponent<MeshRenderer>()->sharedMaterial(own);
        auto* character = figure->AddComponent<CustomGravityRigidbodyCharacter>();
        character->useRandomMaterials = random;
        character->randomMaterialObjects = {shirt->transform(), cap->transform()};
        figure->SetActive(true);
        return std::pair{shirt->GetComponent<MeshRenderer>(), cap->GetComponent<MeshRenderer>()};
    };
    auto [alone, aloneCap] = makeFigure(true);
    EXPECT_EQ(alone->sharedMaterial(), own) << "no theme manager: the authored look";

    auto* themes = ctx.Create("Themes")->AddComponent<LevelThemeManager>();
    themes->characterMaterials = {std::make_shared<Material>(), std::make_shared<Material>()};
    for (int i = 0; i < 8; ++i) {
        auto [shirt, cap] = makeFigure(true);
        const auto worn = shirt->sharedMaterial();
        EXPECT_TRUE(worn == themes->characterMaterials[0] || worn == themes->characterMaterials[1]);
        EXPECT_EQ(cap->sharedMaterial(), worn) << "one material for the whole figure";
    }
    auto [plain, plainCap] = makeFigure(false);
    EXPECT_EQ(plain->sharedMaterial(), own);
}

TEST(BallWakesProps, TheBallWakesAPropOnceAndPushesItAway) {
    cirrus::test::BallRig rig(cirrus::test::FloorLevel(R"(,
        {"name": "Crate", "position": [0, 0.5, 3],
         "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
                        {"type": "CustomGravityRigidbody", "explosionSoundType": 2}]})"));
    engine::GameObject* crate = rig.world.scene().Find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* prop = crate->GetComponent<CustomGravityRigidbody>();
    int woken = 0;
    prop->activeEvent.AddListener([&] { ++woken; });
    rig.Steps(5);
    EXPECT_FALSE(prop->isActive());
    rig.beforeInput = [&](MovingBall&) {
        if (!prop->isActive()) rig.body()->velocity({0, rig.body()->velocity().y, 6});
    };
    rig.Steps(60);
    EXPECT_TRUE(prop->isActive());
    EXPECT_EQ(woken, 1);
    EXPECT_GT(crate->transform()->position().z, 3.5f) << "pushed ahead of the ball";
}
