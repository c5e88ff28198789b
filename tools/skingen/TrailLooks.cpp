// The trail skins (particle effects behind the ball) and the particle pictures they use.
#include <cmath>

#include "Looks.h"

namespace skingen {

namespace {

constexpr float kPi = 3.14159265f;

// Hex always returns alpha 1, so the opacity is set separately here.
Rgb A(const char* hex, float alpha) {
    Rgb c = Hex(hex);
    c.a = alpha;
    return c;
}

// The rows are filled by position, so they must follow the field order of TrailLook; the final
// flag is isFree. Inserting or reordering rows changes the index of the looks behind them.
std::vector<TrailLook> Make() {
    std::vector<TrailLook> t;
    auto add = [&](TrailLook look) { t.push_back(std::move(look)); };
    //    name            sprite   colour over life                              start tints
    //    sizes         lifetimes   rate stretch speed gravity grow air
    add({"TRAIL_CLOUD", "puff", A("#ffffff", 0.75f), A("#ffffff", 0), A("#ffffff", 1), A("#e8f1ff", 1), 0.3f,
         0.42f, 0.35f, 0.5f, 1.0f, false, 0, 0, 1.4f, true, true});
    // Grow 0.35 shrinks a flame of size 0.34 to about 0.12 by the end of its life.
    add({"TRAIL_FIRE", "puff", A("#ffd36b", 1), A("#ff3b1a", 0), A("#ffffff", 1), A("#ffe08a", 1), 0.34f,
         0.46f, 0.3f, 0.45f, 1.3f, false, 0.4f, -0.25f, 0.35f, true, false});
    // The colour over life stays white and only fades, leaving the hue to the random start tint.
    add({"TRAIL_RAINBOW", "dot", A("#ffffff", 0.9f), A("#ffffff", 0), A("#ff4f7b", 1), A("#2fc6ff", 1), 0.28f,
         0.36f, 0.5f, 0.7f, 1.4f, false, 0, 0, 0.6f, true, false});
    add({"TRAIL_STARS", "star", A("#fff6b0", 1), A("#ffb319", 0), A("#ffffff", 1), A("#ffe27a", 1), 0.3f,
         0.45f, 0.5f, 0.8f, 0.7f, false, 0.6f, 0.15f, 0.5f, true, false});
    add({"TRAIL_HEARTS", "heart", A("#ffffff", 1), A("#ffffff", 0), A("#ff4f7b", 1), A("#ff8fb1", 1), 0.28f,
         0.4f, 0.5f, 0.8f, 0.6f, false, 0.5f, -0.1f, 0.8f, true, false});
    // The only look that is stretched along its motion and stops emitting in the air.
    add({"TRAIL_SPARKS", "spark", A("#fff3c4", 1), A("#ff8a1c", 0), A("#ffffff", 1), A("#ffd23f", 1), 0.06f,
         0.1f, 0.25f, 0.4f, 2.0f, true, 3.0f, 0.6f, 0.6f, false, false});
    add({"TRAIL_BUBBLES", "ring", A("#ffffff", 0.9f), A("#ffffff", 0), A("#9fe6ff", 1), A("#d9f6ff", 1),
         0.18f, 0.34f, 0.6f, 0.9f, 0.8f, false, 0.4f, -0.15f, 1.3f, true, false});
    add({"TRAIL_SMOKE", "puff", A("#8a8f99", 0.6f), A("#5a5f66", 0), A("#ffffff", 1), A("#d0d4da", 1), 0.36f,
         0.5f, 0.6f, 0.9f, 0.9f, false, 0.2f, -0.05f, 2.2f, true, false});
    add({"TRAIL_NEON", "dot", A("#ffffff", 1), A("#7a2fd0", 0), A("#22f2ff", 1), A("#8a3ffc", 1), 0.2f, 0.24f,
         0.6f, 0.7f, 2.5f, false, 0, 0, 0.7f, true, false});
    return t;
}

float Star(float x, float y) {
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x) + kPi / 2;
    // The cosine peaks five times per turn, giving five points. The radius runs from 0.55 in the
    // notches to 0.95 at the tips, and cubing narrows the points. One tip lies at y = -1.
    const float edge = 0.55f + 0.4f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
    return 1.0f - Smooth(edge - 0.06f, edge + 0.02f, r);
}

float Heart(float x, float y) {
    // The classic heart curve, pointed end down.
    x *= 1.25f;
    // Flips y and shifts the curve so that its lower tip lands at y = 1, just on the picture's
    // edge.
    y = -y * 1.25f + 0.25f;
    const float f = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
    return 1.0f - Smooth(-0.04f, 0.04f, f);
}

}  // namespace

const std::vector<TrailLook>& TrailLooks() {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    static const std::vector<TrailLook> looks = Make();
    return looks;
}

const std::vector<SpriteLook>& SpriteLooks() {
    // TrailLook::sprite refers to these names, so a renamed picture must be renamed in the trail
    // rows too.
    static const std::vector<SpriteLook> sprites = {
        {"dot", [](float x, float y) { return 1.0f - Smooth(0.0f, 1.0f, std::sqrt(x * x + y * y)); }},
        {"puff",
         [](float x, float y) {
             const float r = std::sqrt(x * x + y * y);
             const float n = Fractal(x * 2 + 3, y * 2 + 3, 0.5f, 3, 5);
             // Noise only dims the puff to between 0.6 and 1, so it looks uneven without holes.
             return (1.0f - Smooth(0.2f, 1.0f, r)) * (0.6f + 0.4f * n);
         }},
        {"star", Star},
        {"heart", Heart},
        {"ring",
         [](float x, float y) {
             const float r = std::sqrt(x * x + y * y);
             // A rim around radius 0.78 plus a faint film inside. Where they overlap the sum
             // passes 1, about 1.13 at r = 0.72, and needs clamping.
             return (1.0f - Smooth(0.06f, 0.12f, std::fabs(r - 0.78f))) +
                    0.15f * (1.0f - Smooth(0.7f, 0.8f, r));
         }},
        {"spark",
         [](float x, float y) {
             // Squaring tightens the dot's falloff: at half radius 0.5 becomes 0.25.
             return std::pow(1.0f - Smooth(0.0f, 1.0f, std::sqrt(x * x + y * y)), 2.0f);
         }},
    };
    return sprites;
}

}  // namespace skingen
