#pragma once
// A CPU particle system that draws itself: camera-facing quads (or quads stretched along
// their velocity, for sparks) in its material. The ball's trail emits over distance, sparks
// and explosions emit in bursts (Emit). Simulated in Update with the frame's scaled time;
// random choices come from the system's own seeded generator, so runs repeat exactly.
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape { Point = 0, Sphere = 1, Cone = 2 };
enum class ParticleRenderMode { Billboard = 0, Stretch = 1 };
enum class ParticleSimulationSpace { Local = 0, World = 1 };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

class ParticleSystem : public Renderer {
public:
    // Main settings. Lifetimes in seconds, speeds in units per second, sizes in units.
    float duration = 5.0f;  // one cycle of emission over time
    bool looping = true;
    bool playOnAwake = true;
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 1.0f;
    float startSizeMin = 0.3f, startSizeMax = 0.3f;
    Color startColor = Color::white();  // each particle picks between the two colours
    Color startColor2 = Color::white();
    float gravityModifier = 0.0f;  // multiples of 9.81 down
    float drag = 0.0f;             // fraction of speed lost per second
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    int randomSeed = 1;

    // Emission: particles per second, and per unit the system's object travels; each rate
    // is scaled by its multiplier (the game tunes the multipliers at run time).
    float rateOverTime = 10.0f;
    float rateOverTimeMultiplier = 1.0f;
    float rateOverDistance = 0.0f;
    float rateOverDistanceMultiplier = 1.0f;

    // Where particles start and which way they fly: a point (random directions), a sphere
    // of radius (outwards), or a cone of angle degrees around the object's forward.
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.1f;
    float angle = 25.0f;

    // Over the particle's life (time 0..1): a size multiplier curve (none = 1) and a
    // colour tint going from colorOverLifetimeStart to colorOverLifetimeEnd.
    AnimationCurve sizeOverLifetime;
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;  // stretched quads: length = size × lengthScale + speed × velocityScale
    float velocityScale = 0.05f;

    void Play();
    // Stops emitting; live particles finish their lives unless clear.
    void Stop(bool clear = false);
    void Pause() { _paused = true; }
    void Clear() { _particles.clear(); }
    // Emits count particles now (bursts: sparks, explosions).
    void Emit(int count);
    // Advances the simulation by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return _playing && !_paused; }
    bool isEmitting() const { return _playing && !_paused && _emitting; }
    bool isAlive() const { return isEmitting() || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // Seconds into the current cycle.
    float time() const { return _time; }

    Bounds bounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float RandomValue();
    void EmitOne(const Matrix4x4& toWorld, Vector3 from);

    std::vector<Particle> _particles;
    std::vector<DynamicVertex> _vertices;
    std::vector<uint32_t> _indices;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _timeDebt = 0.0f;      // fractional particles owed by the time rate
    float _distanceDebt = 0.0f;  // and by the distance rate
    Vector3 _lastPosition;
    bool _hasLastPosition = false;
    uint32_t _random = 1;
    bool _seeded = false;
};

}  // namespace engine
