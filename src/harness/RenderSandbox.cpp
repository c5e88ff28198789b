/*
 * Builds a small lit scene and can animate it. BuildRenderSandbox sets sky and fog, then makes the
 * sun, track, ball, camera and optional trail in that order. Whichever way the track is built, it
 * also yields a list of frames, one unit of travel apart or less, and the ball, camera and test
 * points are all placed from that list. The preferred track sweeps the shipped shapes; if that
 * fails, its partial result is thrown away and strips are meshed along PathAt instead. With
 * rolling on, SandboxRoller takes a copy of the frames and moves ball, trail and camera each
 * frame.
 */
#include "harness/RenderSandbox.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/track/CurvePlatform.h"
#include "game/track/PlatformShape.h"

namespace cirrus {

using namespace engine;

namespace {

// Sizes the ball mesh, lifts its centre off the track and sets how fast it spins, so the three
// stay in step.
constexpr float kBallRadius = 0.5f;
// Half the flat width between the borders of the fallback strips; the test point on the track is
// also offset by a share of it.
constexpr float kHalfWidth = 1.6f;

// A point on the track surface with unit axes. The ball's centre lies one radius along up from
// position.
struct Frame {
    Vector3 position, right, up, forward;
};

// The sandbox path: a lazy S-curve that slopes gently down.
Frame PathAt(float s) {
    // The parameter is the z coordinate, not arc length, so a step of 1 covers slightly more than
    // one unit of path.
    auto at = [](float t) { return Vector3{2.5f * std::sin(t / 12.0f), -0.05f * t, t}; };
    Frame f;
    f.position = at(s);
    // A central difference over 0.1 units gives the tangent without a separate derivative to keep
    // in step with the curve.
    f.forward = (at(s + 0.05f) - at(s - 0.05f)).normalized();
    // Right comes from world up and forward, so this path never banks; up is then rebuilt to be
    // square to both. With forward along +z this gives right +x and up +y.
    f.right = Vector3::Cross(Vector3::up(), f.forward).normalized();
    f.up = Vector3::Cross(f.forward, f.right).normalized();
    return f;
}

// A profile polyline (x lateral, y up) and the side its faces look to.
struct Profile {
    // A polyline of n points needs n - 1 normals, because Sweep reads normals[seg] for every
    // segment without checking.
    std::vector<Vector2> points;
    std::vector<Vector2> normals;  // one per segment
};

// Extrudes each profile segment as its own ribbon along PathAt, appending to the shared arrays, so
// several sweeps can fill one mesh. Neighbouring segments share no vertices, which keeps the edges
// between them hard.
void Sweep(Mesh& mesh, int submesh, const Profile& profile, float from, float to, std::vector<Vector3>& v,
           std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<std::vector<uint32_t>>& tris) {
    // Rings sit about 0.5 apart: a 12 unit piece gets 24 steps and so 25 rings, or 50 vertices per
    // segment. Very short pieces still get 2 steps.
    int steps = std::max(2, static_cast<int>((to - from) / 0.5f));
    for (size_t seg = 0; seg + 1 < profile.points.size(); ++seg) {
        Vector2 a = profile.points[seg], b = profile.points[seg + 1];
        Vector2 pn = profile.normals[seg];
        // Indices are relative to the whole mesh, so each ribbon starts from the vertex count
        // reached so far.
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int i = 0; i <= steps; ++i) {
            float s = from + (to - from) * static_cast<float>(i) / steps;
            Frame f = PathAt(s);
            Vector3 normal = (f.right * pn.x + f.up * pn.y).normalized();
            for (Vector2 p : {a, b}) {
                v.push_back(f.position + f.right * p.x + f.up * p.y);
                n.push_back(normal);
            }
            // The second coordinate follows the path parameter rather than restarting at each
            // piece, so the pattern runs on unbroken across joins.
            uv.push_back({0.0f, s / 3.2f});
            uv.push_back({1.0f, s / 3.2f});
        }
        for (int i = 0; i < steps; ++i) {
            uint32_t p0 = base + static_cast<uint32_t>(i) * 2, p1 = p0 + 1, p2 = p0 + 2, p3 = p0 + 3;
            uint32_t quad[6] = {p0, p2, p1, p1, p2, p3};
            for (int t = 0; t < 6; t += 3) {
                // The winding is checked against the wanted normal, so profile points may be
                // listed in either direction. The top already agrees (forward x right = up); the
                // underside runs left to right too but looks down, so its triangles are swapped.
                Vector3 facing = Vector3::Cross(v[quad[t + 1]] - v[quad[t]], v[quad[t + 2]] - v[quad[t]]);
                if (Vector3::Dot(facing, n[quad[t]]) < 0.0f) std::swap(quad[t + 1], quad[t + 2]);
                tris[static_cast<size_t>(submesh)].insert(tris[static_cast<size_t>(submesh)].end(),
                                                          {quad[t], quad[t + 1], quad[t + 2]});
            }
        }
    }
    (void)mesh;
}

// One platform from..to: a tiled top (submesh 0), raised striped borders (submesh 1) and
// the slab's sides and underside (submesh 2).
std::shared_ptr<Mesh> PlatformMesh(float from, float to) {
    auto mesh = std::make_shared<Mesh>("SandboxPlatform");
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::vector<uint32_t>> tris(3);
    float h = kHalfWidth, bw = 0.28f, bh = 0.3f, under = -0.45f;
    // The three submesh numbers used here must match the material order platform, border, side
    // that the caller passes.
    Sweep(*mesh, 0, {{{-h, 0}, {h, 0}}, {{0, 1}}}, from, to, v, n, uv, tris);
    Sweep(*mesh, 1, {{{-h - bw, 0}, {-h - bw, bh}, {-h, bh}, {-h, 0}}, {{-1, 0}, {0, 1}, {1, 0}}}, from, to,
          v, n, uv, tris);
    Sweep(*mesh, 1, {{{h, 0}, {h, bh}, {h + bw, bh}, {h + bw, 0}}, {{-1, 0}, {0, 1}, {1, 0}}}, from, to, v, n,
          uv, tris);
    // This profile spans the borders as well, 1.6 + 0.28 = 1.88 to each side, and is left open at
    // the top, where the other sweeps cover it.
    Sweep(*mesh, 2,
          {{{-h - bw, 0}, {-h - bw, under}, {h + bw, under}, {h + bw, 0}}, {{-1, 0}, {0, -1}, {1, 0}}}, from,
          to, v, n, uv, tris);
    mesh->indexFormat(IndexFormat::UInt32);
    mesh->vertices(std::move(v));
    mesh->normals(std::move(n));
    mesh->SetUVs(0, std::move(uv));
    for (int s = 0; s < 3; ++s) mesh->SetTriangles(std::move(tris[static_cast<size_t>(s)]), s, true);
    mesh->RecalculateBounds();
    return mesh;
}

// Never returns null: when the asset does not load, a new Lit material in the fallback colour
// takes its place.
std::shared_ptr<Material> LoadMaterial(const std::string& path, Color fallback) {
    auto handle = AssetDatabase::Main().Load<Material>(path);
    if (handle) return handle.shared();
    auto m = std::make_shared<Material>("Lit");
    m->color(fallback);
    return m;
}

GameObject* AddMesh(Scene& scene, const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    std::vector<std::shared_ptr<Material>> materials) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->AddComponent<MeshFilter>()->sharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->sharedMaterials(std::move(materials));
    return go;
}

