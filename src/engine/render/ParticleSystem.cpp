/*
 * Moves particles on the CPU and turns them into one dynamic draw of quads. Update runs Simulate,
 * which ages and moves the living, drops the dead and then adds new ones through EmitOne, the path
 * that Emit shares for bursts. Collect rebuilds the vertex and index members from that list and
 * hands out plain pointers to them, so an item must be drawn before the next Collect on the same
 * system. Stopping without clear ends only the emission; Simulate resets _playing once the last
 * particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

// The seed is read at the first draw, so a randomSeed set before then counts and a later change
// does nothing.
float ParticleSystem::RandomValue() {
    if (!_seeded) {
        // The product wraps modulo 2^32. The + 1 makes seed 0 start at 1, since xorshift started
        // at 0 would return 0 for ever.
        _random = static_cast<uint32_t>(randomSeed) * 2654435761u + 1u;
        _seeded = true;
    }
    // xorshift32: small, fast and the same on every machine.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most (2^24 - 1) / 2^24.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Forgetting the last position keeps a move made while disabled from counting as distance
// travelled, which would draw a trail across the jump.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    _hasLastPosition = false;
}

// The cycle clock restarts only from a full stop. A call while playing or paused keeps _time and
// just resumes emission.
void ParticleSystem::Play() {
    if (!_playing) _time = 0.0f;
    _playing = true;
    _paused = false;
    _emitting = true;
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) {
        _particles.clear();
        _playing = false;
    }
}

// At the cap the new particle is dropped, not queued. The order of the RandomValue calls is part
// of the result: adding, removing or swapping one changes every later particle for a given seed.
void ParticleSystem::EmitOne(const Matrix4x4& toWorld, Vector3 from) {
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    Vector3 dir;
    Vector3 offset;
    switch (shape) {
        case ParticleShape::Point:
        case ParticleShape::Sphere: {
            // Uniform direction on the sphere.
            float z = RandomValue() * 2.0f - 1.0f;
            // Picking z evenly, not the polar angle, avoids crowding at the poles, because slices
            // of equal height on a sphere have equal area. The ring radius follows from z: 0.6
            // gives r = 0.8.
            float a = RandomValue() * 2.0f * Mathf::PI;
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // draw of 0.125 lands at half the radius.
            if (shape == ParticleShape::Sphere) offset = dir * (radius * std::cbrt(RandomValue()));
            break;
        }
        case ParticleShape::Cone: {
            // The tangent grows without bound towards 90°, hence the limit of 89.
            float spread = std::tan(std::clamp(angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            float a = RandomValue() * 2.0f * Mathf::PI;
            // The square root fills the disc evenly: a draw of 0.25 gives r = 0.5. The same r sets
            // tilt and offset, so a particle at the centre flies straight ahead and one at the rim
            // leans by the full angle.
            float r = std::sqrt(RandomValue());
            dir = Vector3{std::cos(a) * r * spread, std::sin(a) * r * spread, 1.0f}.normalized();
            offset = Vector3{std::cos(a) * r * radius, std::sin(a) * r * radius, 0.0f};
            break;
        }
    }
    float speed = Mathf::Lerp(startSpeedMin, startSpeedMax, RandomValue());
    bool world = simulationSpace == ParticleSimulationSpace::World;
    p.position = world ? from + toWorld.MultiplyVector(offset) : offset;
    // Normalizing after the transform keeps the object's scale from changing the speed in world
    // space.
    p.velocity = (world ? toWorld.MultiplyVector(dir).normalized() : dir) * speed;
    // The floor keeps the lifetime above zero, as Collect divides age by it.
    p.lifetime = std::max(0.001f, Mathf::Lerp(startLifetimeMin, startLifetimeMax, RandomValue()));
    p.size = Mathf::Lerp(startSizeMin, startSizeMax, RandomValue());
    p.color = Color::Lerp(startColor, startColor2, RandomValue());
    _particles.push_back(p);
}

// Works whether or not the system is playing or paused. The whole burst uses the pose at the time
// of the call.
void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Vector3 at = transform()->position();
    for (int i = 0; i < count; ++i) EmitOne(toWorld, at);
}

// New particles are added after the move, so they keep age 0 and their start position until the
// next step.
void ParticleSystem::Simulate(float dt) {
    if (_paused || dt <= 0.0f) return;
    // Age and move what is alive.
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    // A drag of 2 with dt 0.1 keeps 0.8 of the velocity. Without the floor at 0, a long step would
    // reverse the motion.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!gameObject()) return;
    Vector3 position = transform()->position();
    if (isEmitting()) {
        Matrix4x4 toWorld = transform()->localToWorldMatrix();
        _time += dt;
        if (_time >= duration) {
            if (looping) {
                // The remainder carries over: with duration 5, a time of 5.02 becomes 0.02. The
                // minimum avoids fmod by zero.
                _time = std::fmod(_time, std::max(duration, 1e-3f));
            } else {
                // The rest of this block still runs, so the step that ends the cycle emits its
                // share.
                _emitting = false;
            }
        }
        // Particles owed by time, then by distance: spread along the way travelled so a
        // fast ball leaves an even trail.
        _timeDebt += std::max(0.0f, rateOverTime * rateOverTimeMultiplier) * dt;
        float travelled = _hasLastPosition ? Vector3::Distance(position, _lastPosition) : 0.0f;
        _distanceDebt += std::max(0.0f, rateOverDistance * rateOverDistanceMultiplier) * travelled;
        // Only whole particles are emitted and the fraction is kept: at 10 per second and dt 0.016
        // the debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12. The
        // debt is spent even when the cap drops particles, so no backlog builds up.
        int byTime = static_cast<int>(_timeDebt);
        int byDistance = static_cast<int>(_distanceDebt);
        _timeDebt -= static_cast<float>(byTime);
        _distanceDebt -= static_cast<float>(byDistance);
        Vector3 from = _hasLastPosition ? _lastPosition : position;
        for (int i = 0; i < byTime; ++i) EmitOne(toWorld, position);
        for (int i = 0; i < byDistance; ++i) {
            // Four particles get t = 0.25, 0.5, 0.75 and 1. The start is left out because the
            // previous step ended there.
            float t = static_cast<float>(i + 1) / static_cast<float>(byDistance);
            EmitOne(toWorld, Vector3::Lerp(from, position, t));
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
    // Recorded even when not emitting, so that distance covered before emission starts is not owed
    // later.
    _lastPosition = position;
    _hasLastPosition = true;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Bounds ParticleSystem::bounds() const {
    Vector3 origin = gameObject() ? transform()->position() : Vector3::zero();
    if (_particles.empty()) return Bounds(origin, Vector3::zero());
    bool world = simulationSpace == ParticleSimulationSpace::World;
    Matrix4x4 toWorld = world || !gameObject() ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    // Starting from the first particle, not from zero, keeps the world origin out of the box.
    Vector3 lo = toWorld.MultiplyPoint3x4(_particles[0].position), hi = lo;
    float biggest = 0.0f;
    for (const Particle& p : _particles) {
        Vector3 w = toWorld.MultiplyPoint3x4(p.position);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        biggest = std::max(biggest, p.size);
    }
    Bounds b;
    // Particle positions are points, so the box needs room for the quads: a size of 0.3 with
    // lengthScale 2 pads each side by 0.6.
    Vector3 pad = Vector3::one() * (biggest * std::max(1.0f, lengthScale));
    b.SetMinMax(lo - pad, hi + pad);
    return b;
}

// The quads depend on the camera's position and rotation, so they are rebuilt at each call.
void ParticleSystem::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    if (_particles.empty() || _materials.empty() || !_materials[0]) return;
    bool world = simulationSpace == ParticleSimulationSpace::World;
    Matrix4x4 toWorld = world ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    Quaternion camRot = camera.transform()->rotation();
    Vector3 camRight = camRot * Vector3::right(), camUp = camRot * Vector3::up();
    Vector3 camPos = camera.transform()->position();
    _vertices.clear();
    _indices.clear();
    _vertices.reserve(_particles.size() * 4);
    _indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * (sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(life) : 1.0f);
        if (size <= 0.0f) continue;
        Color tint = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, life);
        Color c = p.color * tint;
        Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
        Vector3 right, up;
        // A particle almost at rest has no usable direction and is drawn as a billboard.
        if (renderMode == ParticleRenderMode::Stretch && p.velocity.sqrMagnitude() > 1e-8f) {
            // Long side along the velocity, short side facing the camera.
            Vector3 v = toWorld.MultiplyVector(p.velocity);
            Vector3 along = v.normalized();
            Vector3 toCam = (camPos - centre).normalized();
            Vector3 side = Vector3::Cross(along, toCam).normalized();
            // Size 0.3, lengthScale 2, speed 10 and velocityScale 0.05 give 0.6 + 0.5 = 1.1.
            float length = size * lengthScale + v.magnitude() * velocityScale;
            up = along * (length * 0.5f);
            right = side * (size * 0.5f);
            centre -= along * (length * 0.5f);  // the head leads, the tail follows
        } else {
            right = camRight * (size * 0.5f);
            up = camUp * (size * 0.5f);
        }
        // Taken before the four pushes, so the indices stay right when particles of zero size were
        // skipped.
        uint32_t base = static_cast<uint32_t>(_vertices.size());
        _vertices.push_back({centre - right - up, {0, 0}, c});
        _vertices.push_back({centre + right - up, {1, 0}, c});
        _vertices.push_back({centre + right + up, {1, 1}, c});
        _vertices.push_back({centre - right + up, {0, 1}, c});
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (_indices.empty()) return;
    const Material* m = _materials[0].get();
    DrawItem item;
    item.queue = m->renderQueue();
    item.material = m;
    // Distance is measured to the object, not to its particles, so the system sorts as a single
    // item and its quads keep their list order.
    item.distance = Vector3::Distance(camPos, transform()->position());
    item.dynamic = true;
    item.draw.vertices = _vertices.data();
    item.draw.vertexCount = static_cast<int>(_vertices.size());
    item.draw.indices = _indices.data();
    item.draw.indexCount = static_cast<int>(_indices.size());
    item.draw.material = m;
    item.renderer = this;
    out.push_back(item);
}

}  // namespace engine

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// A Range follows the field it bounds, so keep the two together when inserting a field.
CIRRUS_REFLECT(ParticleSystem) {
    t.Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Range(0, 10000)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Range(0.0f, 1000.0f)
        .Field("rateOverTimeMultiplier", &ParticleSystem::rateOverTimeMultiplier)
        .Range(0.0f, 100.0f)
        .Field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .Range(0.0f, 1000.0f)
        .Field("rateOverDistanceMultiplier", &ParticleSystem::rateOverDistanceMultiplier)
        .Range(0.0f, 100.0f)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("renderMode", &ParticleSystem::renderMode)
        .Field("lengthScale", &ParticleSystem::lengthScale)
        .Field("velocityScale", &ParticleSystem::velocityScale)
        .Method("Play", &ParticleSystem::Play)
        .Method("Emit", &ParticleSystem::Emit)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Pause", &ParticleSystem::Pause);
}

}  // namespace engine
