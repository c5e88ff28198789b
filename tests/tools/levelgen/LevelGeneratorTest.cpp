// Generated level templates: the same recipe gives the same file, the platforms join end to
// end as written (after rounding to the file's precision), every piece sweeps in the real
// scene, and the zones a level needs are there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ball/DetectionZone.h"
#include "game/track/CurvePlatform.h"
#include "game/track/Spline.h"
#include "harness/SandboxWorld.h"
#include "levelgen/LevelGenerator.h"
#include "support/TestPaths.h"

using com::quivo::game::LevelGenerator;
using com::quivo::game::LevelRecipe;
using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

// Reads x, y and z by position, so the array must hold at least three numbers; the const index
// operator does no bounds check.
Vector3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// Ten recipes in all: three difficulties times three seeds, each with one key, plus one bonus
// level. The seeds are fixed, so a failure can be repeated from the values in the trace.
std::vector<LevelRecipe> Recipes() {
    std::vector<LevelRecipe> recipes;
    for (float d : {0.0f, 0.5f, 1.0f})
        for (unsigned seed : {3u, 41u, 977u}) {
            LevelRecipe r;
            r.seed = seed;
            r.difficulty = d;
            r.keys = 1;
            recipes.push_back(r);
        }
    // Everything but the bonus flag stays at its default here, the key count included; the zone
    // test below expects no key zone in this level.
    LevelRecipe bonus;
    bonus.bonus = true;
    recipes.push_back(bonus);
    return recipes;
}

// The components of a child as built: its own, or those of the prefab it places with the
// placement's overrides applied.
json ComponentsOf(const json& child) {
    // A child without a prefab must carry its own "components" array, which is returned as
    // written.
    if (!child.contains("prefab")) return child["components"];
    std::ifstream in(std::string(CIRRUS_TEST_ASSETS) + "/" + child["prefab"].get<std::string>() + ".json");
    if (!in) ADD_FAILURE() << "no prefab " << child["prefab"];
    // ADD_FAILURE records the missing prefab but does not leave the function, so an empty array
    // stands in and the caller's loop simply finds nothing. Only the prefab's top-level components
    // are read, not those of objects nested in it.
    json components = in ? json::parse(in)["components"] : json::array();
    // Overrides are keyed by component type. update() replaces whole top-level fields: an override
    // {"DetectionZone": {"keyAdd": true}} changes keyAdd and leaves the other fields of that zone
    // as the prefab has them. A key that matches no component type here has no effect.
    if (child.contains("overrides"))
        for (auto& c : components)
            if (child["overrides"].contains(c["type"].get<std::string>()))
                c.update(child["overrides"][c["type"].get<std::string>()]);
    return components;
}

// Returns the level's children, in file order, that have a component of this type and, if a flag
// is named, have it set to true. The pointers lead into `level`, which must outlive them, and a
// child with two matching components is listed twice.
std::vector<const json*> WithComponent(const json& level, const std::string& type,
                                       const std::string& flag = "") {
    std::vector<const json*> found;
    // A flag that is absent from the component counts as false, so zones need to write only the
    // flags they set.
    for (const auto& child : level["children"])
        for (const auto& c : ComponentsOf(child))
            if (c["type"] == type && (flag.empty() || c.value(flag, false))) found.push_back(&child);
    return found;
}

// Comparing the dumped text is stricter than comparing values with a tolerance: every digit and
// the order of the keys must repeat too. The two recipes differ in their seed alone, so the second
// check shows that the seed by itself changes the level.
TEST(LevelGenerator, SameRecipeSameFileOtherSeedOtherTrack) {
    LevelRecipe a;
    a.seed = 5;
    a.difficulty = 0.6f;
    LevelRecipe b = a;
    b.seed = 6;
    EXPECT_EQ(LevelGenerator::Generate(a).dump(), LevelGenerator::Generate(a).dump());
    EXPECT_NE(LevelGenerator::Generate(a).dump(), LevelGenerator::Generate(b).dump());
}

