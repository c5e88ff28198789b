#pragma once
// SandboxView: what the windowed sandbox adds to its world so a person can watch and steer:
// the game's follow camera behind the ball (whose view is also the steering frame, as in
// the game), a sun, a sphere for a skin without a mesh, and a plain material for platforms
// that name none.
namespace cirrus {

class SandboxWorld;

class SandboxView {
public:
    // Call after the level and the ball are in the world.
    static void Build(SandboxWorld& world);
};

}  // namespace cirrus
