#include "levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/track/CurveData.h"
#include "game/track/Spline.h"
#include "levelgen/ObjectPlacement.h"

namespace com::quivo::game {

using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

// A point on the track being laid: where the next piece starts and which way it heads. The
// rotation maps a platform's path space (+X along the path, +Y up) into the level.
struct Cursor {
    Vector3 position;
    Quaternion rotation;
};

struct Piece {
    BezierCurve::CurveData curve;
    bool fences = false;  // walls 1.2 beside the path
    float narrow = 1.0f;  // width factor at the middle of the piece (1: none)
    int material = 1;
};

json Vec(Vector3 v) {
    auto r = [](float x) { return std::round(x * 10000.0f) / 10000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

class Builder {
public:
    // Variation 0 is the seed's first layout; later ones are drawn from the seed and their
    // number, so a layout that keeps clear of itself never changes when others are retried.
    Builder(const LevelRecipe& recipe, unsigned variation)
        : _recipe(recipe), _random(recipe.seed * 7919u + 17u) {
        if (variation > 0) {
            std::seed_seq mixed{recipe.seed, variation, 0x51edu};
            _random.seed(mixed);
        }
        _cursor.rotation = Quaternion::Euler(0, -90, 0);  // the track leaves along +z
    }

    json Build() {
        const float d = _recipe.difficulty;
        const int pieces = _recipe.pieces > 0 ? _recipe.pieces
                           : _recipe.bonus    ? 7
                                              : 8 + static_cast<int>(std::round(d * 16.0f)) + Int(0, 3);
        json children = json::array();

        Piece start;
        start.curve.length = 6;
        start.material = _material = 1 + static_cast<int>(_recipe.seed % 3);
        AddZone(children, "start", "CheckPoint_0", "prefabs/props/CheckPoint", _cursor, 1.5f,
                {{"checkPointFirst", true}});
        Lay(children, start, true, false);

        int checkpoint = 1;
        int keysLeft = _recipe.keys;
        for (int i = 0; i < pieces; ++i) {
            const Cursor here = _cursor;
            Piece p;
            if (!ChooseClear(i, p)) break;
            Lay(children, p, false, false);
            // Checkpoints every few pieces on normal levels, at the start of a piece.
            if (!_recipe.bonus && i > 0 && i % 4 == 0)
                AddZone(children, "", "CheckPoint_" + std::to_string(checkpoint++),
                        "prefabs/props/CheckPoint", here, 0.8f);
            AddCoins(children, here, p);
            if (keysLeft > 0 && (i == pieces / 2 || i + keysLeft >= pieces)) {
                AddZone(children, "", "Key_" + std::to_string(_recipe.keys - keysLeft), "prefabs/props/Key",
                        here, 1.2f);
                --keysLeft;
            }
        }
        if (_pitch != 0.0f) Lay(children, Choose(pieces), false, false);  // level out a slope cut short
        Piece finish;
        finish.curve.length = 6;
        const Cursor finishStart = _cursor;
        Lay(children, finish, false, true);
        for (; keysLeft > 0; --keysLeft)  // a track cut short still holds its keys
            AddZone(children, "", "Key_" + std::to_string(_recipe.keys - keysLeft), "prefabs/props/Key",
                    finishStart, 1.2f);
        AddZone(children, "", "Finish", "prefabs/props/Finish", finishStart, 3.0f);
        AddFallZone(children);

        json root;
        root["name"] = _recipe.name;
        root["components"] =
            json::array({{{"type", "Level"}, {"levelId", _recipe.levelId}, {"checkPointFirst", "@start"}}});
        root["children"] = children;
        return root;
    }

private:
    // Turns, narrowings and offsets stop growing at the hardest shipped level; past it a
    // higher difficulty only makes the track longer (the scaling test levels).
    float Harshness() const { return std::min(_recipe.difficulty, 1.0f); }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }
    float Sign() { return Int(0, 1) ? 1.0f : -1.0f; }

    // The piece that levels out the slope begun by the last one.
    Piece LevelOut() const {
        Piece p;
        p.material = _material;
        p.curve.length = 3;
        p.curve.angle = -_pitch;
        p.curve.directionAngle = 90;
        return p;
    }

    Piece Choose(int index) {
        const float d = Harshness();
        Piece p;
        p.material = _material;
        // A slope down is followed by the piece that levels it out again.
        if (_pitch != 0.0f) {
            p = LevelOut();
            _pitch = 0.0f;
            return p;
        }
        if (_recipe.bonus) {
            p.curve.length = Int(5, 8);
            p.curve.angle = index % 2 ? Sign() * Real(20, 45) : 0.0f;
            return p;
        }
        const int roll = Int(0, 99);
        if (roll < 25 || (index == 0 && d < 0.3f)) {  // straight, narrowing on harder levels
            p.curve.length = Int(4, 8);
            if (d > 0.25f && Int(0, 99) < static_cast<int>(d * 70.0f)) p.narrow = 1.0f - 0.35f * d;
        } else if (roll < 65) {  // flat curve; fenced when tight for its length
            p.curve.length = Int(4, 8);
            const float perUnit = Real(8.0f, 10.0f + 18.0f * d);
            p.curve.angle =
                Sign() * std::min(perUnit * static_cast<float>(p.curve.length), 40.0f + 80.0f * d);
            p.fences =
                std::fabs(p.curve.angle) / static_cast<float>(p.curve.length) <= 20.0f && Int(0, 99) < 60;
            if (!p.fences && d > 0.4f && Int(0, 1))
                p.curve.tilt = -std::copysign(Real(4.0f, 4.0f + 6.0f * d), p.curve.angle);
        } else if (roll < 82) {  // slope down (levelled out by the next piece)
            p.curve.length = 3;
            _pitch = -Real(6.0f, 8.0f + 10.0f * d);
            p.curve.angle = _pitch;
            p.curve.directionAngle = 90;
        } else {  // a gentle rise
            p.curve.length = 4;
            p.curve.angle = Real(4.0f, 6.0f + 4.0f * d);
            p.curve.directionAngle = 90;
            _pitch = p.curve.angle;  // levelled out by the next piece
        }
        return p;
    }

public:
    static BezierCurve::Spline SplineOf(const Piece& p) { return LevelGenerator::PieceSpline(p.curve); }

private:
    // True when the piece laid at the cursor keeps clear of the track laid so far (except the
    // two pieces before it, which lead into it): 5 units apart sideways unless 4 apart in height.
    // `end` receives the cursor after the piece.
    bool Clear(const Piece& p, const Cursor& from, Cursor& end) const {
        const auto spline = SplineOf(p);
        const auto last = spline.GetSample(spline.length());
        end = {from.position + from.rotation * last.position, from.rotation * last.rotation};
        for (const auto& s : spline.GetSamples()) {
            const Vector3 q = from.position + from.rotation * s.position;
            for (const auto& [point, piece] : _laid) {
                if (piece + 1 >= _platforms) continue;
                const float dx = q.x - point.x, dz = q.z - point.z;
                if (dx * dx + dz * dz < 25.0f && std::fabs(q.y - point.y) < 4.0f) return false;
            }
        }
        return true;
    }

    // A piece that does not run into the track already laid, in a few tries; false when
    // there is none (the track then ends there).
    bool ChooseClear(int index, Piece& piece) {
        const float pitch = _pitch;
        for (int attempt = 0; attempt < 12; ++attempt) {
            _pitch = pitch;
            piece = Choose(index);
            Cursor end, after;
            if (!Clear(piece, _cursor, end)) continue;
            // A slope begun here must have room to level out.
            if (_pitch != 0.0f && !Clear(LevelOut(), end, after)) continue;
            return true;
        }
        _pitch = pitch;
        return false;
    }

    // Adds the platform object for p at the cursor and moves the cursor to its end.
    void Lay(json& children, const Piece& p, bool startCap, bool finishCap) {
        const BezierCurve::Spline spline = SplineOf(p);

        json shapes =
            json::array({"asset:shapes/TopBordered", "asset:shapes/BorderLeft", "asset:shapes/BorderRight"});
        json top = json::object();
        if (startCap) top["startCap"] = true;
        if (finishCap) top["finishCap"] = true;
        if (p.narrow < 1.0f)
            top["scaleCurveZ"] = {{"keys", json::array({json::array({0, 1}), json::array({0.5, p.narrow}),
                                                        json::array({1, 1})})}};
        json transforms = json::array({top, json::object(), json::object()});
        json materials = json::array({"asset:materials/Platform" + std::to_string(p.material),
                                      "asset:materials/Border1", "asset:materials/Border1"});
        if (p.fences) {
            for (float side : {-1.2f, 1.2f}) {
                shapes.push_back("asset:shapes/Fence");
                transforms.push_back(
                    {{"offset", json::array({side, 0})}, {"startFence", true}, {"finishFence", true}});
                materials.push_back("asset:materials/Fence1");
            }
        }
        json platform;
        platform["name"] = "Platform_" + std::to_string(_platforms++);
        platform["position"] = Vec(_cursor.position);
        platform["rotation"] = Vec(_cursor.rotation.eulerAngles());
        platform["components"] = json::array({{{"type", "MeshFilter"}},
                                              {{"type", "MeshCollider"}},
                                              {{"type", "MeshRenderer"}, {"materials", materials}},
                                              {{"type", "CurvePlatform"},
                                               {"curveData",
                                                {{"length", p.curve.length},
                                                 {"angle", p.curve.angle},
                                                 {"directionAngle", p.curve.directionAngle},
                                                 {"tilt", p.curve.tilt}}},
                                               {"platformShapes", shapes},
                                               {"platformShapeTransforms", transforms}}});
        children.push_back(platform);

        const auto end = spline.GetSample(spline.length());
        Track(spline);
        _cursor.position = _cursor.position + _cursor.rotation * end.position;
        _cursor.rotation = _cursor.rotation * end.rotation;
    }

    // Remembers the extent of the track for the fall zone.
    void Track(const BezierCurve::Spline& spline) {
        for (const auto& s : spline.GetSamples()) {
            const Vector3 p = _cursor.position + _cursor.rotation * s.position;
            _laid.push_back({p, _platforms});
            _min = Vector3::Min(_min, p);
            _max = Vector3::Max(_max, p);
        }
    }

    // A zone prefab (trigger box, DetectionZone and its visual) placed `along` units down the
    // path from `at`, `side` units across, facing along the track; `zone` overrides fields of
    // its DetectionZone.
    void AddZone(json& children, const std::string& id, const std::string& name, const std::string& prefab,
                 const Cursor& at, float along, json zone = json::object(), float side = 0.0f) {
        const Vector3 forward = at.rotation * Vector3::right();
        const Vector3 up = at.rotation * Vector3::up();
        const Vector3 lateral = at.rotation * Vector3::forward();
        json placed;
        placed["prefab"] = prefab;
        if (!id.empty()) placed["id"] = id;
        placed["name"] = name;
        placed["position"] = Vec(at.position + forward * along + lateral * side);
        placed["rotation"] = Vec(Quaternion::LookRotation(forward, up).eulerAngles());
        if (!zone.empty()) placed["overrides"] = {{"DetectionZone", zone}};
        children.push_back(placed);
    }

    void AddCoins(json& children, const Cursor& at, const Piece& p) {
        if (!_recipe.bonus && Int(0, 99) < 45) return;
        const int count = _recipe.bonus ? p.curve.length : std::min(4, p.curve.length - 1);
        const BezierCurve::Spline spline = SplineOf(p);
        const float side = _recipe.bonus ? 0.0f : Real(-0.4f, 0.4f) * Harshness();
        for (int c = 0; c < count; ++c) {
            const float along = (static_cast<float>(c) + 0.5f) * static_cast<float>(p.curve.length) /
                                static_cast<float>(count);
            const auto s = spline.GetSample(along);
            Cursor there{at.position + at.rotation * s.position, at.rotation * s.rotation};
            AddZone(children, "", "Coin_" + std::to_string(_coins++), "prefabs/props/Coin", there, 0.0f,
                    json::object(), side);
        }
    }

    void AddFallZone(json& children) {
        const Vector3 centre = (_min + _max) * 0.5f;
        const Vector3 extent = _max - _min;
        json zone;
        zone["id"] = "fall";
        zone["name"] = "FallZone";
        zone["position"] = Vec({centre.x, _min.y - 6.0f, centre.z});
        // A fall the player survives may show an interstitial through the zone's placement.
        zone["components"] = json::array({{{"type", "BoxCollider"},
                                           {"isTrigger", true},
                                           {"size", Vec({extent.x + 60.0f, 2.0f, extent.z + 60.0f})}},
                                          {{"type", "RewardCoin"}, {"placement", "restart"}},
                                          {{"type", "DetectionZone"},
                                           {"restartLevel", true},
                                           {"restartShowAd", true},
                                           {"restartAdComp", "@fall:RewardCoin"}}});
        children.push_back(zone);
    }

    const LevelRecipe& _recipe;
    std::mt19937 _random;
    Cursor _cursor;
    float _pitch = 0.0f;
    int _material = 1;
    int _platforms = 0;
    int _coins = 0;
    Vector3 _min{INFINITY, INFINITY, INFINITY};
    Vector3 _max{-INFINITY, -INFINITY, -INFINITY};
    std::vector<std::pair<Vector3, int>> _laid;  // every sample laid, with its platform number
};

// Half the width of a platform across its outer edges: the deck (1.8) with its kerbs, or
// the walls 1.2 beside the path.
constexpr float kKerbedHalfWidth = 1.1f;
constexpr float kFencedHalfWidth = 1.3f;

struct SweptPiece {
    std::string name;
    float halfWidth = kKerbedHalfWidth;
    std::vector<Vector3> path;  // level space
};

Vector3 VecOf(const json& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()}; }

std::vector<SweptPiece> SweptPieces(const json& level) {
    std::vector<SweptPiece> pieces;
    for (const auto& child : level.at("children")) {
        if (!child.contains("components")) continue;
        for (const auto& c : child["components"]) {
            if (c.value("type", "") != "CurvePlatform") continue;
            const json& data = c.at("curveData");
            Piece p;
            p.curve.length = data.value("length", 1);
            p.curve.angle = data.value("angle", 0.0f);
            p.curve.directionAngle = data.value("directionAngle", 0.0f);
            p.curve.tilt = data.value("tilt", 0.0f);
            if (p.curve.length < 1)
                throw std::invalid_argument(child.value("name", "a platform") + " has no length");
            SweptPiece swept;
            swept.name = child.value("name", "");
            for (const auto& shape : c.value("platformShapes", json::array()))
                if (shape.is_string() && shape.get<std::string>().find("Fence") != std::string::npos)
                    swept.halfWidth = kFencedHalfWidth;
            const Vector3 origin = child.contains("position") ? VecOf(child["position"]) : Vector3{};
            const Quaternion rotation =
                Quaternion::Euler(child.contains("rotation") ? VecOf(child["rotation"]) : Vector3{});
            for (const auto& s : Builder::SplineOf(p).GetSamples())
                swept.path.push_back(origin + rotation * s.position);
            pieces.push_back(std::move(swept));
        }
    }
    return pieces;
}

}  // namespace

