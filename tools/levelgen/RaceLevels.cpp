/*
 * Makes the levels of the ghost race together with the runs raced against on them. MakeRaceLevel
 * walks through seeds and hands each to LayRaceLevel, which generates a track, has the bot prove
 * it, records one run per driver and only then adds the race parts, so the runs are driven on the
 * undressed track. Level, runs and error text pass along by reference, and files are written once
 * an attempt has succeeded in full.
 */
#include "levelgen/RaceLevels.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/physics/Rigidbody.h"
#include "game/autoplay/Autoplayer.h"
#include "game/ball/MovingBall.h"
#include "game/ghost/GhostRecordsFile.h"
#include "harness/SandboxAutoplay.h"
#include "harness/SandboxWorld.h"
#include "levelgen/ShippedLevels.h"

namespace com::quivo::game {

using json = nlohmann::ordered_json;
using engine::Vector3;

namespace {

// Frames of the sandbox (1/60 s) between two recorded ghost frames (1/20 s).
constexpr int kFramesPerGhostFrame = 3;

// Rounds each coordinate to thousandths of a unit, so 1.23456 becomes 1.235 to float precision.
json Vec(Vector3 v) {
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// Moves a run `offset` units to the right of its direction of travel, so ghosts keep lines
// of their own instead of all following the centre line.
void KeepLine(GhostRecord& run, float offset) {
    if (offset == 0.0f) return;
    // Directions are read from this untouched copy. Taken from frames already moved, they would
    // carry the shift of one frame into the next.
    const std::vector<GhostFrame> centre = run.ghostFrames;
    // Holds the last usable direction, so a ball that stands still keeps its shift. Until the
    // first movement it is zero and the frames stay where they are.
    Vector3 side = Vector3::zero();
    for (std::size_t k = 0; k < centre.size(); ++k) {
        // Takes the neighbours on both sides, clamped at the ends: frame 0 uses frames 0 and 1,
        // the last frame uses itself and the one before.
        const Vector3 ahead = centre[std::min(k + 1, centre.size() - 1)].position;
        const Vector3 behind = centre[k > 0 ? k - 1 : 0].position;
        const Vector3 flat{ahead.x - behind.x, 0, ahead.z - behind.z};
        // Up cross travel points right: travel along +z gives +x. The height difference is left
        // out above, so slopes do not tilt the shift. Moves of 0.01 units or less give no reliable
        // direction and are passed over.
        if (flat.sqrMagnitude() > 1e-4f) side = Vector3::Cross(Vector3::up(), flat).normalized();
        run.ghostFrames[k].position = centre[k].position + side * offset;
    }
}

}  // namespace

// The table is built on the first call and shared by reference. Its values are positional and
// follow the field order of GhostDriver; its row order is the order in which the runs are recorded
// and saved.
const std::vector<GhostDriver>& GhostDrivers() {
    // Slower than the bot's own 8.5 units/s: replayed 1.5 to 2 times faster over their first
    // 15 s, then 1 to 1.5 times, they rush ahead at the start and tire later.
    static const std::vector<GhostDriver> drivers = {
        // name, cruise, grip, sloppiness, fall, line
        {"steady", 4.1f, 6.0f, 0.0f, false, -0.3f}, {"careful", 3.7f, 5.0f, 0.0f, false, 0.3f},
        {"sloppy", 4.6f, 6.5f, 5.0f, false, 0.0f},  {"faller", 4.5f, 6.0f, 0.0f, true, 0.15f},
        {"slow", 3.3f, 4.5f, 7.0f, false, -0.15f},
    };
    return drivers;
}

LevelRecipe RaceLevelRecipe(int number, unsigned seed) {
    LevelRecipe recipe;
    recipe.name = "Level_" + std::to_string(number);
    recipe.levelId = number;
    // Rises by 0.08 a level up to a cap: level 1 gets 0.25, level 5 gets 0.57, and from level 11
    // (1.05 before the cap) it stays at 1.
    recipe.difficulty = std::min(1.0f, 0.25f + 0.08f * static_cast<float>(number - 1));
    // Base seed 1 and level 3 give 1000 + 111 + 700 = 1811. The 700 keeps a race off the seeds
    // that NormalLevelRecipe gives the normal and bonus levels of the same number.
    recipe.seed = seed * 1000u + static_cast<unsigned>(number) * 37u + 700u;
    return recipe;
}

// LayRaceLevel asks for one run more than this. With five drivers, levels 1 and 2 can lose one
// run, while from level 3 on every driver has to finish.
int RaceGhostCount(int number) { return number <= 2 ? 3 : 4; }

// Builds the level, takes the autoplayer's route and keeps a route point whenever at least
// `spacing` has been covered since the last one kept. Points are not interpolated: with route
// points 1.5 apart and a spacing of 4, those at 0, 4.5 and 9 are kept.
std::vector<RaceWayPoint> RaceWayPoints(const json& level, float spacing) {
    cirrus::SandboxWorld world;
    std::string error;
    if (!world.LoadLevel(nlohmann::json::parse(level.dump()), level.value("name", "level"), error))
        throw std::runtime_error(error);
    const Autoplayer route(world.level());
    const std::vector<Vector3>& points = route.route();
    std::vector<RaceWayPoint> wayPoints;
    // The call to back() further down needs at least one way point, which the first route point
    // provides.
    if (points.empty()) return wayPoints;
    // At the height of a resting ball's centre, so distances compare with the racers'.
    const Vector3 lift{0, 0.35f, 0};
    float along = 0.0f, next = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += (points[i] - points[i - 1]).magnitude();
        // The small tolerance stops rounding in the running sum from skipping a point that lies
        // exactly one spacing on.
        if (along + 1e-4f < next) continue;
        wayPoints.push_back({points[i] + lift, along});
        next = along + spacing;
    }
    // Adds the end of the route unless the last way point is already near it. With a spacing of 4,
    // an end 3 units further is added and one 1.5 units further is not.
    if (along - wayPoints.back().distance > spacing * 0.5f)
        wayPoints.push_back({points.back() + lift, along});
    return wayPoints;
}

// The "@" references match the ids of the children added below, so both must change together.
// Everything is appended, so a second call on the same level would add it all twice.
void DressRaceLevel(json& level, int number, const std::vector<RaceWayPoint>& wayPoints) {
    level["components"].push_back({{"type", "GhostController"},
                                   {"ghostRecords", "asset:ghosts/Race_" + std::to_string(number)},
                                   {"ghostBallPrefab", "asset:prefabs/race/GhostBall"},
                                   {"ghostBallsParent", "@ghosts"},
                                   {"ghostBallCount", RaceGhostCount(number)},
                                   {"text", "@rankLabel/Badge/Rank:Text"},
                                   {"textPosition", "@rankLabel"},
                                   {"explodeFx", "@explosion"}});
    // An ordered_json object keeps its members in a vector. Adding a new key to `level` while this
    // reference is in use could leave it dangling.
    json& children = level["children"];
    children.push_back({{"id", "ghosts"}, {"name", "Ghosts"}, {"active", false}});
    children.push_back({{"id", "rankLabel"}, {"prefab", "prefabs/race/RankLabel"}, {"name", "RankLabel"}});
    children.push_back({{"id", "explosion"}, {"prefab", "prefabs/race/Explosion"}, {"name", "Explosion"}});
    for (std::size_t i = 0; i < wayPoints.size(); ++i)
        children.push_back(
            {{"name", "WayPoint_" + std::to_string(i)},
             {"position", Vec(wayPoints[i].position)},
             {"components",
              json::array({{{"type", "WayPoint"},
                            {"distance", std::round(wayPoints[i].distance * 100.0f) / 100.0f}}})}});
}

// Steers each run through a hook called before every frame, which sets the bot's driving and
// stores the ghost frames. Messages are appended to `error`, so it should come in empty. The
// caller judges by the number of runs whether enough drivers finished.
std::vector<GhostRecord> RecordGhostRuns(const json& level, const std::string& name, std::string& error) {
    const nlohmann::json plain = nlohmann::json::parse(level.dump());
    std::vector<GhostRecord> runs;
    for (const GhostDriver& driver : GhostDrivers()) {
        GhostRecord run;
        bool fallen = false;
        cirrus::SandboxRunHooks hooks;
        hooks.overrun = 0.5f;
        hooks.beforeFrame = [&](Autoplayer& bot, MovingBall& ball, int frame) {
            const float t = static_cast<float>(frame) * cirrus::SandboxWorld::kFixedStep;
            // The trail flag of a run tells rolling on track from flying (a ghost blown up
            // comes back where it rolled): no trail in the air.
            ball.useTrailAir = false;
            // Set anew every frame, so the changes of a careless second end by themselves.
            bot.cruiseSpeed = driver.cruiseSpeed;
            bot.cornerGrip = driver.cornerGrip;
            bot.braking = 5.0f;
            bot.responsiveness = 3.0f;
            bot.lookAhead = 1.6f;
            // A careless second now and then: a lazy, wide line.
            if (driver.sloppiness > 0.0f && std::fmod(t, driver.sloppiness) > driver.sloppiness - 1.0f) {
                // Covers the last second of each period: with a sloppiness of 5, from 4 to 5 s, 9
                // to 10 s and so on.
                bot.responsiveness = 0.9f;
                bot.lookAhead = 3.5f;
            }
            // Past half way, a careless swerve throws the ball over the edge once (tried
            // every second where a wall holds it).
            const float done = bot.routeLength() > 0 ? bot.progress() / bot.routeLength() : 0.0f;
            if (driver.fall && !fallen) {
                // More than one unit below the lowest point counts as fallen, which ends the
                // swerves for the rest of the run.
                if (ball.transform()->position().y < bot.LowestPoint() - 1.0f) fallen = true;
                // Tries once every 60 frames, between half and nine tenths of the route, and only
                // from the ground, so pushes do not pile up in the air.
                if (done > 0.5f && done < 0.9f && frame % 60 == 0 && ball.body && ball.OnGround()) {
                    const Vector3 v = ball.body->velocity();
                    Vector3 side = Vector3::Cross(Vector3::up(), v);
                    // A ball without sideways or forward speed has no side to be pushed to. One
                    // rolling at 4.5 along +z leaves with 8 to the right, 4 upwards and its 4.5
                    // kept.
                    if (side.sqrMagnitude() > 1e-4f)
                        ball.body->velocity(v + side.normalized() * 8.0f + Vector3::up() * 4.0f);
                }
            }
            // Every third frame of 60 a second makes the 20 a second of a ghost run, so 30 s of
            // driving give about 600 frames.
            if (frame % kFramesPerGhostFrame == 0) ball.GhostRecordUpdate(run.ghostFrames);
        };
        cirrus::AutoplayOptions options;
        const auto result = cirrus::PlayLevelInSandbox(plain, name, options, &hooks);
        std::fprintf(
            stderr, "    ghost %-8s %s (%.1f s of run)\n", driver.name,
            result.Line("race", level.value("components", json::array())[0].value("levelId", 0)).c_str(),
            static_cast<float>(run.ghostFrames.size()) / GhostRecord::framesPerSecond);
        if (!result.finished) {
            error += std::string(error.empty() ? "" : "; ") + "the " + driver.name + " ghost did not finish";
            continue;
        }
        // Shifted only once the run is complete, since KeepLine looks at the frame ahead. The bot
        // itself drove unshifted.
        KeepLine(run, driver.line);
        runs.push_back(std::move(run));
    }
    return runs;
}

// On false, `level` and `runs` may be partly filled and should be dropped. On true, `error` may
// still name a driver that did not finish, so the return value decides.
bool LayRaceLevel(const LevelRecipe& recipe, int number, json& level, std::vector<GhostRecord>& runs,
                  std::string& error) {
    try {
        level = LevelGenerator::Generate(recipe);
    } catch (const std::runtime_error& e) {  // no layout keeps clear of itself
        error = e.what();
        return false;
    }
    // The bot's own run must be clean; the ghosts must all finish.
    const auto proof = cirrus::PlayLevelInSandbox(nlohmann::json::parse(level.dump()), recipe.name, {});
    std::fprintf(stderr, "  race %d seed %u: %s%s\n", number, recipe.seed, proof.Line("race", number).c_str(),
                 proof.error.empty() ? "" : (" " + proof.error).c_str());
    // The proof run may not fall at all, whereas a ghost may fall as long as it finishes.
    if (!proof.finished || proof.falls > 0) {
        error = "the bot did not finish it cleanly";
        return false;
    }
    runs = RecordGhostRuns(level, recipe.name, error);
    if (static_cast<int>(runs.size()) < RaceGhostCount(number) + 1) return false;
    DressRaceLevel(level, number, RaceWayPoints(level));
    // Stores the seed that worked, which may be later than the first one tried. RemakeLevel
    // rebuilds the level from it.
    level["comment"] = RecipeComment("race", recipe);
    return true;
}

bool MakeRaceLevel(int number, unsigned seed, int attempts, const std::string& levelsDir,
                   const std::string& ghostsDir, const LevelWriter& write) {
    namespace fs = std::filesystem;
    LevelRecipe recipe = RaceLevelRecipe(number, seed);
    // The seed advances in the loop header, so `continue` moves on to the next one too. Level,
    // runs and error are declared inside, which gives every attempt a blank start.
    for (int a = 0; a < attempts; ++a, ++recipe.seed) {
        json level;
        std::vector<GhostRecord> runs;
        std::string error;
        if (!LayRaceLevel(recipe, number, level, runs, error)) {
            std::fprintf(stderr, "  race %d seed %u: %s\n", number, recipe.seed, error.c_str());
            continue;
        }
        const std::string levelFile = (fs::path(levelsDir) / "Race" / recipe.name).string() + ".json";
        const std::string ghostFile =
            (fs::path(ghostsDir) / ("Race_" + std::to_string(number) + ".ghost")).string();
        // A failed write ends the work at once, since another seed would not cure a file error.
        if (!GhostRecordsFile::Save(ghostFile, runs, error)) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return false;
        }
        if (!write(levelFile, level)) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", levelFile.c_str());
            return false;
        }
        std::printf("%s + %s (seed %u, difficulty %.2f, %d ghosts of %zu runs)\n", levelFile.c_str(),
                    ghostFile.c_str(), recipe.seed, recipe.difficulty, RaceGhostCount(number), runs.size());
        return true;
    }
    std::fprintf(stderr, "levelgen: race %d not made in %d attempts; not written\n", number, attempts);
    return false;
}

}  // namespace com::quivo::game
