// icongen: draws the interface icons from shape recipes into assets/ui/icons/ as PNG
// (white with alpha coverage; the interface tints them with the Image colour).
//
//   build/release/icongen                          regenerate every icon
//   build/release/icongen --only heart --only key  just these
//   build/release/icongen --sheet docs/icons.png   also write the contact sheet
//   build/release/icongen --check                  compare the committed files with the recipes
//   build/release/icongen --list                   names, sizes and the drawn box of each
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "ContactSheet.h"
#include "Icons.h"

using namespace icongen;
namespace fs = std::filesystem;

namespace {

// Largest difference in coverage or brightness between two pictures of the same size.
float Difference(const Picture& a, const Picture& b) {
    // 1 is the largest difference coverage can have, so a size mismatch fails the tolerance in
    // main. It also keeps the loop from indexing past the smaller picture.
    if (a.width != b.width || a.height != b.height) return 1.0f;
    float worst = 0.0f;
    for (size_t i = 0; i < a.alpha.size(); ++i) {
        worst = std::max(worst, std::fabs(a.alpha[i] - b.alpha[i]));
        // Brightness counts by how visible it is: off by 0.1 at coverage 0.5 adds 0.05, and under
        // a clear pixel nothing. Where only `b` has coverage, the alpha line above already catches
        // it.
        if (a.alpha[i] > 0.0f) worst = std::max(worst, std::fabs(a.light[i] - b.light[i]) * a.alpha[i]);
    }
    return worst;
}

// Icons keep an empty border so they sit evenly in buttons; say so when one spills over.
bool InsideMargin(const Icon& icon, const Picture& p) {
    if (icon.fullBleed) return true;
    // Coverage up to 0.05 is ignored, so a faint antialiased fringe does not count as spilling
    // over.
    const PixelBox box = CoverageBox(p, 0.05f);
    // One design unit of slack, then scaled to pixels and rounded down.
    const int m = int((kMargin - 1) * icon.pixelScale);
    // x1 and y1 are exclusive, so a box ending exactly at width - m still passes. An empty picture
    // has an all-zero box and fails when m is above 0.
    return box.x0 >= m && box.y0 >= m && box.x1 <= p.width - m && box.y1 <= p.height - m;
}

}  // namespace

// Exit codes: 0 when all went well, 1 when a folder, icon or sheet failed, 2 for an unknown icon
// name. Option errors and --help leave through the parse macro with its own code.
int main(int argc, char** argv) {
    CLI::App app{"Draws the interface icons (same output every run)."};
    // Relative defaults, resolved against the working directory.
    std::string out = "assets/ui/icons", sheet, font = "assets/fonts/DejaVuSans-Bold.ttf";
    std::vector<std::string> only;
    bool check = false, list = false;
    int sheetIcon = 64;
    app.add_option("--out", out, "output folder")->capture_default_str();
    app.add_option("--only", only, "draw just these icons (by name)");
    app.add_option("--sheet", sheet, "also write a contact sheet of every icon to this PNG");
    app.add_option("--sheet-icon", sheetIcon, "icon size on the contact sheet, pixels")
        ->capture_default_str()
        ->check(CLI::Range(16, 256));
    app.add_option("--font", font, "label font of the contact sheet")->capture_default_str();
    app.add_flag("--check", check, "verify the files in --out against the recipes, write nothing");
    app.add_flag("--list", list, "list names, sizes and drawn boxes");
    CLI11_PARSE(app, argc, argv);

    const auto& icons = AllIcons();
    // Names are checked before anything is drawn or written, so a misspelt one leaves the output
    // folder untouched.
    for (const std::string& name : only)
        if (std::none_of(icons.begin(), icons.end(), [&](const Icon& i) { return i.name == name; })) {
            std::fprintf(stderr, "icongen: no icon named '%s' (see --list)\n", name.c_str());
            return 2;
        }
    auto wanted = [&](const Icon& i) {
        return only.empty() || std::find(only.begin(), only.end(), i.name) != only.end();
    };

    // Only a writing run needs the folder. One that already exists is not an error.
    if (!check && !list) {
        std::error_code ec;
        fs::create_directories(out, ec);
        if (ec) {
            std::fprintf(stderr, "icongen: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
            return 1;
        }
    }
    int failures = 0, written = 0;
    std::vector<Picture> pictures;
    for (const Icon& icon : icons) {
        if (!wanted(icon)) continue;
        Picture picture = Draw(icon);
        const std::string path = out + "/" + icon.name + ".png";
        // A warning only: it does not add to `failures`, and the icon is still written.
        if (!InsideMargin(icon, picture))
            std::fprintf(stderr, "icongen: %s reaches into the %g px margin\n", icon.name.c_str(), kMargin);
        if (list) {
            const PixelBox b = CoverageBox(picture, 0.05f);
            const Picture& p = picture;
            std::printf("%-14s %dx%d  drawn %d..%d x %d..%d\n", icon.name.c_str(), p.width, p.height, b.x0,
                        b.x1, b.y0, b.y1);
        } else if (check) {
            // Files must match within 2/255, about 0.008, which leaves room for rounding when
            // coverage is stored in eight bits.
            Picture committed;
            if (!ReadPng(path, committed)) {
                std::fprintf(stderr, "icongen: %s is missing or unreadable\n", path.c_str());
                ++failures;
            } else if (const float d = Difference(picture, committed); d > 2.0f / 255.0f) {
                std::fprintf(stderr, "icongen: %s differs from its recipe (by %.3f); run scripts/icons\n",
                             path.c_str(), d);
                ++failures;
            }
        } else if (!WritePng(path, picture)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            ++failures;
        } else {
            ++written;
        }
        // Kept in every mode and even after a failure, so `pictures` has one entry per wanted
        // icon. The move empties `picture`, so this has to come last.
        pictures.push_back(std::move(picture));
    }
    if (!sheet.empty()) {
        // Same filter and order as the loop above, so shown[i] belongs to pictures[i].
        std::vector<Icon> shown;
        for (const Icon& icon : icons)
            if (wanted(icon)) shown.push_back(icon);
        if (!WriteContactSheet(shown, pictures, sheet, font, sheetIcon)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", sheet.c_str());
            ++failures;
        }
    }
    // Files that are missing or unreadable are part of this count too.
    if (check)
        std::printf("icongen: %zu icons checked, %d differ\n", pictures.size(), failures);
    else if (!list)
        std::printf("icongen: %d icons in %s\n", written, out.c_str());
    return failures ? 1 : 0;
}