// The game's own track: platforms swept from the shipped cross-sections, chained end to
// start. Returns false (nothing built) when the shapes cannot be loaded.
bool BuildSweptTrack(Scene& scene, Transform* parent, std::shared_ptr<Material> material, int pieces,
                     std::vector<Frame>& ballFrames) {
    using namespace com::quivo::BezierCurve;
    // The order matters: index 0 is the top shape, and it alone is given the caps below. All
    // shapes load before any object is created, so a missing one leaves the scene untouched.
    std::vector<std::shared_ptr<const PlatformShape>> shapes;
    for (const char* path : {"shapes/TopBordered", "shapes/BorderLeft", "shapes/BorderRight"}) {
        auto shape = AssetDatabase::Main().Load<PlatformShape>(path);
        if (!shape) return false;
        shapes.push_back(shape.shared());
    }
    // A gentle S with a little bank, as an early level would have.
    const CurveData layout[] = {{8, 0, 0, 0},      {10, 35, 0, 12}, {8, 0, 0, 0},
                                {10, -45, 0, -12}, {8, 0, 0, 0},    {10, 30, 0, 10}};
    // Curves travel along their local +X; turn that to the world's forward.
    Vector3 position{0, 0, -6};
    Quaternion rotation = Quaternion::Euler(0, -90, 0);
    for (int i = 0; i < pieces; ++i) {
        GameObject* go = scene.CreateGameObject("Platform_" + std::to_string(i), parent);
        go->transform()->position(position);
        go->transform()->rotation(rotation);
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->sharedMaterials({material});
        CurvePlatform* platform;
        {
            // The component must have its curve and shapes before it activates. The inner scope
            // ends the deferral, and only then is isSetup read.
            Scene::DeferActivation defer(scene);
            platform = go->AddComponent<CurvePlatform>();
            platform->curveData = layout[i % 6];
            platform->platformShapes = shapes;
            platform->platformShapeTransforms.resize(shapes.size());
            // Only the outer ends of the chain are capped; with 6 pieces that is the start of
            // piece 0 and the finish of piece 5.
            platform->platformShapeTransforms[0].startCap = i == 0;
            platform->platformShapeTransforms[0].finishCap = i + 1 == pieces;
        }
        // Pieces already built stay under parent and their frames stay in ballFrames, so the
        // caller has to discard both.
        if (!platform->isSetup) return false;
        Spline spline = platform->GetSpline();
        // The end point is left out because the next piece's sample at 0 stands for it. A piece of
        // length 8 gives samples 0 to 7.
        for (float d = 0.0f; d < spline.length(); d += 1.0f) {
            CurveSample sample = spline.GetSample(d);
            Frame f;
            f.position = position + rotation * sample.position;
            // The sample's binormal serves as the direction of travel and its normal as up, both
            // turned from the piece's local space into the world.
            f.forward = (rotation * sample.binormal).normalized();
            f.up = (rotation * sample.normal).normalized();
            f.right = Vector3::Cross(f.up, f.forward).normalized();
            ballFrames.push_back(f);
        }
        CurveSample end = spline.GetSample(spline.length());
        // Position has to be advanced first: the end point is local to the piece just built and
        // needs that piece's rotation, not the next one's.
        position = position + rotation * end.position;
        rotation = rotation * end.rotation;
    }
    return true;
}

