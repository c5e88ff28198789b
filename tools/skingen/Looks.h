#pragma once
// The skin catalogue as recipes: every ball's painted texture and every trail's particle
// effect. The order is the catalogue order the game addresses by index.
#include <functional>
#include <string>
#include <vector>

#include "Paint.h"

namespace skingen {

struct BallLook {
    std::string name;  // characterName and file stem, e.g. "BALL_BEACH"
    std::function<Rgb(Dir d, float u, float v)> paint;
    float emission = 0.0f;  // glow of the material (0 = lit only)
    bool freeRotation = true;
    bool isFree = false;
};

struct TrailLook {
    std::string name;             // characterName, e.g. "TRAIL_FIRE"
    std::string sprite;           // particle picture: "dot", "star", "heart", "ring", "spark", "puff"
    Rgb colorStart, colorEnd;     // colour over life (alpha included)
    Rgb startColor, startColor2;  // random start tint between the two
    float sizeMin, sizeMax, lifeMin, lifeMax;
    float rate = 1.0f;     // particles per unit of distance (times 8 while rolling)
    bool stretch = false;  // sparks drawn along their motion
    float speed = 0.0f;    // start speed (a spray)
    float gravity = 0.0f;  // pull on the particles
    float grow = 1.0f;     // size at the end of life relative to the start
    bool useAir = true;    // keeps emitting in the air
    bool isFree = false;
};

const std::vector<BallLook>& BallLooks();
const std::vector<TrailLook>& TrailLooks();

// Particle pictures (white with alpha; the effect tints them).
struct SpriteLook {
    std::string name;
    std::function<float(float x, float y)> coverage;  // x, y in [-1, 1]
};
const std::vector<SpriteLook>& SpriteLooks();

}  // namespace skingen
