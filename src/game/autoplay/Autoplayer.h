#pragma once
// Autoplayer: a bot that plays a level through the same pointer input a finger gives. Each
// frame it looks at the ball and the track ahead (the centre lines of the level's walkable
// platforms, in hierarchy order) and moves one held finger by the drag that steers the ball
// towards a point further along the centre line, at a speed that drops before sharp turns.
// When the finger would leave the screen it lifts and presses again in the middle.
//
// The route is read once at construction: the level must not move its platforms afterwards.
// The pieces of rides (zones that carry the ball) are left out.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/platform/Input.h"

namespace engine {
class BoxCollider;
class GameObject;
class SphereCollider;
}  // namespace engine

namespace com::quivo::game {

class AutoAnimation;
class MovingBall;

class Autoplayer {
public:
    // Tuning, units and defaults.
    float cruiseSpeed = 8.5f;     // target speed on straights, units/s (the ball caps at 10)
    float cornerSpeed = 4.5f;     // speed limit over the finish line, units/s
    float minSpeed = 3.0f;        // the slowest the bot plans to roll, units/s (bumps stop slower balls)
    float cornerGrip = 6.0f;      // units/s²: sideways pull planned in bends (speed = sqrt(grip * radius))
    float braking = 5.0f;         // units/s²: deceleration planned before bends
    float brakeMargin = 0.75f;    // units/s over the planned speed that call for the brake
    float planAhead = 14.0f;      // units of track looked at for bends
    float stuckSeconds = 1.5f;    // game seconds without 0.3 units of progress: held up
    float backOffSeconds = 1.5f;  // game seconds spent rolling back before a new run-up
    float lookAhead = 1.6f;       // pursuit point ahead of the ball at rest, units of path
    float lookAheadPerSpeed = 0.2f;  // extra pursuit distance per unit/s of speed
    float responsiveness = 3.0f;     // 1/s: how quickly a velocity error is steered away

    // level: root of the level instance; its CurvePlatform children that are not fences
    // make the route.
    explicit Autoplayer(const engine::GameObject* level);

    // The route: world points along the centre lines, about 0.1 units apart.
    const std::vector<engine::Vector3>& route() const { return _route; }
    // Lowest point of the route (+inf when empty): far below it the ball has missed every
    // fall zone.
    float LowestPoint() const;
    // A slightly different driver for a seed other than 0 (cruise speed and look-ahead
    // scaled within 0.94 … 1.02), so runs with several seeds test the level, not one line.
    void Vary(unsigned seed);
    // Path distance of the route point nearest the ball at the last Frame, units.
    float progress() const { return _distance.empty() ? 0.0f : _distance[_index]; }
    float routeLength() const { return _distance.empty() ? 0.0f : _distance.back(); }

    // The finger events for the next frame (pixels; screen size from engine::Input), given
    // the ball as it stands after the last frame. Push them before the frame runs.
    // frameSeconds: unscaled length of the coming frame; below 0, as long as the last one
    // (known to float precision only: give the exact length when the caller knows it).
    std::vector<engine::PointerEvent> Frame(const MovingBall& ball, double frameSeconds = -1.0);

    // Fixed steps the engine runs in a coming frame of frameSeconds (unscaled), from the
    // clock as it stands between frames.
    static int FixedStepsIn(double frameSeconds);

    // After the ball was put back at a checkpoint: the finger lifts and the route is
    // searched again around the ball.
    void Reset();
    // The same, returning the finger's release (none when it is up) to push before the next
    // frame, so the game sees the finger leave the screen.
    std::vector<engine::PointerEvent> Lift();

private:
    size_t Nearest(engine::Vector3 position) const;
    size_t IndexAt(float distance) const;
    // Unit direction of the route at a path distance, in the horizontal plane.
    engine::Vector3 FlatDirection(float distance) const;
    // Highest speed at path distance from that still makes every bend ahead, units/s.
    float SpeedAllowed(float from, float grip, float brakes) const;

    // Moving obstacles (animated bodies, hinged doors) and how to get past them: the
    // sideways offset from the centre line to aim at, or a wait before them while no gap
    // is wide enough for the ball. AutoplayerObstacles.cpp.
    struct Passage {
        float offset = 0.0f;  // units to the right of the route
        bool wait = false;
    };
    void FindObstacles(engine::GameObject* level);
    Passage PassObstacles(const MovingBall& ball, float here, engine::Vector3 up) const;
    struct Obstacle {
        engine::Ref<engine::GameObject> body;                 // carries the colliders
        engine::Ref<AutoAnimation> animation;                 // its moves, to look ahead; none for doors
        std::vector<engine::Ref<engine::BoxCollider>> boxes;  // the body's, in component order
        std::vector<engine::Ref<engine::SphereCollider>> spheres;
    };
    std::vector<Obstacle> _obstacles;

    std::vector<engine::Vector3> _route;
    std::vector<float> _distance;  // path distance of each route point
    static constexpr float kBucket = 0.25f;
    std::vector<size_t> _bucketStart;  // first route point at or past b * kBucket units
    size_t _index = 0;
    bool _searchAll = true;
    float _bestProgress = 0.0f;   // furthest path distance reached in this run-up, units
    float _stuckSince = -1.0f;    // game time the furthest distance last grew
    float _backOffUntil = -1.0f;  // game time the roll back ends
    bool _down = false;
    engine::Vector2 _finger{0.5f, 0.5f};   // viewport units
    engine::Vector2 _pressAt{0.5f, 0.5f};  // where the next press lands
    // The area the finger drags in, viewport units (clear of the top and bottom bars).
    static constexpr float kLeft = 0.03f, kRight = 0.97f, kBottom = 0.08f, kTop = 0.85f;
};

}  // namespace com::quivo::game
