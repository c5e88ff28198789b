/*
 * Loads a prefab or level JSON file, sweeps its curve platforms into meshes and reports them in
 * one of two forms, chosen by whether objPath is empty. RunMesh sets the asset root and the log
 * sink first, then parses the input, then opens the output, and only then builds meshes. The
 * statistics form prints the mesh's own bounds, while the OBJ form moves vertices into world space
 * and mirrors z. A platform that yields no mesh is counted and skipped, so the others are still
 * written and the return value becomes 1.
 */
#include "MeshCommand.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/track/CurvePlatform.h"

namespace cirrus::tool {

namespace {
// to_chars gives the shortest text that reads back as the same float, whatever the locale. Adding
// 0.0f turns -0 into 0.
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0f);
    return std::string(buf, r.ptr);
}

std::string Json(const std::string& s) { return nlohmann::json(s).dump(); }

// Walks up from the object's parent and puts each ancestor's name in front, so the root comes
// first, as in "Level_1/Platform_0".
std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* p = go->transform()->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}
}  // namespace

int RunMesh(const std::string& file, const std::string& assetRoot, const std::string& objPath,
            std::ostream& out, std::ostream& err) {
    using com::quivo::BezierCurve::CurvePlatform;
    // Shapes and placed prefabs resolve under the chosen asset root.
    engine::Application::SetAssetRootOverride(assetRoot);
    engine::AssetDatabase::ResetMain();
    // Load errors and skipped platforms are reported through the log, on stderr here.
    int logSink = engine::Log::AddSink([&err](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) err << line << "\n";
    });
    engine::Log::SetStderr(false);
    // The sink holds a reference to err, so it has to be removed on every way out, the early
    // returns below included.
    struct SinkGuard {
        int id;
        ~SinkGuard() { engine::Log::RemoveSink(id); }
    } guard{logSink};

    nlohmann::json json;
    {
        std::ifstream in(file);
        if (!in) {
            err << file << ": cannot open the file\n";
            return 1;
        }
        try {
            json = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            err << file << ": not valid JSON (" << e.what() << ")\n";
            return 1;
        }
    }
    std::string errors;
    // The template stays dormant: nothing wakes, so each platform is swept once, here.
    std::shared_ptr<engine::Prefab> prefab = engine::Prefab::FromJson(json, file, &errors);
    if (!prefab) {
        err << errors << "\n";
        return 1;
    }

    // Opened only after the prefab has loaded, because opening truncates: a bad input file leaves
    // an earlier OBJ untouched.
    std::ofstream obj;
    if (!objPath.empty()) {
        obj.open(objPath);
        if (!obj) {
            err << objPath << ": cannot write the OBJ file\n";
            return 1;
        }
        obj << "# Cirrus track platforms swept from " << file << "\n"
            << "# The game's world is left-handed (+Y up, +Z forward); z is negated here and faces\n"
            << "# are wound counter-clockwise, as OBJ viewers expect.\n";
    }
    int failures = 0;
    // OBJ indices start at 1 and run on through the whole file. After a first platform of 100
    // vertices, base is 101 for the next one.
    size_t base = 1;
    for (CurvePlatform* platform : prefab->root()->GetComponentsInChildren<CurvePlatform>(true)) {
        auto mesh = platform->Setup();
        if (!mesh) {
            ++failures;
            continue;
        }
        const std::string path = PathOf(platform->gameObject());
        if (objPath.empty()) {
            const auto lo = mesh->bounds().min(), hi = mesh->bounds().max();
            out << "{\"platform\":" << Json(path) << ",\"vertices\":" << mesh->vertexCount()
                << ",\"triangles\":" << mesh->triangleCount() << ",\"bounds\":{\"min\":[" << Num(lo.x) << ","
                << Num(lo.y) << "," << Num(lo.z) << "],\"max\":[" << Num(hi.x) << "," << Num(hi.y) << ","
                << Num(hi.z) << "]}}\n";
            continue;
        }
        const engine::Matrix4x4 world = platform->transform()->localToWorldMatrix();
        obj << "o " << path << "\n";
        for (const auto& v : mesh->vertices()) {
            const auto p = world.MultiplyPoint3x4(v);
            obj << "v " << Num(p.x) << " " << Num(p.y) << " " << Num(-p.z) << "\n";
        }
        // Normals are directions, so they take the matrix without its translation and are brought
        // back to unit length in case it scales.
        for (const auto& n : mesh->normals()) {
            const auto q = world.MultiplyVector(n).normalized();
            obj << "vn " << Num(q.x) << " " << Num(q.y) << " " << Num(-q.z) << "\n";
        }
        for (const auto& t : mesh->uv(0)) obj << "vt " << Num(t.x) << " " << Num(t.y) << "\n";
        const auto tris = mesh->triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // Negating z mirrors the mesh and flips its winding, so the last two corners trade
            // places: indices 0, 1, 2 with base 1 become 1, 3, 2.
            const size_t a = tris[i] + base, b = tris[i + 2] + base, c = tris[i + 1] + base;
            obj << "f " << a << "/" << a << "/" << a << " " << b << "/" << b << "/" << b << " " << c << "/"
                << c << "/" << c << "\n";
        }
        base += static_cast<size_t>(mesh->vertexCount());
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace cirrus::tool