// Rebuilds each piece's curve with the game's own CurvePlatform from the numbers in the file, then
// checks that its far end meets the position and heading written for the next piece. This relies
// on the children being listed in track order.
TEST(LevelGenerator, PlatformsJoinEndToEndWithTheirHeading) {
    for (const auto& recipe : Recipes()) {
        SCOPED_TRACE("seed " + std::to_string(recipe.seed) + " difficulty " +
                     std::to_string(recipe.difficulty));
        const json level = LevelGenerator::Generate(recipe);
        const auto platforms = WithComponent(level, "CurvePlatform");
        ASSERT_GE(platforms.size(), 3u);
        for (size_t i = 0; i + 1 < platforms.size(); ++i) {
            const json& p = *platforms[i];
            com::quivo::BezierCurve::CurvePlatform piece;
            // The curve data is read from component index 3 of the piece, so a generator change
            // that reorders a platform's components must be followed here and in the other tests
            // that use this index.
            const json& data = p["components"][3]["curveData"];
            // The braces fill the fields by position: length, angle, directionAngle, tilt.
            piece.curveData = {data["length"].get<int>(), data["angle"].get<float>(),
                               data["directionAngle"].get<float>(), data["tilt"].get<float>()};
            const auto spline = piece.GetSpline();
            // The sample at the spline's full length is the piece's end in its own space; the
            // placement's rotation and then its position carry it into the level.
            const auto end = spline.GetSample(spline.length());
            const Quaternion rotation = Quaternion::Euler(Vec(p["rotation"]));
            const Vector3 endPosition = Vec(p["position"]) + rotation * end.position;
            // Pieces run along their local right axis, so that axis, turned by the end sample and
            // then by the placement, is the direction in which the track leaves the piece.
            const Vector3 endHeading = (rotation * end.rotation) * Vector3::right();
            const json& next = *platforms[i + 1];
            const Vector3 nextHeading = Quaternion::Euler(Vec(next["rotation"])) * Vector3::right();
            EXPECT_LT((endPosition - Vec(next["position"])).magnitude(), 0.01f)
                << "gap before " << next["name"];
            EXPECT_LT(Vector3::Angle(endHeading, nextHeading), 0.5f) << "kink before " << next["name"];
        }
    }
}

// Turns every piece into a list of sampled points in level space and compares the points of pieces
// that are not close neighbours along the track.
TEST(LevelGenerator, TrackNeverRunsIntoItself) {
    // Long, twisty levels turn back on themselves unless pieces are kept apart; a loop
    // through the start once left the ball stuck against a later piece's kerb.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        LevelRecipe r;
        r.seed = seed;
        r.difficulty = 1.0f;
        const json level = LevelGenerator::Generate(r);
        std::vector<std::vector<Vector3>> pieces;
        for (const json* p : WithComponent(level, "CurvePlatform")) {
            const json& data = (*p)["components"][3]["curveData"];
            com::quivo::BezierCurve::CurvePlatform piece;
            piece.curveData = {data["length"].get<int>(), data["angle"].get<float>(),
                               data["directionAngle"].get<float>(), data["tilt"].get<float>()};
            const Quaternion rotation = Quaternion::Euler(Vec((*p)["rotation"]));
            // Starts this piece's own point list, so that the index in `pieces` is the piece's
            // place along the track.
            pieces.emplace_back();
            for (const auto& s : piece.GetSpline().GetSamples())
                pieces.back().push_back(Vec((*p)["position"]) + rotation * s.position);
        }
        // The finish straight is not steered around: the autoplayer check rejects such levels.
        for (size_t a = 0; a + 1 < pieces.size(); ++a)
            for (size_t b = a + 3; b + 1 < pieces.size(); ++b)
                for (const auto& p : pieces[a])
                    for (const auto& q : pieces[b]) {
                        // Pairs start three pieces apart, since nearer ones are close by nature:
                        // of 8 pieces, piece 0 is held against 3 to 6. Two points clash only when
                        // they are near both in plan and in height. Offsets of 3 and 3 with a
                        // height difference of 1 clash (4.24 < 4.9), while a piece passing 4 units
                        // overhead does not.
                        const float flat = std::hypot(p.x - q.x, p.z - q.z);
                        ASSERT_FALSE(flat < 4.9f && std::fabs(p.y - q.y) < 3.9f)
                            << "seed " << seed << ": pieces " << a << " and " << b << " meet";
                    }
    }
}

