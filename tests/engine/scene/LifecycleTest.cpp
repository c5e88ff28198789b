// Order of lifecycle calls and destruction, driven through real frames.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Ref;

// Records every hook it receives as "<name>.<Hook>".
class Recorder : public Behaviour {
public:
    test::Journal* journal = nullptr;
    std::string label = "r";
    void Log(const char* hook) {
        if (journal) journal->Add(label + "." + hook);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// Constructed before AddComponent wires it up, so the journal is given afterwards.
Recorder* AddRecorder(GameObject* go, test::Journal& j, const std::string& label) {
    // AddComponent on an active object runs Awake at once: attach the journal through a
    // deferred scope so the first hooks are recorded too.
    engine::Scene::DeferActivation defer(*go->scene());
    auto* r = go->AddComponent<Recorder>();
    r->journal = &j;
    r->label = label;
    return r;
}

TEST(Lifecycle, FirstFrameRunsAwakeEnableStartThenTheUpdates) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    AddRecorder(ctx.Create("A"), j, "a");
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.Clear();
    // 1/60 s frames with 0.02 s fixed steps: the first frame holds no fixed step yet.
    ctx.StepFrame();
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    j.Clear();
    ctx.StepFrame();
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    GameObject* parent = ctx.Create("Parent");
    parent->SetActive(false);
    GameObject* child = ctx.Create("Child", parent->transform());
    AddRecorder(child, j, "c");
    ctx.StepFrames(3);
    EXPECT_TRUE(j.entries().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    ctx.StepFrame();
    EXPECT_EQ(j.IndexOf("c.Start"), 2);
    EXPECT_LT(j.IndexOf("c.Start"), j.IndexOf("c.Update"));

    j.Clear();
    parent->SetActive(false);
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    ctx.StepFrame();
    // Awake and Start happen once per life; OnEnable each time.
    EXPECT_EQ(j.Count("c.Awake"), 0);
    EXPECT_EQ(j.Count("c.Start"), 0);
    EXPECT_EQ(j.Count("c.OnEnable"), 1);
}

TEST(Lifecycle, DisabledBehaviourIsAwakeButNeverStartsOrUpdates) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    GameObject* go = ctx.Create();
    Recorder* r = nullptr;
    {
        engine::Scene::DeferActivation defer(ctx.scene());
        r = AddRecorder(go, j, "r");
        r->enabled(false);
    }
    ctx.StepFrames(3);
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"r.Awake"}));
    r->enabled(true);
    ctx.StepFrame();
    EXPECT_EQ(j.IndexOf("r.OnEnable"), 1);
    EXPECT_EQ(j.IndexOf("r.Start"), 2);
    EXPECT_EQ(j.IndexOf("r.FixedUpdate"), 3);
    EXPECT_EQ(j.IndexOf("r.Update"), 4);
}

TEST(Lifecycle, StartRunsOnlyIfStillEnabledAtTheFirstUpdate) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    Recorder* r = AddRecorder(ctx.Create(), j, "r");
    r->enabled(false);  // before any frame ran
    ctx.StepFrame();
    EXPECT_EQ(j.Count("r.Start"), 0);
    r->enabled(true);
    ctx.StepFrame();
    EXPECT_EQ(j.Count("r.Start"), 1);
}

TEST(Lifecycle, ObjectAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        test::Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            AddRecorder(scene()->CreateGameObject("Late"), *journal, "late");
        }
    };
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    ctx.Create()->AddComponent<Spawner>()->journal = &j;
    ctx.StepFrame();
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    ctx.StepFrame();
    EXPECT_EQ(j.IndexOf("late.Start"), 2);
}