// Rolls the sandbox ball along the track frames at a steady speed, spinning it, with the
// camera keeping its place behind and above (a stand-in for play, for pictures and timing).
class SandboxRoller : public Behaviour {
public:
    // Treated as one unit apart, so distance doubles as a fractional index into this list.
    std::vector<Frame> frames;
    float speed = 6.0f;  // units per second
    float distance = 0.0f;
    Transform* cameraRig = nullptr;
    Vector3 cameraOffset;        // in the ball's frame
    Transform* trail = nullptr;  // kept low behind the ball, under its silhouette

    void Update() override {
        if (frames.size() < 2) return;
        // At the end of the track it starts again from the first stretch.
        distance += speed * Time::deltaTime();
        // Wrapping at size - 1 keeps frames[i + 1] in range. With 12 frames, 11.25 becomes 0.25,
        // so the overshoot is kept.
        if (distance >= static_cast<float>(frames.size() - 1))
            distance = std::fmod(distance, static_cast<float>(frames.size() - 1));
        size_t i = static_cast<size_t>(distance);
        float t = distance - static_cast<float>(i);
        const Frame& a = frames[i];
        const Frame& b = frames[i + 1];
        Vector3 up = Vector3::Lerp(a.up, b.up, t).normalized();
        Vector3 forward = Vector3::Lerp(a.forward, b.forward, t).normalized();
        transform()->position(Vector3::Lerp(a.position, b.position, t) + up * kBallRadius);
        Vector3 axis = Vector3::Cross(up, forward).normalized();
        // Rolling without slipping turns the ball by distance over radius: one unit at radius 0.5
        // is 2 radians, about 115 degrees. The angle is set outright from distance, not
        // accumulated.
        transform()->rotation(Quaternion::AngleAxis(distance / kBallRadius * Mathf::Rad2Deg, axis));
        if (trail) trail->position(transform()->position() - up * (kBallRadius * 0.7f));
        if (cameraRig) {
            Quaternion heading = Quaternion::LookRotation(forward);
            // The two pitches add up to 15 degrees. Only forward feeds the heading, so the track's
            // bank is not passed on to the camera.
            Quaternion look = heading * Quaternion::Euler(-5, 0, 0) * Quaternion::Euler(20, 0, 0);
            cameraRig->rotation(look);
            cameraRig->position(transform()->position() + look * cameraOffset);
        }
    }
};

}  // namespace

