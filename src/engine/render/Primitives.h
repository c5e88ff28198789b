#pragma once
// Simple meshes built in code: the ball, props, test scenes. All have normals and UVs,
// face outwards (the winding rule of Mesh.h) and are centred on the origin.
#include <memory>

#include "engine/mesh/Mesh.h"

namespace engine {

struct Primitives {
    // UV sphere; rings and segments are clamped to at least 3.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
    // Axis-aligned box with flat faces.
    static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
    // Flat grid in the XZ plane facing +Y, size x by z, divided into cells.
    static std::shared_ptr<Mesh> Plane(float sizeX = 10.0f, float sizeZ = 10.0f, int cellsX = 1,
                                       int cellsZ = 1);
};

}  // namespace engine
