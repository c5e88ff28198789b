#include "MeshCommand.h"

#include <charconv>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "game/track/PlatformFileReader.h"

namespace cirrus::tool {

namespace {
std::string Num(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v + 0.0f);
    return std::string(buf, r.ptr);
}

std::string Json(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        o += c;
    }
    return o + "\"";
}
}  // namespace

int RunMesh(const std::string& file, const std::string& assetRoot, const std::string& objPath, std::ostream& out,
            std::ostream& err) {
    using namespace com::quivo::BezierCurve;
    PlatformShapeLoader shapes(assetRoot);
    PlatformFileReader reader(shapes);
    std::vector<PlatformEntry> entries;
    try {
        entries = reader.Read(file);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    // Skipped platforms are reported through the log, which goes to stderr here.
    int logSink = engine::Log::AddSink([&err](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) err << line << "\n";
    });
    engine::Log::SetStderr(false);

    std::ofstream obj;
    if (!objPath.empty()) {
        obj.open(objPath);
        if (!obj) {
            err << objPath << ": cannot write the OBJ file\n";
            engine::Log::RemoveSink(logSink);
            return 1;
        }
        obj << "# Cirrus track platforms swept from " << file << "\n"
            << "# The game's world is left-handed (+Y up, +Z forward); z is negated here and faces\n"
            << "# are wound counter-clockwise, as OBJ viewers expect.\n";
    }
    int failures = 0;
    size_t base = 1;
    for (PlatformEntry& e : entries) {
        auto mesh = e.platform->Setup();
        if (!mesh) {
            ++failures;
            continue;
        }
        if (objPath.empty()) {
            const auto lo = mesh->bounds().min(), hi = mesh->bounds().max();
            out << "{\"platform\":" << Json(e.path) << ",\"vertices\":" << mesh->vertexCount()
                << ",\"triangles\":" << mesh->triangleCount() << ",\"bounds\":{\"min\":[" << Num(lo.x) << ","
                << Num(lo.y) << "," << Num(lo.z) << "],\"max\":[" << Num(hi.x) << "," << Num(hi.y) << ","
                << Num(hi.z) << "]}}\n";
            continue;
        }
        obj << "o " << e.path << "\n";
        for (const auto& v : mesh->vertices()) {
            const auto p = e.world.MultiplyPoint3x4(v);
            obj << "v " << Num(p.x) << " " << Num(p.y) << " " << Num(-p.z) << "\n";
        }
        for (const auto& n : mesh->normals()) {
            const auto q = e.world.MultiplyVector(n).normalized();
            obj << "vn " << Num(q.x) << " " << Num(q.y) << " " << Num(-q.z) << "\n";
        }
        for (const auto& t : mesh->uv(0)) obj << "vt " << Num(t.x) << " " << Num(t.y) << "\n";
        const auto tris = mesh->triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const size_t a = tris[i] + base, b = tris[i + 2] + base, c = tris[i + 1] + base;
            obj << "f " << a << "/" << a << "/" << a << " " << b << "/" << b << "/" << b << " " << c << "/" << c << "/"
                << c << "\n";
        }
        base += static_cast<size_t>(mesh->vertexCount());
    }
    engine::Log::RemoveSink(logSink);
    return failures == 0 ? 0 : 1;
}

}  // namespace cirrus::tool
