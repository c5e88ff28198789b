// World objects in generated levels: each kind first appears on its own level and keeps
// coming back, level 1 stays gentle, kerbs go from some pieces later on, a jump pad stands
// before a gap, sliding blocks move across the track where they stand, and every object
// loads and lands on the deck in the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/track/CurvePlatform.h"
#include "harness/SandboxWorld.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ObjectPlacement.h"

using com::quivo::game::LevelGenerator;
using com::quivo::game::LevelRecipe;
using com::quivo::game::ObjectPlacement;
using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

// Expects an array of at least three numbers and takes them as x, y and z.
Vector3 Vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

// Gives every level number a fixed recipe, so the tests see the same forty levels on each run.
// Level 1 has seed 1037 and difficulty 0, level 20 has difficulty 19/39, about 0.49, and level 40
// has seed 2480 and difficulty 1.
json Level(int n) {
    LevelRecipe r;
    r.name = "Level_" + std::to_string(n);
    r.levelId = n;
    r.seed = 1000u + static_cast<unsigned>(n) * 37u;
    r.difficulty = static_cast<float>(n - 1) / 39.0f;
    r.worldObjects = true;
    return LevelGenerator::Generate(r);
}

// Prefab names under prefabs/world/ placed in the level, with their nodes.
std::multimap<std::string, const json*> Objects(const json& level) {
    // A multimap, because a level may place the same kind more than once. The nodes are pointers
    // into `level`, so callers keep the level in a variable for as long as they use the result.
    std::multimap<std::string, const json*> out;
    for (const auto& child : level["children"]) {
        const std::string prefab = child.value("prefab", "");
        // rfind at position 0 is a starts-with test, and 14 is the length of "prefabs/world/":
        // "prefabs/world/Crates" is stored as "Crates". Children without a prefab have the empty
        // name and are passed over.
        if (prefab.rfind("prefabs/world/", 0) == 0) out.emplace(prefab.substr(14), &child);
    }
    return out;
}

// Counts the pieces with a single platform shape, which is how a stretch without kerbs shows in
// the data. Children placed from a prefab have no component list of their own and add nothing.
int OpenPieces(const json& level) {
    int open = 0;
    for (const auto& child : level["children"])
        for (const auto& c : child.value("components", json::array()))
            if (c.value("type", "") == "CurvePlatform" && c["platformShapes"].size() == 1) ++open;
    return open;
}

}  // namespace

TEST(ObjectPlacement, KindsArriveOneAtATimeAndKeepComingBack) {
    std::map<std::string, int> levelsWith;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const json level = Level(n);
        const auto objects = Objects(level);
        EXPECT_EQ(objects.count("FinishProps"), 1u) << "every level ends in the finish arrangement";
        EXPECT_LE(objects.count("BounceCoins"), 2u) << "loose coins stay fewer than a payout";
        // A set, so that several objects of one kind count once and levelsWith counts levels, not
        // objects. The finish arrangement is left out because it stands in every level.
        std::set<std::string> kinds;
        for (const auto& [kind, node] : objects)
            if (kind != "FinishProps") kinds.insert(kind);
        // A kind must be absent before its first level and present on it; later levels may leave
        // it out. The check after the loop still asks for three levels, so a kind starting at
        // level 38 would have to appear in 38, 39 and 40.
        for (const auto& kind : ObjectPlacement::Kinds()) {
            if (kind.firstLevel > n) EXPECT_FALSE(kinds.count(kind.name)) << kind.name << " before its level";
            if (kind.firstLevel == n) EXPECT_TRUE(kinds.count(kind.name)) << kind.name << " on its own level";
        }
        for (const auto& kind : kinds) ++levelsWith[kind];
        if (n == 1) {
            EXPECT_EQ(kinds, std::set<std::string>{"Crates"}) << "level 1 stays gentle";
            EXPECT_EQ(OpenPieces(level), 0);
        }
        if (n < 5) EXPECT_EQ(OpenPieces(level), 0) << "kerbs everywhere early on";
        // Levels 5 to 9 are held to neither rule: they may have open pieces or none.
        if (n >= 10) EXPECT_GE(OpenPieces(level), 1) << "from level 5 on some stretches lose their kerbs";
        if (n >= 36) EXPECT_GE(kinds.size(), 3u) << "combinations near the end";
    }
    for (const auto& kind : ObjectPlacement::Kinds()) EXPECT_GE(levelsWith[kind.name], 3) << kind.name;
}

