#pragma once
// LevelGenerator: writes a level template (prefab JSON) from a seed and a difficulty. The
// track is a chain of platforms, each starting where the last one ends with its heading:
// straights, flat curves (fenced or kerbed), slopes down and up, banked bends and
// narrowings through the width curve. Along it go the start checkpoint, checkpoints,
// coins, keys, the finish line and one fall zone under everything.
//
// The same seed, difficulty and settings always give the same file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "game/track/CurveData.h"
#include "game/track/Spline.h"

namespace com::quivo::game {

struct LevelRecipe {
    std::string name = "Level_1";  // the root object's name
    int levelId = 1;
    unsigned seed = 1;
    // 0 (first level) to 1 (hardest shipped): length, turns, narrowings. Past 1 only the
    // length grows (long test levels, kept out of the shipped set): 4 lays about three times
    // the pieces of 1; a track boxed in by itself ends early.
    float difficulty = 0.0f;
    static constexpr float kMaxDifficulty = 4.0f;
    bool bonus = false;         // a short, wide coin run
    int keys = 0;               // key pickups placed on the centre line
    int pieces = 0;             // track pieces between start and finish; 0: from the difficulty
    bool worldObjects = false;  // pads, movers, guns and props by level number (ObjectPlacement)
};

// How far apart two platforms that do not lead into each other must stay: the horizontal gap
// between their decks' outer edges (kerbs or walls included), unless one runs well above the
// other. Platforms within `neighbours` places in the chain are not compared (the one between
// joins them).
struct TrackClearance {
    float gap = 2.5f;     // units between deck edges
    float height = 4.0f;  // units of height that count as passing over
    int neighbours = 2;
};

// The closest place where two platforms break the clearance.
struct TrackCrossing {
    std::string first, second;  // platform names, in track order
    engine::Vector3 at;         // a point of `first` there (level space)
    float gap = 0.0f;           // the horizontal gap between the deck edges there (< 0: overlap)
};

class LevelGenerator {
public:
    // The path of one laid piece in its platform's space (unit segments, 11 samples each).
    static BezierCurve::Spline PieceSpline(const BezierCurve::CurveData& curve);

    // The worst place where the level's platforms (its `CurvePlatform` children, in order)
    // come too close, or nothing when the track keeps clear of itself everywhere. Sampled
    // along every piece's path (11 samples per unit).
    static std::optional<TrackCrossing> FindCrossing(const nlohmann::ordered_json& level,
                                                     const TrackClearance& clearance = {});

    // Layouts tried per recipe before Generate gives up.
    static constexpr int kLayoutVariations = 24;

    // The template for the recipe: the first layout from the seed's variations that keeps
    // clear of itself (FindCrossing). Throws std::invalid_argument for a difficulty outside
    // [0, 1] or a negative key count, std::runtime_error when no variation keeps clear.
    static nlohmann::ordered_json Generate(const LevelRecipe& recipe);

    // The point `along` units down the path of a platform object of a generated level (its
    // position, rotation and CurvePlatform curve), facing along the path; false when the
    // object is no platform.
    static bool PointOnPlatform(const nlohmann::ordered_json& platform, float along,
                                engine::Vector3& position, engine::Quaternion& rotation);
};

}  // namespace com::quivo::game
