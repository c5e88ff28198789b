#pragma once
// ObjectPlacement: dresses a laid normal level with the world's objects. Each kind first
// appears on its own level (gravity props on level 1, boosters on 2, bouncing coins on 3, a
// jump pad over a gap on 4, the first mover on 5, a growth gate and the shrink gate that
// undoes it on 8, the tube ride on 16, the gun turret on 21, bombs on 24, the loop ride on
// 26) and stays in the pool after that; a level holds more objects the further on it is, the newest kind
// always among them. From level 5 some straights lose their kerbs or narrow, so the ball can fall. Every
// level ends with the finish arrangement of cubes and bombs behind the line.
//
// Objects sit on the flat straights between the first and the last piece. The same level
// and seed always give the same objects; the track's own random stream is not touched.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace com::quivo::game {

struct LevelRecipe;

class ObjectPlacement {
public:
    struct Kind {
        const char* name;  // prefab under prefabs/world/
        int firstLevel;    // the level that introduces it
    };
    // Every kind, in the order they are introduced.
    static const std::vector<Kind>& Kinds();

    // How many objects a level of this number holds (the finish arrangement aside).
    static int CountFor(int levelId);

    // Adds the objects to `level` (the generator's template) and names what it placed in
    // `placed` (prefab names, in placement order; may be null). `variation` varies the
    // draw together with the layout variation. False when the kind new on this level found
    // no place (the layout then gives way to the next variation).
    static bool Place(nlohmann::ordered_json& level, const LevelRecipe& recipe, unsigned variation,
                      std::vector<std::string>* placed = nullptr);
};

}  // namespace com::quivo::game