TEST(ObjectPlacement, JumpPadStandsBeforeAGapAndSlidingBlocksMoveAcrossTheirPiece) {
    const json level = Level(4);
    const auto objects = Objects(level);
    ASSERT_EQ(objects.count("JumpPad"), 1u);
    const json& pad = *objects.find("JumpPad")->second;
    // The piece the pad stands on ends two units short of where the next one begins.
    const json* before = nullptr;
    const json* after = nullptr;
    // The part of a split straight beyond the gap bears the name of the first part with "_b"
    // added, so finding it and cutting off two characters leads back to the piece before the gap.
    for (const auto& child : level["children"]) {
        const std::string name = child.value("name", "");
        if (name.size() > 2 && name.substr(name.size() - 2) == "_b") after = &child;
    }
    ASSERT_NE(after, nullptr) << "the straight is split by the gap";
    const std::string first = after->value("name", "").substr(0, after->value("name", "").size() - 2);
    for (const auto& child : level["children"])
        if (child.value("name", "") == first) before = &child;
    ASSERT_NE(before, nullptr);
    const Vector3 start = Vec((*before)["position"]), resume = Vec((*after)["position"]);
    // Both distances are measured from the start of the first part: the pad stands 1.3 units in
    // and the track resumes at 4.0. With the two-unit gap the deck ends at 2.0, which leaves 0.7
    // between pad and edge.
    EXPECT_NEAR((resume - start).magnitude(), 4.0f, 1e-3f);
    EXPECT_NEAR((Vec(pad["position"]) - start).magnitude(), 1.3f, 1e-3f);

    for (int n : {5, 12, 27}) {
        // Held in a variable because the nodes from Objects point into it.
        const json l = Level(n);
        for (const auto& [kind, node] : Objects(l)) {
            if (kind != "SlidingBlock") continue;
            const Quaternion facing = Quaternion::Euler(Vec((*node)["rotation"]));
            // The motion offset is compared, unrotated, with the block's turned forward axis, so
            // offsets are written in the level's axes and not the block's own. For a block facing
            // (1, 0, 0), an offset of (0, 0, 1.4) passes: its length is 1.4 and its dot product
            // with the heading is 0.
            const Vector3 forward = facing * Vector3::forward();
            const json& motions = (*node)["overrides"]["Body:AutoAnimation"]["motions"];
            const Vector3 out = Vec(motions[0]["position"]);
            EXPECT_NEAR(out.magnitude(), 1.4f, 1e-3f);
            EXPECT_NEAR(Vector3::Dot(out, forward), 0.0f, 1e-3f) << "across the track, not along it";
            EXPECT_NEAR(out.y, 0.0f, 1e-4f);
            // The third motion mirrors the first, so an offset of (0, 0, 1.4) is answered by (0,
            // 0, -1.4) and the block swings equally far to both sides.
            EXPECT_EQ(Vec(motions[2]["position"]), out * -1.0f) << "and back again";
        }
    }
}

// The platform (its index among the level's platforms, in track order) that passes nearest
// to `at`, and how far along it.
int PlatformUnder(const json& level, Vector3 at, float* along = nullptr, const json** platform = nullptr) {
    // The result stays -1 when the level has no platform, and `along` and `platform` are then left
    // untouched.
    int best = -1, index = 0;
    float nearest = 1e9f;
    for (const auto& child : level["children"]) {
        Vector3 p;
        Quaternion q;
        // Probing at distance 0 tells platforms from other children. Those that fail are skipped
        // before the index is raised, so the index counts platforms only.
        if (!LevelGenerator::PointOnPlatform(child, 0.0f, p, q)) continue;
        // Walks the piece in steps of 0.1, which is also how finely `along` is known.
        for (float d = 0.0f;; d += 0.1f) {
            if (!LevelGenerator::PointOnPlatform(child, d, p, q)) break;
            // Strictly nearer, so where two sampled points are equally close, as at a joint, the
            // earlier piece is kept.
            if ((p - at).magnitude() < nearest) {
                nearest = (p - at).magnitude();
                best = index;
                if (along) *along = d;
                if (platform) *platform = &child;
            }
            // The walk ends once the next step would pass the piece's length; a length missing
            // from the data counts as 1.
            int length = 0;
            for (const auto& c : child["components"])
                if (c.value("type", "") == "CurvePlatform") length = c["curveData"].value("length", 1);
            if (d + 0.1f > static_cast<float>(length)) break;
        }
        ++index;
    }
    return best;
}

