#pragma once
// One frame of interface drawing as plain data: quads (four vertices each, in world space;
// on screen canvases world space is screen pixels) grouped into batches that share a
// texture, a clip rectangle and a space. The draw pass turns batches into draw calls, in
// order. Building it lays out every canvas first.
//
// Batching may draw a graphic earlier than its place in the hierarchy, joining an earlier
// batch of the same texture, but only when it overlaps nothing drawn in between; so a grid
// of buttons with labels costs two draws, not two per button, and looks the same.
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Canvas;
class GlyphAtlas;
class Texture;
struct UiMesh;

struct UiVertex {
    Vector3 position;
    Vector2 uv;  // atlas batches: atlas pixels, rows from the top
    Color color{1, 1, 1, 1};
};

struct UiDrawBatch {
    const Texture* texture = nullptr;  // null and no atlas: plain colour
    GlyphAtlas* atlas = nullptr;
    unsigned atlasGeneration = 0;  // the atlas' generation the uvs belong to
    int firstVertex = 0;
    int quadCount = 0;
    std::optional<Rect> clip;  // screen pixels, lower-left origin
    bool worldSpace = false;   // drawn through the main camera instead of the screen
};

class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<UiDrawBatch> batches;

    void Clear();
    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
    // Adds mesh's quads, moved by localToWorld, to the batch it can join (see above).
    void Append(const UiMesh& mesh, const Matrix4x4& localToWorld, const std::optional<Rect>& clip,
                bool worldSpace);
    // Lays the appended batches out into vertices and batches.
    void Finish();

    // Lays out every active canvas for this screen and collects its graphics in draw order.
    void Build(int screenWidth, int screenHeight);

private:
    void BuildOnce(int screenWidth, int screenHeight);

    struct Pending {
        UiDrawBatch batch;
        std::vector<UiVertex> vertices;
        std::vector<Rect> bounds;  // one per graphic in the batch (screen batches)
    };
    std::vector<Pending> pending;
};

}  // namespace engine