// Checks the zones in the generated data first, then loads the same level into a real world to see
// that each platform sets itself up.
TEST(LevelGenerator, EveryPieceSweepsAndTheLevelHasItsZones) {
    for (const auto& recipe : Recipes()) {
        SCOPED_TRACE("seed " + std::to_string(recipe.seed) + " difficulty " +
                     std::to_string(recipe.difficulty));
        const json level = LevelGenerator::Generate(recipe);
        // The reference "@start" is resolved by id, so the single first checkpoint must carry the
        // id "start", as checked just below.
        EXPECT_EQ(level["components"][0]["checkPointFirst"], "@start");
        const auto first = WithComponent(level, "DetectionZone", "checkPointFirst");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ((*first[0])["id"], "start");
        EXPECT_EQ(WithComponent(level, "DetectionZone", "gameComplate").size(), 1u);
        EXPECT_EQ(WithComponent(level, "DetectionZone", "keyAdd").size(), recipe.bonus ? 0u : 1u);
        // There must be exactly one, as its position is compared with the track's height at the
        // end.
        const auto falls = WithComponent(level, "DetectionZone", "restartLevel");
        ASSERT_EQ(falls.size(), 1u);

        cirrus::SandboxWorld world;
        std::string error;
        // Dumping and parsing again turns the ordered JSON into the plain kind that is passed to
        // the loader, and sends the level through text as a file would.
        ASSERT_TRUE(world.LoadLevel(nlohmann::json::parse(level.dump()), "generated", error)) << error;
        float lowest = INFINITY;
        for (auto* platform :
             world.level()->GetComponentsInChildren<com::quivo::BezierCurve::CurvePlatform>()) {
            EXPECT_TRUE(platform->isSetup) << platform->Describe();
            // Uses the origin of each piece, the point where it starts, not the lowest point of
            // its curve.
            lowest = std::min(lowest, platform->transform()->position().y);
        }
        // Together the two margins ask for more than 3 units: with the lowest piece at -5 the
        // zone's position must be below -8.
        EXPECT_LT(Vec((*falls[0])["position"]).y + 1.0f, lowest - 2.0f)
            << "the fall zone lies well below the track";
    }
}

TEST(LevelGenerator, HarderLevelsAreLongerAndNarrower) {
    // Sums over twelve seeds, so that one unusually short or plain level does not decide the
    // comparison. Both results are reset first, as the caller passes them in uninitialised.
    auto measure = [](float d, float& length, int& narrowings) {
        length = 0.0f;
        narrowings = 0;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            LevelRecipe r;
            r.seed = seed;
            r.difficulty = d;
            const json level = LevelGenerator::Generate(r);
            for (const json* p : WithComponent(level, "CurvePlatform")) {
                const json& platform = (*p)["components"][3];
                length += platform["curveData"]["length"].get<float>();
                // A piece counts as narrowing when its first shape has a scaleCurveZ entry at all;
                // the values in it are not looked at.
                narrowings += platform["platformShapeTransforms"][0].contains("scaleCurveZ") ? 1 : 0;
            }
        }
    };
    float easyLength, hardLength;
    int easyNarrow, hardNarrow;
    measure(0.0f, easyLength, easyNarrow);
    measure(1.0f, hardLength, hardNarrow);
    // An easy total of 400 needs a hard total above 600. Narrowings must be wholly absent at
    // difficulty 0, not just rarer.
    EXPECT_GT(hardLength, easyLength * 1.5f);
    EXPECT_EQ(easyNarrow, 0);
    EXPECT_GT(hardNarrow, 0);
}

