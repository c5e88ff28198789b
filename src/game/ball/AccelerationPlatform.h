#pragma once
// A booster strip: a solid surface that speeds up whatever rolls on it towards `speed`,
// keeping the direction the body already has along the surface. A body already at or over
// `speed` is left alone.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Rigidbody;
}

namespace com::quivo::game {

class AccelerationPlatform : public engine::Behaviour {
public:
    bool ballOnly = false;       // act on the player ball only
    float acceleration = 10.0f;  // units/s gained per second; 0 or less: `speed` at once
    float speed = 10.0f;         // target speed along the surface, units/s
    bool jumpZone = false;       // the ball counts as in the air while it is pushed

    void OnCollisionEnter(const engine::Collision& collision) override { EvaluateCollision(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { EvaluateCollision(collision); }

    void EvaluateCollision(const engine::Collision& collision);
    // Normalised sum of the report's contact normals.
    static engine::Vector3 GetContactNormal(const engine::Collision& collision);
    void Accelerate(engine::Rigidbody* body, engine::Vector3 normal);
    // direction − normal·(direction·normal), normalised.
    static engine::Vector3 ProjectDirectionOnPlane(engine::Vector3 direction, engine::Vector3 normal);
};

}  // namespace com::quivo::game
