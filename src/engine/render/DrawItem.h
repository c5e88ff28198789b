#pragma once
// One thing to draw in a camera's frame: a mesh submesh with its material, or a piece of
// CPU-built geometry (particles). The scene renderer sorts these by queue and material.
#include <memory>

#include "engine/core/Matrix4x4.h"
#include "engine/render/GraphicsBackend.h"

namespace engine {

class Material;
class Mesh;
class MaterialPropertyBlock;
class Renderer;

struct DrawItem {
    int queue = 2000;
    const Material* material = nullptr;
    float distance = 0;  // from the camera, world units, for sorting
    // Mesh draws:
    std::shared_ptr<const Mesh> mesh;
    int submesh = 0;
    Matrix4x4 model;
    const MaterialPropertyBlock* block = nullptr;
    // CPU geometry (vertices owned by the renderer until the frame ends):
    bool dynamic = false;
    DynamicDraw draw;
    Renderer* renderer = nullptr;
    bool castShadows = false;
};

}  // namespace engine
