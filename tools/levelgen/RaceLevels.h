#pragma once
// Race levels: a generated track dressed for the ghost race (the GhostController with its
// ghost count, the ghosts' parent, the player's rank label and explosion, way points every
// few units along the centre line), and the ghost runs recorded on it by the bot driving at
// several skill settings: slower lines, small mistakes, one run with a fall. Replayed 1.5 to
// 2 times faster early on, those runs lead a good player at first and can be caught later.
//
//   levelgen --race 5                      writes Levels/Race/Level_1..5 and ghosts/Race_1..5
//   levelgen --type race --level 3         one of them
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ghost/GhostRecord.h"
#include "levelgen/LevelGenerator.h"

namespace com::quivo::game {

// How one recorded ghost drives.
struct GhostDriver {
    const char* name;
    float cruiseSpeed;        // units/s on straights
    float cornerGrip;         // units/s² planned in bends
    float sloppiness = 0.0f;  // 0: clean; else seconds between short careless stretches
    bool fall = false;        // drives off the track once, about half way
    float line = 0.0f;        // units right of the centre line it keeps (left when < 0)
};

// The drivers of the recorded runs, in file order.
const std::vector<GhostDriver>& GhostDrivers();

// The recipe of race level `number` (1-based) from the generator's base seed.
LevelRecipe RaceLevelRecipe(int number, unsigned seed);
// Ghosts racing on level `number`.
int RaceGhostCount(int number);

// Way points along the track's centre line every `spacing` units (level space), with their
// distance along the course; from the level built in the sandbox. Throws std::runtime_error
// when the level cannot be built.
struct RaceWayPoint {
    engine::Vector3 position;
    float distance = 0.0f;
};
std::vector<RaceWayPoint> RaceWayPoints(const nlohmann::ordered_json& level, float spacing = 4.0f);

// Adds the race to a generated level: controller, ghosts' parent, rank label, explosion
// and the way points.
void DressRaceLevel(nlohmann::ordered_json& level, int number, const std::vector<RaceWayPoint>& wayPoints);

// Plays the level once per driver and keeps each run (a frame every 1/20 s, from the start
// until just past the finish). A driver that does not finish is reported in `error` and
// its run left out.
std::vector<GhostRecord> RecordGhostRuns(const nlohmann::ordered_json& level, const std::string& name,
                                         std::string& error);

// Lays race level `number` from `recipe` (its seed as it stands): the track, the bot's clean
// run, the ghost runs and the race dressing. False with `error` when the recipe gives none.
bool LayRaceLevel(const LevelRecipe& recipe, int number, nlohmann::ordered_json& level,
                  std::vector<GhostRecord>& runs, std::string& error);

// Generates, proves and records race level `number`, then writes the level (through
// `write`) under levelsDir/Race and its runs under ghostsDir. Tries up to `attempts` seeds.
using LevelWriter = std::function<bool(const std::string& file, const nlohmann::ordered_json& level)>;
bool MakeRaceLevel(int number, unsigned seed, int attempts, const std::string& levelsDir,
                   const std::string& ghostsDir, const LevelWriter& write);

}  // namespace com::quivo::game
