// cirrus-tool: command line helpers for level authors.
//   cirrus-tool path --curve LENGTH,ANGLE,DIRECTION,TILT --at D [--at D ...]
//   cirrus-tool mesh FILE.json (--obj OUT.obj | --stats) [--assets DIR]
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "MeshCommand.h"
#include "PathCommand.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildInfo.h"

// Parses the command line, lowers log output to warnings and hands over to RunPath or RunMesh,
// whose result becomes the exit code. Option values land in locals that the parser holds by
// reference, so they are read only after parsing.
int main(int argc, char** argv) {
    CLI::App app{"Cirrus authoring tool: inspect track paths and sweep platform meshes"};
    app.require_subcommand(1);
    std::string assets = engine::BuildInfo::defaultAssets();
    app.add_option("--assets", assets, "asset root (holds shapes/, Levels/ ...)");

    std::string curve;
    std::vector<float> at;
    CLI::App* path = app.add_subcommand("path", "print path samples of a platform's curveData as JSON lines");
    path->add_option("--curve", curve, "LENGTH,ANGLE,DIRECTION,TILT")->required();
    // One value per --at, repeated for more: "--at 1 --at 2" gives two distances.
    path->add_option("--at", at, "path distance (repeatable)")->required()->allow_extra_args(false);

    std::string file, obj;
    bool stats = false;
    CLI::App* mesh = app.add_subcommand("mesh", "sweep every CurvePlatform of a prefab or level file");
    mesh->add_option("file", file, "prefab or level JSON file")->required();
    auto* objOpt = mesh->add_option("--obj", obj, "write a Wavefront OBJ of the swept platforms");
    auto* statsOpt = mesh->add_flag("--stats", stats, "one JSON line per platform: counts and bounds");
    // Giving both is a parse error; giving neither is caught after parsing, below.
    objOpt->excludes(statsOpt);
    // Bound to the same variable as the global option, so --assets works before or after the
    // subcommand name.
    mesh->add_option("--assets", assets, "asset root (holds shapes/, Levels/ ...)");

    // On a parse error or --help this macro prints the message and returns from main.
    CLI11_PARSE(app, argc, argv);
    // Diagnostics (quality lines) stay out of the tool's output unless asked for.
    engine::Log::SetLevel(engine::LogLevel::Warning);

    if (path->parsed()) return cirrus::tool::RunPath(curve, at, std::cout, std::cerr);
    if (mesh->parsed()) {
        if (obj.empty() && !stats) {
            std::cerr << "mesh: give --obj OUT.obj or --stats\n";
            return 2;
        }
        return cirrus::tool::RunMesh(file, assets, obj, std::cout, std::cerr);
    }
    // Exactly one subcommand is required, so one of the branches above has already returned.
    return 2;
}