TEST(LevelGenerator, PastTheHardestLevelOnlyTheTrackGrows) {
    // The long test levels of the scaling benchmarks: more pieces, each no harsher than at 1,
    // and still clear of themselves.
    auto pieces = [](float d) {
        LevelRecipe r;
        r.seed = 1037;  // a seed whose long walks do not box themselves in early
        r.difficulty = d;
        const json level = LevelGenerator::Generate(r);
        // Runs the generator's own crossing search on the result, which must find nothing even at
        // four times the hardest difficulty.
        EXPECT_FALSE(LevelGenerator::FindCrossing(level)) << d;
        return WithComponent(level, "CurvePlatform").size();
    };
    const std::size_t one = pieces(1.0f), two = pieces(2.0f), four = pieces(4.0f);
    // Whole-number arithmetic rounds the bound down: 15 pieces at difficulty 1 give 22, so
    // difficulty 2 needs at least 23.
    EXPECT_GT(two, one * 3 / 2);
    EXPECT_GT(four, two * 3 / 2);
}

TEST(LevelGenerator, RejectsRecipesOutsideItsRange) {
    // NAN has its own case because every ordered comparison with it is false, so a plain "below
    // minimum or above maximum" test would let it pass.
    for (float d : {-0.1f, 4.5f, NAN}) {
        LevelRecipe r;
        r.difficulty = d;
        EXPECT_THROW(LevelGenerator::Generate(r), std::invalid_argument) << d;
    }
    // A fresh recipe, so that the negative key count is the only thing that can be refused.
    LevelRecipe r;
    r.keys = -1;
    EXPECT_THROW(LevelGenerator::Generate(r), std::invalid_argument);
}

}  // namespace

// A taken coin or key switches off its look at once; its zone stays on (so it keeps its
// one-time state until the level is rebuilt) and untouched pickups stay visible.
TEST(LevelGenerator, TakenPickupsHideTheirLookAndKeepTheirZone) {
    LevelRecipe recipe;
    recipe.seed = 3;
    recipe.keys = 1;
    cirrus::SandboxWorld world;
    std::string error;
    ASSERT_TRUE(
        world.LoadLevel(nlohmann::json::parse(LevelGenerator::Generate(recipe).dump()), "generated", error))
        << error;
    ASSERT_TRUE(world.CreateBall("prefabs/Ball", error)) << error;
    std::vector<com::quivo::game::DetectionZone*> coins, keys;
    for (auto* zone : world.level()->GetComponentsInChildren<com::quivo::game::DetectionZone>()) {
        if (zone->coinAdd) coins.push_back(zone);
        if (zone->keyAdd) keys.push_back(zone);
    }
    // One coin is taken and a second is left alone for comparison, hence at least two.
    ASSERT_GE(coins.size(), 2u);
    ASSERT_EQ(keys.size(), 1u);
    auto look = [](com::quivo::game::DetectionZone* zone) { return zone->transform()->Find("Visual"); };
    for (auto* zone : {coins[0], coins[1], keys[0]}) {
        ASSERT_NE(look(zone), nullptr) << zone->gameObject()->name();
        EXPECT_TRUE(look(zone)->gameObject()->activeInHierarchy());
    }
    world.StepFrame();
    // The touch is delivered by calling the zone directly, so the test does not depend on steering
    // the ball to the pickup.
    coins[0]->TriggerEnterBall();
    keys[0]->TriggerEnterBall();
    world.Simulate(0.1f);
    for (auto* taken : {coins[0], keys[0]}) {
        EXPECT_TRUE(taken->triggerEnterBall) << taken->gameObject()->name();
        // activeSelf asks whether the look itself was switched off, while activeInHierarchy on the
        // next line asks that the zone and everything above it are still on.
        EXPECT_FALSE(look(taken)->gameObject()->activeSelf()) << taken->gameObject()->name();
        EXPECT_TRUE(taken->gameObject()->activeInHierarchy()) << taken->gameObject()->name();
    }
    EXPECT_TRUE(look(coins[1])->gameObject()->activeInHierarchy());
}