BezierCurve::Spline LevelGenerator::PieceSpline(const BezierCurve::CurveData& curve) {
    BezierCurve::Spline spline;
    BezierCurve::CurveData part = curve;
    const float k = 1.0f / static_cast<float>(curve.length);
    part.length = 1;
    part.angle *= k;
    part.tilt *= k;
    spline.AddCurves(std::vector<BezierCurve::CurveData>(static_cast<size_t>(curve.length), part));
    return spline;
}

std::optional<TrackCrossing> LevelGenerator::FindCrossing(const json& level,
                                                          const TrackClearance& clearance) {
    const auto pieces = SweptPieces(level);
    std::optional<TrackCrossing> worst;
    for (size_t a = 0; a < pieces.size(); ++a)
        for (size_t b = a + static_cast<size_t>(clearance.neighbours) + 1; b < pieces.size(); ++b) {
            const float edges = pieces[a].halfWidth + pieces[b].halfWidth;
            for (const Vector3& p : pieces[a].path)
                for (const Vector3& q : pieces[b].path) {
                    if (std::fabs(p.y - q.y) >= clearance.height) continue;
                    const float gap = std::hypot(p.x - q.x, p.z - q.z) - edges;
                    if (gap < clearance.gap && (!worst || gap < worst->gap))
                        worst = TrackCrossing{pieces[a].name, pieces[b].name, p, gap};
                }
        }
    return worst;
}

