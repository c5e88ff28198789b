#include "engine/ui/UiDrawList.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}
}  // namespace

void UiDrawList::Clear() {
    vertices.clear();
    batches.clear();
}

void UiDrawList::Append(const UiMesh& mesh, const Matrix4x4& m, const std::optional<Rect>& clip, bool worldSpace) {
    if (mesh.quads.empty()) return;
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // masked away entirely
    UiDrawBatch* batch = batches.empty() ? nullptr : &batches.back();
    if (!batch || batch->texture != mesh.texture || batch->atlas != mesh.atlas || !SameClip(batch->clip, clip) ||
        batch->worldSpace != worldSpace) {
        UiDrawBatch b;
        b.texture = mesh.texture;
        b.atlas = mesh.atlas;
        b.atlasGeneration = mesh.atlas ? mesh.atlas->generation() : 0;
        b.firstVertex = static_cast<int>(vertices.size());
        b.clip = clip;
        b.worldSpace = worldSpace;
        batches.push_back(b);
        batch = &batches.back();
    }
    for (const auto& q : mesh.quads) {
        if (q.color.a <= 0.0f) continue;  // invisible blockers cost nothing to draw
        for (int i = 0; i < 4; ++i)
            vertices.push_back({m.MultiplyPoint3x4({q.position[i].x, q.position[i].y, 0}), q.uv[i], q.color});
        ++batch->quadCount;
    }
    if (batch->quadCount == 0) batches.pop_back();
}

void UiDrawList::Build(int screenWidth, int screenHeight) {
    BuildOnce(screenWidth, screenHeight);
    // A full atlas is emptied and refilled part-way: text added before that is stale.
    for (const auto& b : batches)
        if (b.atlas && b.atlas->generation() != b.atlasGeneration) {
            BuildOnce(screenWidth, screenHeight);
            break;
        }
}

void UiDrawList::BuildOnce(int screenWidth, int screenHeight) {
    Clear();
    Canvas::UpdateAllLayouts(screenWidth, screenHeight);
    // Text lays out (and rasterises new glyphs) while meshes are made; uvs of atlas
    // batches stay in pixels, so an atlas that grows meanwhile needs no second pass.
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        const bool world = canvas->renderMode == RenderMode::WorldSpace;
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            UiMesh mesh;
            g->Populate(mesh);
            for (const Shadow* effect : g->gameObject()->GetComponents<Shadow>())
                if (effect->enabled()) effect->Modify(mesh);
            Append(mesh, g->transform()->localToWorldMatrix(), world ? std::nullopt : g->ClipRect(), world);
        }
    }
}

}  // namespace engine
