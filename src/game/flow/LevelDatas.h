#pragma once
// The analytics record of one level attempt: filled when the attempt starts (the menu change
// into play), added to by falls, checkpoints and life refills, and closed when the level
// ends (won, skipped or given up). AppMetrica's LogLevelStart / LogLevelEnd send it.
#include <string>

namespace com::quivo::game {

struct LevelDatas {
    int level_number = 0;    // progress index + 1
    std::string level_type;  // LevelType name in lower case
    int level_count = 0;     // LevelManager.levelCount
    int level_loop = 0;      // LevelManager.loopCount
    bool level_random = false;
    bool level_replay = false;                         // started through the replay button
    int level_continue = 0;                            // life refills
    int level_health_down = 0;                         // falls during play
    int level_health_up = 0;                           // lives gained (checkpoints, refills)
    int level_coin_up = 0;                             // coins earned, at the end
    int level_coin_total = 0;                          // wallet coins at the start
    int level_health_total = 0;                        // healthFirst at the start; lives left at the end
    int level_time = 0;                                // seconds, truncated, at the end
    std::string level_world, level_trail, level_ball;  // skin names
    std::string level_camera;                          // camera angle in decimal
    std::string level_result;                          // "win", "leave" or "lose"
};

}  // namespace com::quivo::game