bool LevelGenerator::PointOnPlatform(const json& platform, float along, Vector3& position,
                                     Quaternion& rotation) {
    if (!platform.contains("components")) return false;
    for (const auto& c : platform["components"]) {
        if (c.value("type", "") != "CurvePlatform") continue;
        const json& data = c.at("curveData");
        Piece p;
        p.curve.length = std::max(1, data.value("length", 1));
        p.curve.angle = data.value("angle", 0.0f);
        p.curve.directionAngle = data.value("directionAngle", 0.0f);
        p.curve.tilt = data.value("tilt", 0.0f);
        const auto spline = Builder::SplineOf(p);
        const auto s = spline.GetSample(std::clamp(along, 0.0f, spline.length()));
        const Vector3 origin = platform.contains("position") ? VecOf(platform["position"]) : Vector3{};
        const Quaternion turn =
            Quaternion::Euler(platform.contains("rotation") ? VecOf(platform["rotation"]) : Vector3{});
        position = origin + turn * s.position;
        rotation = turn * s.rotation;
        return true;
    }
    return false;
}

json LevelGenerator::Generate(const LevelRecipe& recipe) {
    if (!(recipe.difficulty >= 0.0f && recipe.difficulty <= LevelRecipe::kMaxDifficulty))
        throw std::invalid_argument("difficulty must be within [0, 4]");
    if (recipe.keys < 0) throw std::invalid_argument("key count must not be negative");
    for (int variation = 0; variation < kLayoutVariations; ++variation) {
        json level = Builder(recipe, static_cast<unsigned>(variation)).Build();
        if (recipe.worldObjects && !ObjectPlacement::Place(level, recipe, static_cast<unsigned>(variation)))
            continue;
        if (!FindCrossing(level)) return level;
    }
    throw std::runtime_error(recipe.name + ": no layout from seed " + std::to_string(recipe.seed) +
                             " keeps clear of itself with its objects");
}

}  // namespace com::quivo::game
