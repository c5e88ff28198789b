/*
 * Ties each sound's name to its sample rate, loop flag, encoder quality and generator in one
 * table. The entries hold function pointers, so no audio is made until a caller invokes `make`,
 * which needs the rate of the same row.
 */
#include "Sounds.h"

namespace soundgen {

// The table is built on the first call; later calls return the same object, so references to it
// stay valid.
const std::vector<SoundRecipe>& AllSounds() {
    // Effects at 22.05 kHz mono; the music at 32 kHz for its cymbals and shine.
    static const std::vector<SoundRecipe> sounds = {
        {"background", 32000, true, 0.1f, MakeBackground},
        {"button", 22050, false, 0.4f, MakeButton},
        {"coin", 22050, false, 0.4f, MakeCoin},
        {"gameOver", 22050, false, 0.4f, MakeGameOver},
        {"tick", 22050, false, 0.4f, MakeTick},
        {"rewarded", 22050, false, 0.4f, MakeRewarded},
        {"unlock", 22050, false, 0.4f, MakeUnlock},
        {"jump", 22050, false, 0.4f, MakeJump},
        {"score", 22050, false, 0.4f, MakeScore},
        {"rollingBall_01", 22050, true, 0.4f, MakeRollingBall01},
        {"rollingBall_02", 22050, true, 0.4f, MakeRollingBall02},
        {"collide_Box", 22050, false, 0.4f, MakeCollideBox},
        {"collide_Metal", 22050, false, 0.4f, MakeCollideMetal},
        {"explode", 22050, false, 0.4f, MakeExplode},
        {"AddKey", 22050, false, 0.4f, MakeAddKey},
        {"OpenChest", 22050, false, 0.4f, MakeOpenChest},
        {"chestLocked", 22050, false, 0.4f, MakeChestLocked},
    };
    return sounds;
}

}  // namespace soundgen
