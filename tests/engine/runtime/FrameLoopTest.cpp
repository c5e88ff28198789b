// The frame loop: phase order with plugged-in systems, fixed-step catch-up and its cap.
#include <gtest/gtest.h>

#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::Behaviour;
using engine::Time;

// One object plays all three systems and writes to the same journal as the behaviours, so a single
// list shows how their calls interleave. The journal is borrowed and must outlive it.
struct Systems : engine::InputSystem, engine::PhysicsSystem, engine::RenderSystem {
    test::Journal* j;
    explicit Systems(test::Journal* journal) : j(journal) {}
    void Poll() override { j->Add("input"); }
    // Logs the step in whole milliseconds. Adding 0.5 before the cast rounds to nearest, so a
    // product just under 20 does not print as 19.
    void Step(float dt) override { j->Add("physics " + std::to_string(static_cast<int>(dt * 1000 + 0.5f))); }
    void DispatchCallbacks() override { j->Add("contacts"); }
    void Render(engine::Scene&) override { j->Add("render"); }
};

// The hooks use j without a null check, so it has to be set before the first frame is stepped.
struct Phases : Behaviour {
    test::Journal* j = nullptr;
    void FixedUpdate() override { j->Add("fixed"); }
    void Update() override { j->Add("update"); }
    void LateUpdate() override { j->Add("late"); }
    // Waits before it logs, so an entry marks a resume by the frame loop and not the start of the
    // coroutine.
    engine::Routine Next() {
        while (true) {
            co_await engine::NextFrame();
            j->Add("routine");
        }
    }
};

TEST(FrameLoop, PhasesRunInOrderWithSystemsPluggedIn) {
    test::Journal j;
    test::SceneTestContext ctx(0.04);  // two 0.02 s fixed steps per frame
    Systems sys(&j);
    ctx.runtime().SetInputSystem(&sys);
    ctx.runtime().SetPhysicsSystem(&sys);
    ctx.runtime().SetRenderSystem(&sys);
    auto* p = ctx.Create()->AddComponent<Phases>();
    p->j = &j;
    p->StartCoroutine(p->Next());
    ctx.StepFrame();
    // Each fixed step is a complete round of FixedUpdate, physics and contacts. The second round
    // starts only after the first one's contacts, and Update waits for both.
    EXPECT_EQ(j.entries(),
              (std::vector<std::string>{"input", "fixed", "physics 20", "contacts", "fixed", "physics 20",
                                        "contacts", "update", "routine", "late", "render"}));
}

// Steps follow scaled time: 60 frames of 1/60 s make 1 s and 50 steps, ten frames of 0.02 s at
// half speed make 0.1 s and 5 steps, and scale 0 gives none.
TEST(FrameLoop, FixedStepsFollowScaledTimeAndTheCatchUpCap) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    struct Case {
        double frame;
        float scale;
        int frames;
        int expectedSteps;
    };
    // fixedDeltaTime 0.02; maximumDeltaTime 1/3 caps a 1 s frame at 16 steps.
    const Case cases[] = {
        {1.0 / 60.0, 1.0f, 60, 50},
        {0.02, 0.5f, 10, 5},
        {0.02, 0.0f, 10, 0},
        {1.0, 1.0f, 1, 16},
    };
    for (const Case& c : cases) {
        // A fresh context for every case. The frame count and real time checked below are expected
        // to start again from zero with it.
        test::SceneTestContext ctx(c.frame);
        auto* counter = ctx.Create()->AddComponent<Counter>();
        Time::timeScale(c.scale);
        ctx.StepFrames(c.frames);
        EXPECT_EQ(counter->fixed, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
        // Real time ignores both the scale and the cap: the 1 s frame counts in full though only
        // 16 steps of it are simulated, and time still passes at scale 0.
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.frame * c.frames, 1e-6);
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

// Two headless runs of the same scene give the same trace, frame for frame: nothing in the
// loop reads the wall clock.
TEST(FrameLoop, HeadlessRunsRepeatExactly) {
    // Records the clock from three places into one trace, so a difference in either the times or
    // the order of the calls makes two runs unequal.
    struct Stepper : Behaviour {
        std::vector<double>* trace = nullptr;
        void FixedUpdate() override { trace->push_back(Time::fixedTime()); }
        void Update() override { trace->push_back(Time::timeAsDouble()); }
        engine::Routine Slow() {
            while (true) {
                co_await engine::WaitForSeconds(0.07f);
                // The minus sign tells the coroutine's entries apart from those of the two hooks.
                trace->push_back(-Time::timeAsDouble());
                // Flips between full and half speed, so the runs also cover changes of scale. Both
                // values are exact in binary, which makes the equality test reliable.
                Time::timeScale(Time::timeScale() == 1.0f ? 0.5f : 1.0f);
            }
        }
    };
    auto run = [] {
        std::vector<double> trace;
        // Declared after trace and so destroyed before it, which keeps the behaviour's pointer
        // valid for as long as the scene lives.
        test::SceneTestContext ctx;
        auto* s = ctx.Create()->AddComponent<Stepper>();
        s->trace = &trace;
        s->StartCoroutine(s->Slow());
        ctx.Simulate(3.0);
        return trace;
    };
    std::vector<double> first = run();
    // Makes sure there is something to compare, as two empty traces would also be equal.
    EXPECT_GT(first.size(), 300u);
    // Compares the doubles exactly, with no tolerance: a repeat has to match to the last bit.
    EXPECT_EQ(first, run());
}

TEST(FrameLoop, DeltaTimeIsScaledAndFixedInsideFixedUpdate) {
    struct Probe : Behaviour {
        // No frame gives a delta of -1, so a hook that never ran fails its check.
        float inFixed = -1, inUpdate = -1, unscaled = -1;
        void FixedUpdate() override { inFixed = Time::deltaTime(); }
        void Update() override {
            inUpdate = Time::deltaTime();
            unscaled = Time::unscaledDeltaTime();
        }
    };
    test::SceneTestContext ctx(0.05);
    auto* p = ctx.Create()->AddComponent<Probe>();
    Time::timeScale(0.5f);
    // Each 0.05 s frame advances scaled time by 0.025 s, enough for a fixed step of 0.02 s. The
    // scale changes how often FixedUpdate runs, not the delta it sees, and two frames add up to
    // the 0.05 s checked at the end.
    ctx.StepFrames(2);
    EXPECT_FLOAT_EQ(p->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(p->inUpdate, 0.025f);
    EXPECT_FLOAT_EQ(p->unscaled, 0.05f);
    EXPECT_NEAR(Time::time(), 0.05, 1e-6);
}

// One frame runs every phase once, in the order of engine::FramePhase: the interface's
// routing and drawing and the engine's tasks in their slots.
struct AllSystems : engine::InputSystem,
                    engine::InterfaceSystem,
                    engine::PhysicsSystem,
                    engine::RenderSystem {
    test::Journal* j;
    explicit AllSystems(test::Journal* journal) : j(journal) {}
    void Poll() override { j->Add("input"); }
    void RouteEvents() override { j->Add("interface events"); }
    void Step(float) override { j->Add("physics"); }
    void DispatchCallbacks() override { j->Add("contacts"); }
    void Render(engine::Scene&) override { j->Add("render"); }
    void Draw(engine::Scene&) override { j->Add("interface draw"); }
};

// Runs two coroutines on one behaviour, one resumed between Update and LateUpdate and the other
// after drawing, so the journal shows both resume points.
struct EveryHook : Behaviour {
    test::Journal* j = nullptr;
    void FixedUpdate() override { j->Add("fixed"); }
    void Update() override { j->Add("update"); }
    void LateUpdate() override { j->Add("late"); }
    engine::Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame();
            j->Add("routine");
        }
    }
    engine::Routine EveryEndOfFrame() {
        while (true) {
            co_await engine::WaitForEndOfFrame();
            j->Add("end of frame");
        }
    }
};

