#pragma once
// Every sound the game plays, by the name it is loaded under ("sounds/<name>").
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct SoundRecipe {
    std::string name;
    int rate;       // samples per second
    bool loop;      // ends run seamlessly into their starts
    float quality;  // Vorbis quality
    Buffer (*make)(int rate);
};

const std::vector<SoundRecipe>& AllSounds();

// The recipes, one per sound (Effects.cpp, Music.cpp).
Buffer MakeButton(int rate);
Buffer MakeTick(int rate);
Buffer MakeCoin(int rate);
Buffer MakeScore(int rate);
Buffer MakeRewarded(int rate);
Buffer MakeUnlock(int rate);
Buffer MakeJump(int rate);
Buffer MakeRollingBall01(int rate);
Buffer MakeRollingBall02(int rate);
Buffer MakeCollideBox(int rate);
Buffer MakeCollideMetal(int rate);
Buffer MakeExplode(int rate);
Buffer MakeAddKey(int rate);
Buffer MakeOpenChest(int rate);
Buffer MakeChestLocked(int rate);
Buffer MakeGameOver(int rate);
Buffer MakeBackground(int rate);

}  // namespace soundgen
