#include "levelgen/ObjectPlacement.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Quaternion.h"
#include "game/track/CurveData.h"
#include "game/track/Spline.h"
#include "levelgen/LevelGenerator.h"

namespace com::quivo::game {

using engine::Quaternion;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

Vector3 VecOf(const json& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()}; }

json Vec(Vector3 v) {
    auto r = [](float x) { return std::round(x * 10000.0f) / 10000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// One platform of the laid track, as the placement sees it.
struct Host {
    size_t child = 0;  // index in the level's children
    int length = 0;
    BezierCurve::CurveData curve;
    Vector3 origin;
    Quaternion rotation;
    bool straight = false;  // flat and straight, not narrowed
    bool gentle = false;    // a flat bend without walls
    int slotsUsed = 0;      // objects placed on it, one per four units
    bool opened = false;    // kerbs taken away
    int Slots() const { return length / 4; }
    bool Free() const { return slotsUsed < Slots(); }
    // Position and frame `along` units down the piece (x along the track, y up, z lateral).
    Vector3 At(float along) const {
        return origin + rotation * LevelGenerator::PieceSpline(curve).GetSample(along).position;
    }
    Quaternion Frame(float along) const {
        return rotation * LevelGenerator::PieceSpline(curve).GetSample(along).rotation;
    }
};

class Placer {
public:
    Placer(json& level, const LevelRecipe& recipe, unsigned variation)
        : _level(level), _recipe(recipe), _random(recipe.seed * 2654435761u + variation * 97u + 3u) {
        json& children = _level["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            const json& c = children[i];
            if (!c.contains("components")) continue;
            for (const json& comp : c["components"]) {
                if (comp.value("type", "") != "CurvePlatform") continue;
                const json& d = comp.at("curveData");
                Host h;
                h.child = i;
                h.length = d.value("length", 1);
                h.curve.length = h.length;
                h.curve.angle = d.value("angle", 0.0f);
                h.curve.directionAngle = d.value("directionAngle", 0.0f);
                h.curve.tilt = d.value("tilt", 0.0f);
                h.origin = VecOf(c.at("position"));
                h.rotation = Quaternion::Euler(VecOf(c.at("rotation")));
                const json& transforms = comp.value("platformShapeTransforms", json::array());
                const bool narrowed = !transforms.empty() && transforms[0].contains("scaleCurveZ");
                const float angle = d.value("angle", 0.0f);
                const bool flat = d.value("directionAngle", 0.0f) == 0.0f && d.value("tilt", 0.0f) == 0.0f;
                h.straight = angle == 0.0f && flat && !narrowed;
                h.gentle = flat && std::fabs(angle) <= 12.0f * static_cast<float>(h.length) &&
                           comp.value("platformShapes", json::array()).size() == 3;
                _hosts.push_back(h);
            }
        }
    }

    // False when the level's newest kind found no place.
    bool Run(std::vector<std::string>* placed) {
        _placed = placed;
        const int n = _recipe.levelId;
        std::vector<std::string> pool, returning;
        std::string newest;
        for (const auto& kind : ObjectPlacement::Kinds()) {
            if (kind.firstLevel > n) continue;
            pool.push_back(kind.name);
            if (kind.firstLevel == n) newest = kind.name;
            if (n > kind.firstLevel && (n - kind.firstLevel) % 7 == 0) returning.push_back(kind.name);
        }
        // The newest kind first, then those back for their seventh, fourteenth, ... level,
        // then the others in turn from a place that moves with the level number, so every
        // kind keeps coming back; a kind that finds no place gives its turn to the next.
        int count = 0;
        const int wanted = ObjectPlacement::CountFor(n);
        const bool newestIn = newest.empty() || Try(newest, count);
        // Kinds that take a whole piece go first, before the others fill the long straights.
        std::stable_partition(returning.begin(), returning.end(), [](const std::string& kind) {
            return kind == "RideTube" || kind == "RideLoop" || kind == "JumpPad";
        });
        for (const std::string& kind : returning)
            if (count < wanted) Try(kind, count);
        const size_t size = pool.size();
        for (size_t i = 0; count < wanted && i < 2 * size; ++i) {
            const std::string& kind = pool[(static_cast<size_t>(n) * 5 + i) % size];
            if (kind != newest || i >= size) Try(kind, count);
        }
        if (n >= 5) OpenStretches();
        AddFinishProps();
        // Objects join the level after its platforms and pickups, before the fall zone.
        json& children = _level["children"];
        json fall = children.back();
        children.erase(children.end() - 1);
        for (json& o : _objects) children.push_back(std::move(o));
        children.push_back(std::move(fall));
        return newestIn;
    }

private:
    bool Try(const std::string& kind, int& count) {
        if (!PlaceOne(kind)) return false;
        ++count;
        if (_placed) _placed->push_back(kind);
        return true;
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }

    // A flat straight (or, with `bends`, a gentle bend without walls) of at least `length`
    // units with a free slot, not the first or last piece.
    // With `whole`, only a piece that holds nothing yet.
    Host* Find(int length, bool bends = false, bool whole = false) {
        std::vector<Host*> free;
        for (size_t i = 1; i + 1 < _hosts.size(); ++i) {
            Host& h = _hosts[i];
            if ((h.straight || (bends && h.gentle)) && h.Free() && h.length >= length &&
                (!whole || h.slotsUsed == 0))
                free.push_back(&h);
        }
        if (free.empty()) return nullptr;
        return free[static_cast<size_t>(Int(0, static_cast<int>(free.size()) - 1))];
    }

    // The prefab placed `along` units down the host, facing along the track (turned by yaw).
    json Object(const std::string& kind, const Host& h, float along, float yaw = 0.0f) {
        json o;
        o["prefab"] = "prefabs/world/" + kind;
        o["name"] = kind + "_" + std::to_string(_count++);
        o["position"] = Vec(h.At(along));
        const Quaternion frame = h.Frame(along);
        const Quaternion facing = Quaternion::LookRotation(frame * Vector3::right(), frame * Vector3::up()) *
                                  Quaternion::Euler(0, yaw, 0);
        o["rotation"] = Vec(facing.eulerAngles());
        return o;
    }

    bool PlaceOne(const std::string& kind) {
        if (kind == "JumpPad") return PlaceJump();
        if (kind == "RideTube" || kind == "RideLoop") return PlaceRide(kind);
        // One growth a level, always undone further on: a big ball would roll over the
        // finish's bumper.
        if (kind == "GrowGate" || kind == "ShrinkGate") return _grownAt < 0 && PlaceSizeGates(kind);
        // Pads, coins and the gun want a straight; movers and props also sit in gentle bends.
        const bool straightOnly =
            kind == "Booster" || kind == "SpeedGate" || kind == "WindTunnel" || kind == "BounceCoins";
        Host* h = Find(kind == "WindTunnel" || kind == "Booster" ? 5 : 4, !straightOnly);
        if (!h) return false;
        PlaceInSlot(kind, h);
        return true;
    }

    // The next free four-unit slot of the host.
    void PlaceInSlot(const std::string& kind, Host* h) {
        const int slot = h->slotsUsed++;
        const float along = 2.0f + 4.0f * static_cast<float>(slot);
        const bool flips = kind == "WindTunnel" || kind == "GunTurret" || kind == "SwingingDoor";
        json o = Object(kind, *h, along, flips && Int(0, 1) ? 180.0f : 0.0f);
        json overrides = json::object();
        if (kind == "SlidingBlock") {
            // The block's moves are in world axes: out across the track here, a rest, back in.
            const Vector3 out = h->Frame(along) * Vector3::forward() * (Int(0, 1) ? 1.0f : -1.0f) * 1.4f;
            auto move = [&](Vector3 by, float seconds, bool linear) {
                json m = {{"position", Vec(by)}, {"scale", json::array({0, 0, 0})}, {"duration", seconds}};
                if (!linear) m["linear"] = false;
                return m;
            };
            overrides["Body:AutoAnimation"] = {
                {"motions", json::array({move(out, 0.6f, false), move(Vector3::zero(), 0.9f, true),
                                         move(out * -1.0f, 0.6f, false), move(Vector3::zero(), 0.5f, true)})},
                {"curveTimeStart", std::round(Real(0.0f, 2.6f) * 10.0f) / 10.0f}};
        } else if (kind == "TurningBlock" || kind == "RotatingBar" || kind == "Pendulum") {
            overrides["Body:AutoAnimation"] = {
                {"curveTimeStart", std::round(Real(0.0f, 4.0f) * 10.0f) / 10.0f}};
        }
        if (!overrides.empty()) o["overrides"] = overrides;
        _objects.push_back(std::move(o));
    }

    // A ride takes a whole straight: the ball is carried 4.4 units on and set down on the
    // same piece, with room to land before it ends (1.1 units on a straight of 7 or more,
    // 0.6 on one of 6).
    bool PlaceRide(const std::string& kind) {
        float along = 1.5f;
        Host* h = Find(7, false, true);
        if (!h) {
            h = Find(6, false, true);
            along = 1.0f;
        }
        if (!h) return false;
        h->slotsUsed = h->Slots();
        _objects.push_back(Object(kind, *h, along));
        return true;
    }

    // The growth gate on a straight (or gentle bend) with another free one further on, and
    // the shrink gate on that one. `kind` is the one asked for; the other is named in `_placed`.
    // A gate stands on a flat straight or a gentle bend without walls.
    static bool Gate(const Host& h) { return (h.straight || h.gentle) && h.Free(); }

    bool PlaceSizeGates(const std::string& kind) {
        const int last = static_cast<int>(_hosts.size()) - 1;
        auto freeAfter = [&](int from) {
            std::vector<Host*> out;
            for (int i = from + 1; i < last; ++i)
                if (Gate(_hosts[static_cast<size_t>(i)])) out.push_back(&_hosts[static_cast<size_t>(i)]);
            return out;
        };
        {
            std::vector<Host*> first;
            for (int i = 1; i < last; ++i)
                if (Gate(_hosts[static_cast<size_t>(i)]) && !freeAfter(i).empty())
                    first.push_back(&_hosts[static_cast<size_t>(i)]);
            if (first.empty()) return false;
            Host* grow = first[static_cast<size_t>(Int(0, static_cast<int>(first.size()) - 1))];
            _grownAt = static_cast<int>(grow - _hosts.data());
            PlaceInSlot("GrowGate", grow);
            if (_placed && kind != "GrowGate") _placed->push_back("GrowGate");
        }
        const std::vector<Host*> later = freeAfter(_grownAt);
        PlaceInSlot("ShrinkGate", later[static_cast<size_t>(Int(0, static_cast<int>(later.size()) - 1))]);
        if (_placed && kind != "ShrinkGate") _placed->push_back("ShrinkGate");
        return true;
    }

    // A pad on a short first part of a straight, a two-unit gap, and the rest of it.
    bool PlaceJump() {
        Host* h = Find(6, false, true);
        if (!h) return false;
        h->slotsUsed = h->Slots();
        json& children = _level["children"];
        json& platform = children[h->child];
        json second = platform;
        for (json* p : {&platform, &second})
            for (json& comp : (*p)["components"])
                if (comp.value("type", "") == "CurvePlatform") {
                    comp["curveData"]["length"] = p == &platform ? 2 : h->length - 4;
                    auto& transforms = comp["platformShapeTransforms"];
                    // Both ends at the gap are capped.
                    transforms[0][p == &platform ? "finishCap" : "startCap"] = true;
                }
        second["name"] = platform["name"].get<std::string>() + "_b";
        second["position"] = Vec(h->At(4.0f));
        h->length = 2;  // what is left of it for the placement
        children.insert(children.begin() + static_cast<long>(h->child) + 1, second);
        for (Host& other : _hosts)
            if (other.child > h->child) ++other.child;
        _objects.push_back(Object("JumpPad", *h, 1.3f));
        return true;
    }

    // Some free straights lose their kerbs (the deck stays as wide), more of them later on.
    void OpenStretches() {
        const int n = _recipe.levelId;
        const int open = 1 + (n - 5) / 9;
        for (int k = 0; k < open; ++k) {
            std::vector<Host*> closed;
            for (size_t i = 1; i + 1 < _hosts.size(); ++i)
                if ((_hosts[i].straight || _hosts[i].gentle) && !_hosts[i].opened && _hosts[i].length >= 4)
                    closed.push_back(&_hosts[i]);
            if (closed.empty()) return;
            Host* h = closed[static_cast<size_t>(Int(0, static_cast<int>(closed.size()) - 1))];
            h->opened = true;
            for (json& comp : _level["children"][h->child]["components"]) {
                const std::string type = comp.value("type", "");
                if (type == "CurvePlatform") {
                    json top = comp["platformShapeTransforms"][0];
                    comp["platformShapes"] = json::array({"asset:shapes/TopPlain"});
                    comp["platformShapeTransforms"] = json::array({top});
                } else if (type == "MeshRenderer") {
                    json deck = comp["materials"][0];
                    comp["materials"] = json::array({deck});
                }
            }
        }
    }

    // The cubes and bombs the ball smashes into after the finish line.
    void AddFinishProps() {
        if (_hosts.empty()) return;
        const Host& last = _hosts.back();
        json o;
        o["prefab"] = "prefabs/world/FinishProps";
        o["name"] = "FinishProps";
        o["position"] = Vec(last.At(3.6f));
        const Quaternion frame = last.Frame(3.6f);
        o["rotation"] =
            Vec(Quaternion::LookRotation(frame * Vector3::right(), frame * Vector3::up()).eulerAngles());
        _objects.push_back(std::move(o));
    }

    json& _level;
    const LevelRecipe& _recipe;
    std::mt19937 _random;
    std::vector<Host> _hosts;
    std::vector<json> _objects;
    std::vector<std::string>* _placed = nullptr;
    int _grownAt = -1;  // host of the level's growth gate
    int _count = 0;
};

}  // namespace

const std::vector<ObjectPlacement::Kind>& ObjectPlacement::Kinds() {
    static const std::vector<Kind> kinds = {
        {"Crates", 1},       {"Booster", 2},   {"BounceCoins", 3}, {"JumpPad", 4},       {"SlidingBlock", 5},
        {"SpeedGate", 7},    {"GrowGate", 8},  {"ShrinkGate", 8},  {"TurningBlock", 9},  {"WindTunnel", 11},
        {"RotatingBar", 13}, {"Pendulum", 15}, {"RideTube", 16},   {"SwingingDoor", 18}, {"GunTurret", 21},
        {"Bombs", 24},       {"RideLoop", 26},
    };
    return kinds;
}

int ObjectPlacement::CountFor(int levelId) {
    if (levelId <= 1) return 1;
    return std::min(6, 1 + (levelId - 1) / 8 + (levelId >= 30 ? 1 : 0));
}

bool ObjectPlacement::Place(json& level, const LevelRecipe& recipe, unsigned variation,
                            std::vector<std::string>* placed) {
    return Placer(level, recipe, variation).Run(placed);
}

}  // namespace com::quivo::game
