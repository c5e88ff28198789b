#pragma once
// The geometry one interface graphic hands to its canvas: quads in the graphic's local
// space (relative to its pivot, canvas units) with one texture. Corners go lower-left,
// upper-left, upper-right, lower-right. For glyph-atlas meshes, uvs are atlas pixels
// (origin top-left) and the draw pass normalises them with the atlas' size at draw time,
// because the atlas may grow while a frame's text is laid out.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {

class Texture;
class GlyphAtlas;

struct UiQuad {
    Vector2 position[4];
    Vector2 uv[4];
    Color color{1, 1, 1, 1};
};

struct UiMesh {
    const Texture* texture = nullptr;  // null with no atlas: plain colour
    GlyphAtlas* atlas = nullptr;
    std::vector<UiQuad> quads;

    void AddRect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color color) {
        UiQuad q;
        q.position[0] = min;
        q.position[1] = {min.x, max.y};
        q.position[2] = max;
        q.position[3] = {max.x, min.y};
        q.uv[0] = uvMin;
        q.uv[1] = {uvMin.x, uvMax.y};
        q.uv[2] = uvMax;
        q.uv[3] = {uvMax.x, uvMin.y};
        q.color = color;
        quads.push_back(q);
    }
};

}  // namespace engine
