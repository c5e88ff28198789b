#pragma once
// Draws the mesh of its object's MeshFilter, submesh i with material i.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace engine