struct StartsLate : Behaviour {
    test::Journal* j = nullptr;
    void Start() override { j->Add("start"); }
};

struct DiesLate : Behaviour {
    test::Journal* j = nullptr;
    void OnDestroy() override { j->Add("destroy"); }
};

// The journal is declared before the context and the systems, so it outlives everything that
// writes to it.
TEST(FrameLoop, OneFrameRunsEveryPhaseInItsSlotInOrder) {
    test::Journal j;
    test::SceneTestContext ctx(0.02);  // one fixed step per frame
    AllSystems sys(&j);
    engine::Runtime& runtime = ctx.runtime();
    runtime.SetInputSystem(&sys);
    runtime.SetInterfaceSystem(&sys);
    runtime.SetPhysicsSystem(&sys);
    runtime.SetRenderSystem(&sys);
    runtime.SetFrameTask(engine::FramePhase::BackgroundLoads, [&j] { j.Add("background loads"); });
    runtime.SetFrameTask(engine::FramePhase::Autosave, [&j] { j.Add("autosave"); });
    auto* runner = ctx.Create("Runner")->AddComponent<EveryHook>();
    runner->j = &j;
    runner->StartCoroutine(runner->EveryFrame());
    runner->StartCoroutine(runner->EveryEndOfFrame());
    // A warm-up frame gets the runner's own first frame out of the way. Clearing the journal then
    // leaves exactly one frame to compare.
    ctx.StepFrame();
    j.Clear();

    // Made and destroyed between frames: its Start and its destruction come in the next.
    ctx.Create("Late")->AddComponent<StartsLate>()->j = &j;
    auto* gone = ctx.Create("Gone")->AddComponent<DiesLate>();
    gone->j = &j;
    // The object is only marked here. Its OnDestroy is expected after the end-of-frame coroutines;
    // an immediate destruction would put "destroy" first in the journal.
    ctx.scene().Destroy(gone->gameObject());
    // Requested before the frame, yet the switch comes last, after the autosave, so the current
    // scene still gets its whole frame.
    runtime.LoadSceneAtEndOfFrame("Next", [&j](engine::Scene&) { j.Add("scene switch"); });
    ctx.StepFrame();
    // "start" comes ahead of "fixed", so a new component has had its Start before the frame's
    // first fixed step.
    EXPECT_EQ(j.entries(), (std::vector<std::string>{"input", "interface events", "background loads", "start",
                                                     "fixed", "physics", "contacts", "update", "routine",
                                                     "late", "render", "interface draw", "end of frame",
                                                     "destroy", "autosave", "scene switch"}));
}

}  // namespace
