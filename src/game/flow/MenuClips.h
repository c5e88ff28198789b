#pragma once
// Plays the interface's named transition clips for the menu router. "Play" stops the
// player and starts the clip; "Snap" stops it, writes the clip's end pose and stops again.
// A clip the player does not hold is reported once per name (a warning) and skipped, so a
// screen without its clips still switches.
//
// Lifetime: held by value by the GameManager; the player is passed in at each call
// (null does nothing).
#include <set>
#include <string>

namespace engine {
class Animation;
}

namespace com::quivo::game {

class MenuClips {
public:
    // Returns whether the clip was there.
    bool Play(engine::Animation* player, const std::string& name);
    bool Snap(engine::Animation* player, const std::string& name);

    // An object's own appear clip (its Animation's default clip): back to the start pose,
    // played from the start, or jumped to its end pose. Objects without one are left alone.
    static void ResetToStart(engine::Animation* player);
    static void PlayAppear(engine::Animation* player);
    static void JumpToEnd(engine::Animation* player);

private:
    bool Has(engine::Animation* player, const std::string& name);

    std::set<std::string> missing;  // names already reported
};

}  // namespace com::quivo::game