TEST(Lifecycle, DestroyImmediateEmptiesRefsAtOnceAndCallsDisableThenDestroy) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    GameObject* root = ctx.Create("Root");
    GameObject* child = ctx.Create("Child", root->transform());
    AddRecorder(root, j, "root");
    AddRecorder(child, j, "child");
    Ref<GameObject> rootRef(root), childRef(child);
    Ref<Recorder> recRef(child->GetComponent<Recorder>());
    ctx.StepFrame();
    j.Clear();

    engine::DestroyImmediate(root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(recRef.get(), nullptr);
    EXPECT_TRUE(ctx.scene().roots().empty());
    EXPECT_EQ(ctx.scene().objectCount(), 0u);
    // Every OnDisable comes before any OnDestroy.
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "root.OnDestroy",
                                                     "child.OnDestroy"}));
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            engine::Destroy(victim.get());
            sawVictimAfterDestroy = static_cast<bool>(victim);
        }
    };
    test::SceneTestContext ctx;
    GameObject* victim = ctx.Create("Victim");
    Ref<GameObject> ref(victim);
    auto* killer = ctx.Create("Killer")->AddComponent<Killer>();
    killer->victim = ref;
    ctx.StepFrame();
    EXPECT_TRUE(killer->sawVictimAfterDestroy);
    EXPECT_FALSE(ref);

    // A delayed destroy waits for that much scaled time.
    GameObject* later = ctx.Create("Later");
    Ref<GameObject> laterRef(later);
    ctx.scene().Destroy(later, 0.5f);
    ctx.Simulate(0.45);
    EXPECT_TRUE(laterRef);
    ctx.Simulate(0.1);
    EXPECT_FALSE(laterRef);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    GameObject* go = ctx.Create();
    Recorder* r = AddRecorder(go, j, "r");
    Ref<Recorder> ref(r);
    ctx.scene().DestroyImmediate(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.entries().back(), "r.OnDestroy");

    test::LogCapture log;
    ctx.scene().DestroyImmediate(go->transform());
    EXPECT_TRUE(log.Contains("Can't destroy Transform component"));
    EXPECT_NE(go->transform(), nullptr);
}

TEST(Lifecycle, SelfDestroyAndDisableDuringUpdateAreSafe) {
    struct SelfDestroyer : Behaviour {
        void Update() override { engine::DestroyImmediate(gameObject()); }
    };
    struct Disabler : Behaviour {
        Ref<GameObject> other;
        void Update() override {
            if (other) other->SetActive(false);
        }
    };
    test::Journal j;  // outlives the scene, whose teardown still reports
    test::SceneTestContext ctx;
    for (int i = 0; i < 3; ++i) ctx.Create()->AddComponent<SelfDestroyer>();
    auto* dis = ctx.Create()->AddComponent<Disabler>();
    GameObject* target = ctx.Create("Target");
    AddRecorder(target, j, "t");
    dis->other = Ref<GameObject>(target);
    ctx.StepFrames(2);
    EXPECT_EQ(ctx.scene().objectCount(), 2u);
    // Disabled before its first Update ran: Start may run, but Update never does.
    EXPECT_EQ(j.Count("t.Update"), 0);
}

TEST(Lifecycle, ObjectsBeingDestroyedAreNoLongerFound) {
    struct Seeker : Behaviour {
        std::size_t* seen = nullptr;
        void OnDestroy() override { *seen = scene()->FindObjectsOfType<Seeker>().size(); }
    };
    std::size_t seen = 99;
    test::SceneTestContext ctx;
    GameObject* root = ctx.Create("Root");
    root->AddComponent<Seeker>()->seen = &seen;
    ctx.Create("Child", root->transform())->AddComponent<Seeker>()->seen = &seen;
    ctx.Create("Other")->AddComponent<Seeker>()->seen = &seen;
    ctx.scene().DestroyImmediate(root);
    EXPECT_EQ(seen, 1u);  // only "Other" is left to find
}

TEST(Lifecycle, ClosingSceneEndsEvenWhenHandlersMakeNewObjects) {
    struct Respawner : Behaviour {
        int* made = nullptr;
        void OnDestroy() override {
            ++*made;
            scene()->CreateGameObject("Again")->AddComponent<Respawner>()->made = made;
        }
    };
    int made = 0;
    {
        test::SceneTestContext ctx;
        ctx.Create()->AddComponent<Respawner>()->made = &made;
        ctx.StepFrame();
    }
    // The first one's replacement never woke, so it had nothing to say when it went.
    EXPECT_EQ(made, 1);
}

