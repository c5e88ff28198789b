// Button backgrounds: a round button and a pill, shaded grey so a tint gives a lit face,
// a darker lip along the bottom and a soft gloss on top.
#include <algorithm>

#include "Icons.h"

namespace icongen {

namespace {

constexpr float kLip = 0.74f, kFace = 0.92f;

// 0 outside, 1 inside, over `soft` units across the edge.
float Inside(const Shape& s, Vec p, float soft) { return std::clamp(0.5f - s(p) / soft, 0.0f, 1.0f); }

Shading Shade(Shape face, Shape gloss) {
    return [=](Vec p) {
        const float lit = kLip + (kFace - kLip) * Inside(face, p, 1.5f);
        return lit + (1.0f - lit) * 0.8f * Inside(gloss, p, 14.0f);
    };
}

}  // namespace

void AddButtonShapes(std::vector<Icon>& icons) {
    // 256 px so a large button stays smooth; the face sits 8 px up, leaving the lip below.
    Icon round = Glyph("button_round", Circle({128, 128}, 120));
    round.width = round.height = 256;
    round.light = Shade(Circle({128, 120}, 112), Ellipse({128, 66}, {70, 34}));
    round.fullBleed = true;
    icons.push_back(round);
    // Sliced: the ends are 64 px, the middle columns are all alike and stretch.
    Icon pill = Glyph("pill", Box({128, 64}, {124, 60}, 60));
    pill.width = 256;
    pill.light = Shade(Box({128, 60}, {120, 56}, 56), Box({128, 36}, {96, 16}, 16));
    pill.fullBleed = true;
    icons.push_back(pill);
}

}  // namespace icongen