// Returns 0 for a child that is no platform, but 1 for a platform whose curve data leaves the
// length out.
int LengthOf(const json& platform) {
    for (const auto& c : platform["components"])
        if (c.value("type", "") == "CurvePlatform") return c["curveData"].value("length", 1);
    return 0;
}

TEST(ObjectPlacement, AShrinkFollowsAGrowthAndARideHasItsStraightToItself) {
    int shrinks = 0, rides = 0;
    for (int n = 8; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const json level = Level(n);
        const auto objects = Objects(level);
        // Found in a pass of its own, so that the shrink checks below do not depend on the order
        // in which the objects are visited; -1 means no growth in this level.
        int grownOn = -1;
        for (const auto& [kind, node] : objects)
            if (kind == "GrowGate") grownOn = PlatformUnder(level, Vec((*node)["position"]));
        EXPECT_LE(objects.count("GrowGate"), 1u) << "one growth a level";
        for (const auto& [kind, node] : objects) {
            if (kind == "ShrinkGate") {
                ++shrinks;
                ASSERT_GE(grownOn, 0) << "a shrink gate with nothing to undo";
                // The shrink must stand on a later platform; further along the same one is not
                // enough.
                EXPECT_GT(PlatformUnder(level, Vec((*node)["position"])), grownOn)
                    << "the shrink comes later";
            }
            if (kind != "RideTube" && kind != "RideLoop") continue;
            ++rides;
            float along = 0.0f;
            const json* host = nullptr;
            const int on = PlatformUnder(level, Vec((*node)["position"]), &along, &host);
            // Must hold before LengthOf reads the platform through this pointer.
            ASSERT_NE(host, nullptr);
            EXPECT_GE(along, 0.9f) << "room to roll in";
            // The straight must reach at least 4.9 units past the ride's position. A ride at 1.5
            // needs 5.9 units before the last half unit: a length of 7 allows 6.5 and passes, a
            // length of 6 allows only 5.5 and fails.
            EXPECT_LE(along + 4.4f, static_cast<float>(LengthOf(*host)) - 0.5f)
                << "set down 4.4 units on, before the straight ends";
            // Compares nodes and not kinds, so the ride skips itself while a second ride on the
            // same straight would still be caught.
            for (const auto& [other, otherNode] : objects)
                if (otherNode != node && other != "FinishProps")
                    EXPECT_NE(PlatformUnder(level, Vec((*otherNode)["position"])), on)
                        << other << " shares the ride's straight";
        }
        if (grownOn >= 0) EXPECT_EQ(objects.count("ShrinkGate"), 1u) << "a growth is always undone";
    }
    // Without these totals the test would also pass if no level held a shrink gate or a ride.
    EXPECT_GE(shrinks, 3);
    EXPECT_GE(rides, 3);
}

TEST(ObjectPlacement, ObjectsLoadAndStandOnTheDeck) {
    // A late level, where the test above asks for at least three kinds, so several sorts of object
    // are tried in one load.
    const json level = Level(36);
    cirrus::SandboxWorld world(540, 960);
    std::string error;
    ASSERT_TRUE(world.LoadLevel(nlohmann::json::parse(level.dump()), "Level_36", error)) << error;
    for (int i = 0; i < 10; ++i) world.StepFrame();
    int checked = 0;
    for (const auto& [kind, node] : Objects(level)) {
        SCOPED_TRACE(kind);
        const Vector3 at = Vec((*node)["position"]);
        // The deck is under it: a ray down from above meets a track piece at its height.
        bool deck = false;
        // The ray starts 3.5 above the object's written position and is 4.0 long, so it reaches
        // 0.5 below it. All hits are gathered because the object's own collider may be met before
        // the deck; only a track piece within 0.02 of the written height counts.
        for (const auto& hit : engine::Physics::RaycastAll(at + Vector3(0, 3.5f, 0), Vector3::down(), 4.0f))
            if (hit.collider->gameObject()->GetComponent<com::quivo::BezierCurve::CurvePlatform>() &&
                std::fabs(hit.point.y - at.y) < 0.02f)
                deck = true;
        EXPECT_TRUE(deck) << "no deck under " << (*node)["name"];
        ++checked;
    }
    // Makes sure the loop had objects to look at, as it would pass on an empty list.
    EXPECT_GE(checked, 4);
}