TEST(Lifecycle, ApplicationPauseAndQuitReachActiveBehaviours) {
    struct App : Behaviour {
        std::vector<std::string> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    test::SceneTestContext ctx;
    auto* a = ctx.Create()->AddComponent<App>();
    auto* hidden = ctx.Create()->AddComponent<App>();
    hidden->gameObject()->SetActive(false);
    ctx.runtime().Pause(true);
    ctx.runtime().Pause(false);
    ctx.runtime().Quit();
    EXPECT_EQ(a->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(hidden->seen.empty());
}

// Objects that come and go for a long session (every level's pieces, pooled pickups) must not
// leave their run-list slots behind, and a broadcast still reaches each active one once.
TEST(Lifecycle, RunListsStayBoundedAsObjectsComeAndGo) {
    struct App : Behaviour {
        int pauses = 0;
        void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
        void Update() override {}
    };
    test::SceneTestContext ctx;
    auto* kept = ctx.Create("Kept")->AddComponent<App>();
    std::vector<App*> flicker;
    for (int i = 0; i < 8; ++i) flicker.push_back(ctx.Create("Flicker")->AddComponent<App>());
    const std::size_t settled = ctx.scene().runListSlots();
    for (int round = 0; round < 2000; ++round) {
        for (App* f : flicker) f->gameObject()->SetActive(round % 2 == 1);
        if (round % 100 == 0) ctx.StepFrame();
    }
    // Ended inactive: only the kept one and nothing else is left running.
    EXPECT_LE(ctx.scene().runListSlots(), settled + 128);
    for (App* f : flicker) f->gameObject()->SetActive(true);
    ctx.runtime().Pause(true);
    EXPECT_EQ(kept->pauses, 1);
    for (App* f : flicker) EXPECT_EQ(f->pauses, 1);
}

// A broadcast handler that switches many others off neither skips nor repeats anybody.
TEST(Lifecycle, DisablingManyDuringABroadcastKeepsItsOrder) {
    struct App : Behaviour {
        std::vector<App*>* others = nullptr;
        int pauses = 0;
        void OnApplicationPause(bool p) override {
            if (!p) return;
            ++pauses;
            if (others)
                for (App* o : *others) o->enabled(false);
        }
    };
    test::SceneTestContext ctx;
    std::vector<App*> all, switchedOff;
    for (int i = 0; i < 300; ++i) all.push_back(ctx.Create()->AddComponent<App>());
    // The first one switches off two in three of the rest, none of them reached yet: enough
    // holes that the list would be compacted under the walk if nothing held it back.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (i % 3 != 0) switchedOff.push_back(all[i]);
    all[0]->others = &switchedOff;
    ctx.runtime().Pause(true);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->pauses, i % 3 == 0 ? 1 : 0) << i;
}

}  // namespace

namespace {
// Overrides one per-frame hook each; the last inherits its override from a base.
struct OnlyLate : Behaviour {
    test::Journal* journal = nullptr;
    void LateUpdate() override { journal->Add("late"); }
};
struct InheritsLate : OnlyLate {};
struct Still : engine::Component {};
struct OnlyTriggers : engine::Component {
    void OnTriggerExit(engine::Collider*) override {}
};
}  // namespace

TEST(Lifecycle, EachTypeGetsOnlyTheFrameHooksItOverrides) {
    using engine::Component;
    static_assert(Component::HooksOf<Still>() == 0);
    static_assert(Component::HooksOf<OnlyLate>() == Component::kLateUpdate);
    static_assert(Component::HooksOf<InheritsLate>() == Component::kLateUpdate);
    static_assert(Component::HooksOf<OnlyTriggers>() == Component::kTriggerHooks);
    static_assert(Component::HooksOf<Recorder>() ==
                  (Component::kFixedUpdate | Component::kUpdate | Component::kLateUpdate));

    // Skipping the others changes nothing a component can see: an inherited override runs.
    test::Journal j;
    test::SceneTestContext ctx;
    GameObject* go = ctx.Create("A");
    go->AddComponent<InheritsLate>()->journal = &j;
    go->AddComponent<Still>();
    AddRecorder(go, j, "r");
    j.Clear();
    ctx.StepFrame();
    ctx.StepFrame();
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"r.Start", "r.Update", "late", "r.LateUpdate",
                                                     "r.FixedUpdate", "r.Update", "late", "r.LateUpdate"}));
}
