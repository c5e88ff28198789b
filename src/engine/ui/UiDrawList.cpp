#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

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
    pending.clear();
}

void UiDrawList::Append(const UiMesh& mesh, const Matrix4x4& m, const std::optional<Rect>& clip,
                        bool worldSpace) {
    if (mesh.quads.empty()) return;
    if (clip && (clip->width <= 0 || clip->height <= 0)) return;  // masked away entirely
    std::vector<UiVertex> verts;
    verts.reserve(mesh.quads.size() * 4);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Glyphs are rasterised at their size on screen; on a screen canvas, moving each glyph
    // to whole pixels maps its bitmap one texel to one pixel, so text stays crisp.
    const bool snap = mesh.atlas && !worldSpace;
    for (const auto& q : mesh.quads) {
        if (q.color.a <= 0.0f) continue;  // invisible blockers cost nothing to draw
        Vector3 shift;
        if (snap) {
            const Vector3 corner = m.MultiplyPoint3x4({q.position[0].x, q.position[0].y, 0});
            shift = {std::round(corner.x) - corner.x, std::round(corner.y) - corner.y, 0};
        }
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = m.MultiplyPoint3x4({q.position[i].x, q.position[i].y, 0}) + shift;
            verts.push_back({p, q.uv[i], q.color});
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    if (verts.empty()) return;
    const Rect bounds(x0, y0, x1 - x0, y1 - y0);
    auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto joins = [&](const UiDrawBatch& b) {
        return b.texture == mesh.texture && b.atlas == mesh.atlas && SameClip(b.clip, clip) &&
               b.worldSpace == worldSpace;
    };
    // The latest batch it may join: walking back, stop at anything it would have to pass
    // under (an overlap) and at world-space batches (another projection).
    Pending* target = nullptr;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (joins(it->batch)) {
            target = &*it;
            break;
        }
        if (worldSpace || it->batch.worldSpace) break;
        bool blocked = false;
        for (const Rect& r : it->bounds)
            if (overlaps(r, bounds)) {
                blocked = true;
                break;
            }
        if (blocked) break;
    }
    if (!target) {
        Pending p;
        p.batch.texture = mesh.texture;
        p.batch.atlas = mesh.atlas;
        p.batch.atlasGeneration = mesh.atlas ? mesh.atlas->generation() : 0;
        p.batch.clip = clip;
        p.batch.worldSpace = worldSpace;
        pending.push_back(std::move(p));
        target = &pending.back();
    }
    target->vertices.insert(target->vertices.end(), verts.begin(), verts.end());
    if (!worldSpace) target->bounds.push_back(bounds);
}

void UiDrawList::Finish() {
    vertices.clear();
    batches.clear();
    for (Pending& p : pending) {
        UiDrawBatch b = p.batch;
        b.firstVertex = static_cast<int>(vertices.size());
        b.quadCount = static_cast<int>(p.vertices.size() / 4);
        vertices.insert(vertices.end(), p.vertices.begin(), p.vertices.end());
        batches.push_back(b);
    }
    pending.clear();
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
    Finish();
}

}  // namespace engine
