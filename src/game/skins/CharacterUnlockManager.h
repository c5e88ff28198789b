#pragma once
// The level-progress ball unlock: after each completed level the complete screen shows one
// more step (0 to 3) of a progress bar towards one locked ball; at the last step the ball
// is offered for a rewarded video (SkinUnlock). Balls are offered in the order of
// skinRandomIdList (1-based ball numbers); a ball not taken after four steps gives way to
// the next one. Position in the list ("SID", 5000 = no ball left) and step ("SMID") are
// progress: every write flushes the store.
//
// Lifetime: one per scene (SceneSingleton); skinUnlockBalls are display copies of the
// catalogue's balls (child i shows ball i and carries a Character of the same name).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

class CharacterUnlockManager : public SceneSingleton<CharacterUnlockManager> {
public:
    static inline const std::string SID_KEY = "SID";
    static inline const std::string SMID_KEY = "SMID";
    static constexpr int kNoBallLeft = 5000;  // sIdCurrent once every listed ball is owned

    engine::Ref<engine::GameObject> skinUnlockBalls;
    std::vector<int> skinRandomIdList;  // 1-based ball numbers, in offer order

    // Read-through caches of "SID" and "SMID"; writes clamp below 0 to 0, store and flush.
    int sIdCurrent();
    void sIdCurrent(int v);
    int skinUnlockMenuId();
    void skinUnlockMenuId(int v);

    // The 0-based ball being earned, or -1 when every listed ball is owned.
    int currentSkinId();
    // Advances the progress after a completed level; returns the step to show (0 to 3), or
    // 4 when no ball is left to earn. Shows only the target among the display balls.
    int SkinUnlockMenuId();
    // The video offer's reward: unlocks the displayed ball, selects it, reports it.
    void SkinUnlock();

private:
    // Whether ball number `entry` (1-based) is still locked. A number with no display ball
    // counts as owned, so a short display row cannot stall the progress.
    bool Locked(int entry);

    int _sIdCurrent = -1;  // -1: not read yet
    int _skinUnlockMenuId = -1;
};

}  // namespace com::quivo::game
