// hopmeter: measures how cleanly a ball rolls on tessellated track meshes with the engine's
// physics, for anyone tuning the contact code. For each speed, radius and layout it rolls a
// ball for 10 s at one step of 1/60 s and prints the share of steps more than 5 mm above the
// surface, the share of steps with a contact, the peak vertical speed and the peak lift.
//   hopmeter [--rows 0.1] [--columns 6] [--continuous 1]   (swept contacts for the ball)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriangleMeshShape.h"

using namespace engine;

namespace {

std::shared_ptr<TriangleMeshShape> Strip(float z0, float length, float rowStep, int columns) {
    const float width = 3.0f;
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    const int rows = std::max(1, static_cast<int>(std::lround(length / rowStep)));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            v.push_back({-width / 2 + width * c / columns, 0, z0 + length * r / rows});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            idx.insert(idx.end(), {a, d, b, b, d, e});
        }
    return std::make_shared<TriangleMeshShape>(std::move(v), idx);
}

struct Result {
    float hops, grounded, peakVy, peakLift;
};

// layout 0: one strip; 1: five strips (four seams); 2: five strips tessellated alternately.
Result Roll(float speed, float radius, int layout, float rowStep, int columns, bool continuous) {
    PhysicsWorld world;
    const float total = speed * 10.0f + 10.0f;
    const int strips = layout == 0 ? 1 : 5;
    std::vector<std::unique_ptr<PhysicsBody>> floor;
    for (int i = 0; i < strips; ++i) {
        const bool odd = layout == 2 && i % 2;
        BodySettings s;
        s.type = BodyType::Static;
        ShapeSettings shape;
        shape.kind = ShapeSettings::Kind::Mesh;
        shape.mesh = Strip(-5.0f + i * total / strips, total / strips, odd ? rowStep * 1.3f : rowStep,
                           odd ? std::max(1, columns - 1) : columns);
        s.shapes = {shape};
        floor.push_back(world.CreateBody(s));
    }
    BodySettings b;
    b.position = {0.05f, radius, 0};
    b.maxAngularVelocity = 1000;
    b.continuous = continuous;
    ShapeSettings sphere;
    sphere.radius = radius;
    b.shapes = {sphere};
    auto ball = world.CreateBody(b);
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    ball->velocity({0, 0, speed});
    ball->angularVelocity({speed / radius, 0, 0});
    const int steps = 600;
    int hops = 0, grounded = 0;
    float peakVy = 0, peakLift = 0;
    for (int i = 0; i < steps; ++i) {
        world.Step(1.0f / 60.0f);
        const float lift = ball->position().y - radius;
        hops += lift > 0.005f;
        peakLift = std::max(peakLift, lift);
        peakVy = std::max(peakVy, std::fabs(ball->velocity().y));
        bool touching = false;
        for (const ContactPairReport& r : world.contacts())
            touching = touching || r.a == ball.get() || r.b == ball.get();
        grounded += touching;
    }
    return {100.0f * hops / steps, 100.0f * grounded / steps, peakVy, peakLift};
}

}  // namespace

int main(int argc, char** argv) {
    float rowStep = 0.1f;
    int columns = 6;
    bool continuous = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            rowStep = std::max(0.01f, static_cast<float>(std::atof(argv[i + 1])));
        else if (!std::strcmp(argv[i], "--columns"))
            columns = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--continuous"))
            continuous = std::atoi(argv[i + 1]) != 0;
        else {
            std::fprintf(stderr, "usage: hopmeter [--rows STEP] [--columns N] [--continuous 0|1]\n");
            return 2;
        }
    }
    const char* layouts[] = {"one strip", "four seams", "staggered seams"};
    std::printf("rows every %.2f units, %d columns, 600 steps of 1/60 s%s\n", rowStep, columns,
                continuous ? ", swept contacts" : "");
    std::printf("%-16s %6s %6s %8s %9s %9s %9s\n", "layout", "radius", "speed", "hops %", "ground %",
                "peak vy", "peak lift");
    for (int layout = 0; layout < 3; ++layout)
        for (float radius : {0.35f, 0.5f, 0.85f})
            for (float speed : {4.0f, 8.0f, 10.0f, 14.0f}) {
                const Result r = Roll(speed, radius, layout, rowStep, columns, continuous);
                std::printf("%-16s %6.2f %6.1f %8.2f %9.2f %9.4f %9.4f\n", layouts[layout], radius, speed,
                            r.hops, r.grounded, r.peakVy, r.peakLift);
            }
    return 0;
}
