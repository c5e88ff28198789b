/*
 * Checks that an exception thrown in a component's Update is caught and logged, and that other
 * components still get their updates in the same frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/SceneTestContext.h"

namespace {

// Fails in Update every frame; its neighbour must keep running.
class Faulty : public engine::Behaviour {
public:
    void Update() override { throw std::runtime_error("bad content"); }
};

class Counter : public engine::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(HookGuard, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    cirrus::test::LogCapture log;
    cirrus::test::SceneTestContext ctx;
    ctx.Create("Broken")->AddComponent<Faulty>();
    auto* counter = ctx.Create("Fine")->AddComponent<Counter>();
    ctx.StepFrames(3);
    EXPECT_EQ(counter->updates, 3);
    // One entry per frame: the component is called again after it throws, and the message names
    // its type, hook and object.
    EXPECT_EQ(log.Count("Exception in Faulty.Update on 'Broken': bad content"), 3);
}

}  // namespace
