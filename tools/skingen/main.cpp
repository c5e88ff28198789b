// skingen: paints the ball and trail skins and writes their catalogue (same files every run).
//
//   build/release/skingen                  textures, materials and the catalogue prefabs
//   build/release/skingen --thumbs         then renders the grid thumbnails (offscreen GL)
//   build/release/skingen --assets DIR     another asset tree (default: assets)
#include <CLI/CLI.hpp>
#include <cstdio>

#include "Catalogue.h"
#include "Looks.h"

int main(int argc, char** argv) {
    CLI::App app{"Paints the skins and writes their catalogue (same output every run)."};
    std::string assets = "assets";
    bool thumbs = false;
    int size = 128;
    app.add_option("--assets", assets, "asset tree to write into")->capture_default_str();
    app.add_flag("--thumbs", thumbs, "also render the grid thumbnails from the prefabs");
    app.add_option("--thumb-size", size, "thumbnail size, pixels")
        ->capture_default_str()
        ->check(CLI::Range(32, 512));
    CLI11_PARSE(app, argc, argv);
    if (!skingen::WriteCatalogue(assets)) return 1;
    std::printf("skingen: %zu balls, %zu trails in %s\n", skingen::BallLooks().size(),
                skingen::TrailLooks().size(), assets.c_str());
    if (thumbs) {
        if (!skingen::WriteThumbnails(assets, size)) return 1;
        std::printf("skingen: thumbnails in %s/skins/thumbs\n", assets.c_str());
    }
    return 0;
}
