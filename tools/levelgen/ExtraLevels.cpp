/*
 * Makes recipes for three kinds of extra level and turns a generated level into one of them by
 * editing its JSON. GenerateExtraLevel is the full path: generate a layout, dress it for its kind,
 * then test it for crossings, stepping the seed until one passes or the tries run out. Dressing
 * finds platforms by their components and takes their order in `children` as the order along the
 * track. Props are placed by distance along a platform's path.
 */
#include "levelgen/ExtraLevels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace com::quivo::game {

using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

constexpr ExtraLevelKindInfo kKinds[] = {
    {ExtraLevelKind::SuperBonus, "super_bonus", "SuperBonus"},
    {ExtraLevelKind::Challenge, "challenge", "Challenge"},
    {ExtraLevelKind::Portal, "portal", "Portal"},
};

json Vec(Vector3 v) {
    auto r = [](float x) { return std::round(x * 10000.0f) / 10000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

bool IsPlatform(const json& child) {
    if (!child.contains("components")) return false;
    for (const auto& c : child["components"])
        if (c.value("type", "") == "CurvePlatform") return true;
    return false;
}

// The pointer leads into `platform` itself, so writes change the level, and it must not be used
// once the array holding the platform has grown.
json* CurveOf(json& platform) {
    for (auto& c : platform["components"])
        if (c.value("type", "") == "CurvePlatform") return &c["curveData"];
    return nullptr;
}

// A prop prefab `along` units down the platform's path, `lift` above it, facing along it.
json PlaceOn(const json& platform, float along, const std::string& prefab, const std::string& name,
             json zone = json::object(), float lift = 0.0f) {
    Vector3 at;
    Quaternion turn;
    LevelGenerator::PointOnPlatform(platform, along, at, turn);
    // The path runs along the platform's turned right axis, so the prop's rotation is rebuilt from
    // that direction and up instead of reusing `turn`.
    const Vector3 forward = turn * Vector3::right();
    const Vector3 up = turn * Vector3::up();
    json placed;
    placed["prefab"] = prefab;
    placed["name"] = name;
    placed["position"] = Vec(at + up * lift);
    placed["rotation"] = Vec(Quaternion::LookRotation(forward, up).eulerAngles());
    // With no zone given the key is left out, and the prefab's own settings stand.
    if (!zone.empty()) placed["overrides"] = {{"DetectionZone", zone}};
    return placed;
}

std::vector<size_t> PlatformIndices(const json& children) {
    std::vector<size_t> out;
    for (size_t i = 0; i < children.size(); ++i)
        if (IsPlatform(children[i])) out.push_back(i);
    return out;
}

// Needs at least one platform, since the last one becomes the run-out.
void DressSuperBonus(json& level) {
    json& children = level["children"];
    for (auto& child : children)
        if (child.value("prefab", "") == "prefabs/props/Coin")
            child["overrides"] = {{"DetectionZone", {{"coin", 20}}}};
    // The finish piece runs on past the finish line: gates the ball rolls through by itself.
    const auto platforms = PlatformIndices(children);
    json* curve = CurveOf(children[platforms.back()]);
    // Long enough for the last gate at 13.5. The length is set before the copy is taken, so
    // PlaceOn measures along the lengthened piece.
    constexpr int kRunOut = 16;
    (*curve)["length"] = kRunOut;
    const json last = children[platforms.back()];  // a copy: the pushes below move the children
    const struct {
        float along;
        int multiply;
    } gates[] = {{6.5f, 3}, {10.0f, 4}, {13.5f, 5}};
    for (const auto& g : gates)
        children.push_back(PlaceOn(last, g.along, "prefabs/props/Finish",
                                   "Multiply_" + std::to_string(g.multiply),
                                   {{"superBonusRewardMultiply", g.multiply},
                                    {"useCustomGameComplateTime", true},
                                    {"customGameComplateTime", 2.5f}}));
    // The fall zone still lies under the longer run-out.
    for (auto& child : children) {
        if (child.value("name", "") != "FallZone") continue;
        for (auto& c : child["components"])
            if (c.value("type", "") == "BoxCollider") {
                // Twice the run-out, 32 units, because a box grows on both sides of its centre.
                // Both x and z grow since the finish may head either way.
                c["size"][0] = c["size"][0].get<float>() + 2.0f * kRunOut;
                c["size"][2] = c["size"][2].get<float>() + 2.0f * kRunOut;
            }
    }
}

void DressPortal(json& level) {
    json& children = level["children"];
    const auto platforms = PlatformIndices(children);
    const int count = static_cast<int>(platforms.size());
    // Portals on the 3rd piece, two thirds down, and home again on the piece before the finish.
    struct Gate {
        int piece;
        int world;  // -1: back to the player's own sky
    };
    // Piece numbers count from 0. With 12 platforms the gates stand on pieces 2, 7 and 10.
    std::vector<Gate> gates = {{2, 0}, {std::max(3, (count * 2) / 3 - 1), 1}, {count - 2, -1}};
    // Drops a gate that is not further on than the one before it. The world lookup and the ring
    // loop both need the pieces to climb.
    gates.erase(std::unique(gates.begin(), gates.end(),
                            [](const Gate& a, const Gate& b) { return a.piece >= b.piece; }),
                gates.end());
    auto worldAt = [&](int piece) {  // the world the ball is in at the start of a piece
        int world = -1;
        // The last gate before the piece wins. With gates on 2, 7 and 10, piece 2 is still the
        // player's own sky, 3 to 7 are world 0, 8 to 10 world 1, and 11 is home again.
        for (const Gate& g : gates)
            if (g.piece < piece) world = g.world;
        return world;
    };
    auto worldZone = [](int world) {
        return world < 0 ? json{{"portalWorldIdCurrent", true}} : json{{"portalWorldId", world}};
    };
    // Checkpoints bring back the world they stand in.
    int piece = -1;
    // A checkpoint belongs to the platform listed most recently before it, or to the first piece
    // if none came yet. Its zone is filled key by key, so other overrides stay.
    for (auto& child : children) {
        if (IsPlatform(child)) ++piece;
        if (child.value("prefab", "") != "prefabs/props/CheckPoint") continue;
        json& zone = child["overrides"]["DetectionZone"];
        const json world = worldZone(worldAt(std::max(piece, 0)));
        for (auto& [k, v] : world.items()) zone[k] = v;
    }
    // Collected apart because pushing into `children` here would invalidate the references to its
    // platforms.
    json added = json::array();
    int rings = 0;
    for (size_t g = 0; g < gates.size(); ++g) {
        const json& at = children[platforms[static_cast<size_t>(gates[g].piece)]];
        added.push_back(PlaceOn(at, 1.0f, "prefabs/props/Portal", "Portal_" + std::to_string(g),
                                worldZone(gates[g].world)));
        // Rings on the pieces after each portal but the last.
        if (g + 1 == gates.size()) continue;
        // At most two pieces after a portal, stopping short of the next: gates on 2, 7 and 10 put
        // rings on pieces 3, 4, 8 and 9.
        for (int p = gates[g].piece + 1; p < gates[g + 1].piece && p < gates[g].piece + 3; ++p) {
            const json& ringPiece = children[platforms[static_cast<size_t>(p)]];
            const json* curve = CurveOf(const_cast<json&>(ringPiece));
            const int length = curve ? curve->value("length", 3) : 3;
            // Every second unit, short of the end: length 3 gives one ring at 1, length 5 gives
            // rings at 1 and 3.
            for (int r = 1; r < length; r += 2)
                added.push_back(PlaceOn(ringPiece, static_cast<float>(r), "prefabs/props/Ring",
                                        "Ring_" + std::to_string(rings++)));
        }
    }
    // Rings take the coins' place.
    json kept = json::array();
    for (auto& child : children)
        if (child.value("prefab", "") != "prefabs/props/Coin") kept.push_back(child);
    for (auto& a : added) kept.push_back(a);
    children = kept;
}

}  // namespace

// A kind that is not in the table gets the first row. The reference is to static data and stays
// valid.
const ExtraLevelKindInfo& ExtraLevelInfo(ExtraLevelKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

LevelRecipe ExtraLevelRecipe(ExtraLevelKind kind, int number, unsigned seed) {
    LevelRecipe r;
    r.name = "Level_" + std::to_string(number);
    r.levelId = number;
    // Spreads kinds and numbers over different starting seeds; unsigned arithmetic wraps on
    // overflow.
    r.seed = seed * 1000u + static_cast<unsigned>(number) * 53u + 600u + 100u * static_cast<unsigned>(kind);
    switch (kind) {
        case ExtraLevelKind::SuperBonus:
            r.bonus = true;
            r.difficulty = 0.2f;
            r.pieces = 6 + number;
            break;
        case ExtraLevelKind::Challenge:
            // Climbs from 0.7 at number 1 to 1.0 at number 18 and stays there. The piece count
            // cycles instead: 8, 9, 10, 7 for numbers 1 to 4.
            r.difficulty = std::min(1.0f, 0.7f + 0.3f * static_cast<float>(number - 1) / 17.0f);
            r.pieces = 7 + number % 4;
            break;
        case ExtraLevelKind::Portal:
            r.difficulty = 0.2f + 0.05f * static_cast<float>(number);
            r.pieces = 11 + number;
            break;
    }
    return r;
}

// Challenge levels pass through unchanged. Call once per level: a second SuperBonus pass would add
// the gates again and widen the fall zone further.
void DressExtraLevel(ExtraLevelKind kind, json& level) {
    if (kind == ExtraLevelKind::SuperBonus) DressSuperBonus(level);
    if (kind == ExtraLevelKind::Portal) DressPortal(level);
}

json GenerateExtraLevel(ExtraLevelKind kind, const LevelRecipe& recipe) {
    LevelRecipe r = recipe;
    // Works on a copy of the recipe, so the error at the end can name the seed it started from. A
    // layout that throws runtime_error only costs one try; other exceptions pass through.
    for (int variation = 0; variation < LevelGenerator::kLayoutVariations; ++variation, ++r.seed) {
        json level;
        try {
            level = LevelGenerator::Generate(r);
        } catch (const std::runtime_error&) {
            continue;
        }
        DressExtraLevel(kind, level);
        // Tested after dressing, because the longer finish piece can cross a track that was clear
        // before.
        if (!LevelGenerator::FindCrossing(level)) return level;
    }
    throw std::runtime_error(recipe.name + ": no dressed layout from seed " + std::to_string(recipe.seed) +
                             " keeps clear of itself");
}

}  // namespace com::quivo::game
