// Routines: waits in scaled and real time, frame and fixed-step waits, stopping, nesting.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace test = cirrus::test;

namespace {

using engine::Behaviour;
using engine::Coroutine;
using engine::Routine;
using engine::Time;

// Each routine appends to the one log as it resumes, so a test reads the order of resumption
// across several routines straight from this vector.
struct Waiter : Behaviour {
    std::vector<std::string> log;
    Routine Scaled(float t) {
        co_await engine::WaitForSeconds(t);
        log.push_back("scaled");
    }
    Routine Real(float t) {
        co_await engine::WaitForSecondsRealtime(t);
        log.push_back("real");
    }
    Routine Frames(int n) {
        // Logs before it waits, so n rounds give n frame entries and the closing entry comes n
        // frames after the start. Started on frame 1 with n = 2, it writes "frame 1", "frame 2"
        // and then "done 3".
        for (int i = 0; i < n; ++i) {
            log.push_back("frame " + std::to_string(Time::frameCount()));
            co_await engine::NextFrame();
        }
        log.push_back("done " + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log.push_back("child begins");
        co_await engine::NextFrame();
        log.push_back("child ends");
    }
    Routine Parent() {
        log.push_back("parent begins");
        // Runs the child within the same call up to the child's own first wait, and holds the
        // parent here until the child has returned.
        co_await Child();
        log.push_back("parent resumes");
    }
    Routine Forever() {
        // Has no way out of its own, so it runs until it is stopped by handle or its object is
        // deactivated.
        while (true) {
            log.push_back("tick");
            co_await engine::NextFrame();
        }
    }
};

struct Fixture {
    test::SceneTestContext ctx;
    Waiter* w = ctx.Create("Waiter")->AddComponent<Waiter>();
};

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
    Fixture f;
    f.ctx.StepFrame();  // frame 1
    f.w->StartCoroutine(f.w->Frames(2));
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"frame 1"}));
    // Two steps are enough to finish the routine; the third shows that a finished one adds nothing
    // more.
    f.ctx.StepFrames(3);
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"frame 1", "frame 2", "done 3"}));
}

TEST(Routine, ScaledWaitFreezesAtTimeScaleZeroWhileRealTimeWaitGoesOn) {
    Fixture f;
    f.w->StartCoroutine(f.w->Scaled(0.5f));
    f.w->StartCoroutine(f.w->Real(0.5f));
    // No frame has run since the two starts, so the scaled wait still has its full 0.5 s to go
    // when the clock freezes.
    Time::timeScale(0.0f);
    f.ctx.Simulate(1.0);
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"real"}));
    Time::timeScale(1.0f);
    // The frozen second counted for nothing: 0.45 s is still short of 0.5 s. The further 0.1 s
    // makes 0.55 s, which leaves a margin for frame rounding on either side.
    f.ctx.Simulate(0.45);
    EXPECT_EQ(f.w->log.size(), 1u);
    f.ctx.Simulate(0.1);
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Routine, WaitOfZeroStillResumesOnALaterFrame) {
    Fixture f;
    f.ctx.StepFrame();
    f.w->StartCoroutine(f.w->Scaled(0.0f));
    // Even a wait of zero suspends the routine, so nothing after it may run inside StartCoroutine.
    EXPECT_TRUE(f.w->log.empty());
    f.ctx.StepFrame();
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"scaled"}));
}

