/*
 * Builds shadow and outline quads by copying a mesh's own quads at one or four offsets and putting
 * the copies first in the list, so they are drawn underneath.
 */
#include "engine/ui/Shadow.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiMesh.h"

namespace engine {

CIRRUS_REFLECT(Shadow) {
    t.Field("effectColor", &Shadow::effectColor).Field("effectDistance", &Shadow::effectDistance);
}

CIRRUS_REFLECT(Outline) { t.Base<Shadow>(); }

namespace {
void AddCopies(UiMesh& mesh, Color color, const std::vector<Vector2>& offsets) {
    std::vector<UiQuad> out;
    // Every offset adds a full copy: an outline on 10 quads ends with 50.
    out.reserve(mesh.quads.size() * (offsets.size() + 1));
    for (Vector2 d : offsets)
        for (UiQuad q : mesh.quads) {
            for (auto& p : q.position) p += d;
            // Only alpha comes from the quad, so a half-faded graphic with a 0.5 shadow gets 0.25.
            q.color = Color(color.r, color.g, color.b, color.a * q.color.a);
            out.push_back(q);
        }
    out.insert(out.end(), mesh.quads.begin(), mesh.quads.end());
    mesh.quads = std::move(out);
}
}  // namespace

void Shadow::Modify(UiMesh& mesh) const { AddCopies(mesh, effectColor, {effectDistance}); }

void Outline::Modify(UiMesh& mesh) const {
    const Vector2 d = effectDistance;
    AddCopies(mesh, effectColor, {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}});
}

}  // namespace engine
