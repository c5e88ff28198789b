#pragma once
// The hooks other engine layers plug into the frame loop, so the loop and the scene never
// know about input devices, Bullet or GL. Each is optional; set them on the Runtime. The
// Runtime does not own them: whoever sets one keeps it alive until it is cleared.
namespace engine {

class Scene;

// Polled once at the start of every frame, before any fixed step or update.
class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual void Poll() = 0;
};

// Called once per fixed step, after every FixedUpdate of that step.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    // Advances the simulation by dt seconds (Time::fixedDeltaTime()). Must not call into
    // components: contacts and triggers are queued.
    virtual void Step(float dt) = 0;
    // Delivers the queued OnCollision*/OnTrigger* callbacks of the last step.
    virtual void DispatchCallbacks() = 0;
};

// The interface over the scene: RouteEvents runs right after the input, so a tap's click
// runs before any FixedUpdate or Update of the frame; Draw runs right after the scene is
// drawn, so the canvases cover it.
class InterfaceSystem {
public:
    virtual ~InterfaceSystem() = default;
    virtual void RouteEvents() = 0;
    virtual void Draw(Scene& scene) = 0;
};

// Called once per frame in the render phase, after LateUpdate.
class RenderSystem {
public:
    virtual ~RenderSystem() = default;
    // Runs the cameras' pre-render hooks, then draws the scene.
    virtual void Render(Scene& scene) = 0;
};

}  // namespace engine