TEST(Routine, TimedWaitResumesOnTheFrameItsTimeIsReached) {
    Fixture f;
    f.w->StartCoroutine(f.w->Scaled(0.5f));
    // 30 frames of 1/60 s make 0.5 s.
    f.ctx.StepFrames(29);
    // 29 frames come to about 0.483 s, one frame short of the wait.
    EXPECT_TRUE(f.w->log.empty());
    f.ctx.StepFrame();
    EXPECT_EQ(f.w->log.size(), 1u);
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Fixture f;
    f.w->StartCoroutine(f.w->Parent());
    EXPECT_EQ(f.w->log, (std::vector<std::string>{"parent begins", "child begins"}));
    // A single step finishes both: the parent resumes in the same frame in which the child ends,
    // with no extra frame between them.
    f.ctx.StepFrame();
    EXPECT_EQ(f.w->log,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routine, StopEndsOneRoutineAndDeactivationEndsAll) {
    Fixture f;
    Coroutine a = f.w->StartCoroutine(f.w->Forever());
    Coroutine b = f.w->StartCoroutine(f.w->Forever());
    EXPECT_TRUE(f.w->IsRunning(a));
    f.w->StopCoroutine(a);
    EXPECT_FALSE(f.w->IsRunning(a));
    EXPECT_TRUE(f.w->IsRunning(b));
    // Both routines ticked once when they were started. With those entries gone, one entry after
    // the next step can only be from b.
    f.w->log.clear();
    f.ctx.StepFrame();
    EXPECT_EQ(f.w->log.size(), 1u);

    // Disabling the behaviour keeps its routines; deactivating the object stops them.
    f.w->enabled(false);
    f.ctx.StepFrame();
    EXPECT_EQ(f.w->log.size(), 2u);
    f.w->enabled(true);
    f.w->gameObject()->SetActive(false);
    EXPECT_FALSE(f.w->IsRunning(b));
    f.w->gameObject()->SetActive(true);
    // Activating the object again does not revive its routines, so the log stays at two entries,
    // and the scene's routine count shows that nothing is left stored for them.
    f.ctx.StepFrames(3);
    EXPECT_EQ(f.w->log.size(), 2u);
    EXPECT_EQ(f.ctx.scene().routines().count(), 0u);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    Fixture f;
    f.w->gameObject()->SetActive(false);
    test::LogCapture log;
    Coroutine c = f.w->StartCoroutine(f.w->Forever());
    // A refused start gives back a handle that tests false, and the reason goes to the log.
    EXPECT_FALSE(c);
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST(Routine, DestroyingTheOwnerFromInsideItsRoutineIsSafe) {
    struct Suicide : Behaviour {
        // Points at a local of the test, so the result can still be read once the component is
        // gone.
        int* after = nullptr;
        Routine Run() {
            co_await engine::NextFrame();
            // Ends the object, and this component with it, while the routine's own body is still
            // executing. From here on the body must not touch a member.
            engine::DestroyImmediate(gameObject());
            co_await engine::NextFrame();
            ++*after;  // never reached: the routine died with its object
        }
    };
    test::SceneTestContext ctx;
    int after = 0;
    auto* s = ctx.Create()->AddComponent<Suicide>();
    s->after = &after;
    s->StartCoroutine(s->Run());
    ctx.StepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ctx.scene().objectCount(), 0u);
    EXPECT_EQ(ctx.scene().routines().count(), 0u);
}

TEST(Routine, StartingAReplacementDropsThePendingOne) {
    struct Replacer : Behaviour {
        Coroutine pending;
        int fired = 0;
        Routine Delay(float t) {
            co_await engine::WaitForSeconds(t);
            ++fired;
        }
        void Arm(float t) {
            // On the first call pending has never been started, so StopCoroutine has to accept an
            // empty handle.
            StopCoroutine(pending);
            pending = StartCoroutine(Delay(t));
        }
    };
    test::SceneTestContext ctx;
    auto* r = ctx.Create()->AddComponent<Replacer>();
    r->Arm(0.5f);
    ctx.Simulate(0.3);
    r->Arm(0.5f);  // the first one is dropped
    ctx.Simulate(0.3);
    // At 0.6 s the first delay would have fired at 0.5 s. The second was armed at 0.3 s and is due
    // at 0.8 s, so it shows only after the last step, at 0.9 s.
    EXPECT_EQ(r->fired, 0);
    ctx.Simulate(0.3);
    EXPECT_EQ(r->fired, 1);
}

TEST(Routine, EndOfFrameAndFixedUpdateWaits) {
    struct Order : Behaviour {
        std::vector<std::string> log;
        void LateUpdate() override { log.push_back("late"); }
        void FixedUpdate() override { log.push_back("fixed"); }
        Routine EndOfFrame() {
            co_await engine::WaitForEndOfFrame();
            log.push_back("end of frame");
        }
        Routine AfterPhysics() {
            co_await engine::WaitForFixedUpdate();
            log.push_back("after physics");
        }
    };
    test::SceneTestContext ctx(0.02);  // one fixed step per frame
    auto* o = ctx.Create()->AddComponent<Order>();
    ctx.StepFrame();
    o->log.clear();
    // Started in the reverse of the expected order, so the result must come from the phases of the
    // frame and not from the order of the starts.
    o->StartCoroutine(o->EndOfFrame());
    o->StartCoroutine(o->AfterPhysics());
    ctx.StepFrame();
    EXPECT_EQ(o->log, (std::vector<std::string>{"fixed", "after physics", "late", "end of frame"}));
}

}  // namespace
