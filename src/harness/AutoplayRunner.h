#pragma once
// The autoplay runner: the bot plays one level through the real game. It boots the game
// scene (assets/scenes/Game.json) as the program does, selects the asked level the way the
// player reaches it (a normal level through the progress index, an extra level through its
// type's catalogue), taps to play and lets the Autoplayer drag one finger through
// engine::Input. The game does the rest: falls and checkpoints, lives, the finish and the
// payout, all written to the preference store that is open (the data folder of the run).
//
//   cirrus --headless --autoplay --type TYPE --level N [--seed S] [--fps F]
//   cirrus --headless --autoplay --levels 1-40 --loops N [--soak-seconds S]   (soak, below)
// ends with one line (without --headless a window shows the game playing, HUD and all)
//   autoplay: type=TYPE level=N result=finished|failed time=SECONDS coins=C falls=F [place=K]
// time is the game's level timer at the finish, coins what the payout added to the wallet,
// falls the falls the game counted, place the player's rank in a race (races only). Out of
// lives is a failed run.
#include <string>

#include "game/foundation/LevelType.h"

namespace cirrus {

struct AutoplayOptions {
    std::string type = "normal";  // level type name (normal, bonus, super_bonus, ...) or folder name
    int level = 1;                // level number (the N of Level_N); 0: the player's current level
    unsigned seed = 0;            // 0: the bot's default tuning; others vary it slightly
    float maxSeconds = 150.0f;    // game time before the run counts as failed
    int maxFalls = 8;             // falls before the run counts as failed (levels without lives)
    int width = 540, height = 960;
    // Frames per second: headless, each frame lasts 1/frameRate s of game time; in a window
    // the frame loop is capped at it (0: the quality settings' cap, real time).
    int frameRate = 0;
    bool headless = true;           // false: a window shows the game playing, in real time
    double stopAfterSeconds = 0.0;  // soak: stop after the level that passes this wall time (0: never)
};

struct AutoplayResult {
    bool finished = false;
    float time = 0.0f;  // game seconds from the start to the finish line (or to giving up)
    int coins = 0;      // coins the run added to the wallet
    int falls = 0;
    int place = 0;   // the player's rank at the end of a race; 0 on other levels
    int chests = 0;  // chests the bot opened in the chest room after the level
    // From the first tap to the end of the level's screens: game seconds simulated, and the
    // wall seconds they took (headless speed without the boot or the level's build).
    double playedGameSeconds = 0.0;
    double playedWallSeconds = 0.0;
    std::string error;  // set when the level could not be built or played
    std::string Line(const std::string& type, int level) const;
};

// Parses a type name ("normal", "Normal", "super_bonus", "SuperBonus"); false if unknown.
bool ParseLevelType(const std::string& name, com::quivo::game::LevelType& type);

// Plays options.type / options.level in the game scene. Uses the preference store as it is
// open; the caller chooses the data folder (or a memory store).
AutoplayResult PlayGameLevel(const AutoplayOptions& options);

// The command: prints the result line; exit code 0 when finished, 1 when failed, 2 on errors.
int RunAutoplay(const AutoplayOptions& options);

// Soak: one process, one game scene, levels first..last played `loops` times over
// (first = last = 0: the player's current level, `loops` levels in a row, each going on
// from the progress the one before saved). One line per level:
//   soak: loop=L type=T level=N result=... frames=F frame_ms=MS rss_mib=R wall_s=S
// then "soak: done ..." with the resident memory and frame time at the start and the end.
// Exit code 0 when every level finished, 1 otherwise, 2 on errors.
int RunSoak(const AutoplayOptions& options, int first, int last, int loops);

}  // namespace cirrus