// The order of the steps matters: the camera's background needs the fog colour, and the ball,
// camera and test points need the track's frames.
RenderSandbox BuildRenderSandbox(Scene& scene, const RenderSandboxOptions& options) {
    RenderSandbox out;

    auto sky = LoadMaterial("skies/Sky_" + std::to_string(options.skyId), Color(0.5f, 0.7f, 1.0f));
    // The fallback material is made with the Lit shader, so the sky shader is set here for both
    // cases.
    sky->shader("Sky");
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    // Taking the fog from the sky's horizon lets the far track fade into the sky behind it.
    RenderSettings::fogColor =
        sky->HasProperty("_SkyHorizon") ? sky->GetColor("_SkyHorizon") : Color(0.8f, 0.9f, 1.0f);
    RenderSettings::fogStartDistance = -25.0f;
    RenderSettings::fogEndDistance = 400.0f;
    RenderSettings::ambientLight = Color(0.5f, 0.53f, 0.6f);

    GameObject* sunObject = scene.CreateGameObject("Sun");
    sunObject->transform()->rotation(Quaternion::Euler(58.0f, 150.0f, 0.0f));
    out.sun = sunObject->AddComponent<Light>();
    out.sun->color = Color(1.0f, 0.96f, 0.9f);
    out.sun->intensity = 0.62f;
    out.sun->shadowStrength = 0.75f;
    out.sun->shadows = options.shadows ? LightShadows::Hard : LightShadows::None;

    // Styles outside the range are clamped, so 0 loads Platform1 and 7 loads Platform3.
    auto platform =
        LoadMaterial("materials/Platform" + std::to_string(std::clamp(options.platformStyle, 1, 3)),
                     Color(0.92f, 0.94f, 0.97f));
    auto border = LoadMaterial("materials/Border1", Color(1.0f, 0.45f, 0.4f));
    auto side = std::make_shared<Material>("Lit");
    side->name = "SandboxSide";
    side->color(Color(0.62f, 0.68f, 0.8f));
    out.track = scene.CreateGameObject("Track");
    std::vector<Frame> frames;
    bool swept = options.sweptTrack &&
                 BuildSweptTrack(scene, out.track->transform(), platform, options.trackPieces, frames) &&
                 frames.size() > 10;
    if (!swept) {
        // Without the shipped shapes: simple striped strips along a curve of our own.
        scene.DestroyImmediate(out.track);
        out.track = scene.CreateGameObject("Track");
        const float pieceLength = 12.0f;
        for (int i = 0; i < options.trackPieces; ++i) {
            float from = -6.0f + static_cast<float>(i) * pieceLength;
            AddMesh(scene, "Platform_" + std::to_string(i), out.track->transform(),
                    PlatformMesh(from, from + pieceLength), {platform, border, side});
        }
        // A failed sweep may have left some frames here that belong to the destroyed track.
        frames.clear();
        for (int d = 0; d < 12; ++d) frames.push_back(PathAt(static_cast<float>(d)));
    }
    // Index 6 is the ball's resting place and 11 a spot about five units further on; both are
    // capped for short lists.
    const Frame at = frames[std::min<size_t>(6, frames.size() - 1)];
    const Frame ahead = frames[std::min<size_t>(11, frames.size() - 1)];
    Vector3 ballCentre = at.position + at.up * kBallRadius;
    out.ball = AddMesh(scene, "Ball", nullptr, Primitives::Sphere(kBallRadius, 40, 20),
                       {LoadMaterial("materials/Ball", Color(0.9f, 0.26f, 0.23f))});
    out.ball->transform()->position(ballCentre);
    out.ball->tag("Player");

    // Where the follow camera rests behind a ball at rest: 15 back, 0.85 up, pitched 15°.
    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag("MainCamera");
    // The same pitch and offset as in SandboxRoller::Update; if they differ, the camera jumps on
    // the first rolling frame.
    Quaternion rotation =
        Quaternion::LookRotation(at.forward) * Quaternion::Euler(-5, 0, 0) * Quaternion::Euler(20, 0, 0);
    cameraObject->transform()->rotation(rotation);
    cameraObject->transform()->position(ballCentre + rotation * Vector3(0, 0.85f, -15.0f));
    out.camera = cameraObject->AddComponent<Camera>();
    out.camera->fieldOfView(30.0f);
    out.camera->nearClipPlane(0.3f);
    out.camera->farClipPlane(410.0f);
    out.camera->clearFlags(CameraClearFlags::Skybox);
    out.camera->backgroundColor(RenderSettings::fogColor);

    out.trackPoint = ahead.position + ahead.right * (kHalfWidth * 0.55f);
    // The ball's shadow on the track reaches about 0.95 from the contact point, away from
    // the sun; 0.75 out is well inside it and not hidden by the ball.
    Vector3 sunDir = out.sun->direction();
    Vector3 away = Vector3::ProjectOnPlane(sunDir, at.up).normalized();
    out.shadowPoint = at.position + away * 0.75f;
    if (options.rolling) {
        // The trail: soft puffs left over distance, shrinking and fading.
        GameObject* trailObject = scene.CreateGameObject("Trail", nullptr);
        trailObject->transform()->position(ballCentre);
        auto* trail = trailObject->AddComponent<ParticleSystem>();
        trail->sharedMaterial(LoadMaterial("materials/Trail", Color(1, 1, 1, 0.7f)));
        // Puffs come from movement only, 10 per unit. At 6 units per second and a 0.6 second life,
        // about 36 are alive at once.
        trail->rateOverTime = 0.0f;
        trail->rateOverDistance = 10.0f;
        trail->startLifetimeMin = trail->startLifetimeMax = 0.6f;
        trail->startSpeedMin = trail->startSpeedMax = 0.0f;
        trail->startSizeMin = trail->startSizeMax = 0.55f;
        trail->startColor = Color(1.0f, 0.7f, 0.62f, 1.0f);
        trail->startColor2 = Color(1.0f, 0.88f, 0.8f, 1.0f);
        trail->sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
        trail->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        trail->castShadows(false);
        auto* roller = out.ball->AddComponent<SandboxRoller>();
        roller->frames = frames;
        // Matches the frame index the ball was placed at, so rolling starts from where it rests.
        roller->distance = 6.0f;
        roller->cameraRig = cameraObject->transform();
        roller->cameraOffset = Vector3(0, 0.85f, -15.0f);
        roller->trail = trailObject->transform();
        // World space leaves each puff where it was dropped instead of dragging it along with the
        // ball.
        trail->simulationSpace = ParticleSimulationSpace::World;
    }
    return out;
}

}  // namespace cirrus
