// Physic material assets: what a level author writes, and the errors bad files give.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicMaterial.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

// One file gives a combine mode by name and the other by number, so both spellings are read in the
// same load; 3 stands for Maximum.
TEST(PhysicMaterialTest, LoadsValuesAndCombineModesByNameOrNumber) {
    cirrus::test::TempDir tmp;
    tmp.Write("assets/physics/Fence.json",
              R"({"dynamicFriction": 0, "staticFriction": 0.1, "bounciness": 0.3,
                  "frictionCombine": "Minimum", "bounceCombine": 3})");
    // An empty object is a valid material: fields left out keep their defaults, such as 0.6 for
    // dynamic friction.
    tmp.Write("assets/physics/Plain.json", "{}");
    AssetDatabase db(tmp.File("assets"));
    auto fence = db.Load<PhysicMaterial>("physics/Fence");
    ASSERT_TRUE(fence);
    // A written 0 has to replace the 0.6 default, not count as unset.
    EXPECT_FLOAT_EQ(fence->data.dynamicFriction, 0.0f);
    EXPECT_FLOAT_EQ(fence->data.staticFriction, 0.1f);
    EXPECT_FLOAT_EQ(fence->data.bounciness, 0.3f);
    EXPECT_EQ(fence->data.frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(fence->data.bounceCombine, PhysicMaterialCombine::Maximum);
    auto plain = db.Load<PhysicMaterial>("physics/Plain");
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->data.dynamicFriction, 0.6f);
    EXPECT_EQ(plain->data.bounceCombine, PhysicMaterialCombine::Average);
}

TEST(PhysicMaterialTest, BadFilesAreReportedWithTheFieldAndLoadNothing) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // In turn: an unknown mode name, a mode number outside the range, an unknown key and a value
    // of the wrong type.
    const Case cases[] = {
        {R"({"frictionCombine": "Smallest"})", "frictionCombine"},
        {R"({"bounceCombine": 7})", "bounceCombine"},
        {R"({"bouncyness": 1})", "bouncyness"},
        {R"({"dynamicFriction": "high"})", "dynamicFriction"},
    };
    for (const Case& c : cases) {
        // A new directory and database for each case, so nothing loaded for the previous Bad.json
        // can answer for this one.
        cirrus::test::TempDir tmp;
        tmp.Write("assets/physics/Bad.json", c.json);
        AssetDatabase db(tmp.File("assets"));
        // Has to exist before the load, or the error would be logged unseen.
        cirrus::test::LogCapture log;
        EXPECT_FALSE(db.Load<PhysicMaterial>("physics/Bad")) << c.json;
        bool named = false;
        for (const auto& line : log.lines()) named = named || line.text.find(c.mentions) != std::string::npos;
        EXPECT_TRUE(named) << c.json << " should name " << c.mentions;
    }
}
