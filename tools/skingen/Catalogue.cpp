/*
 * Turns the ball, sprite and trail looks into the asset tree: painted PNG textures, material
 * files, and the prefabs that hold the skins and the shop's grids. WriteCatalogue drives it all,
 * creating the folders, then writing balls, the unlock screen's pictures, sprites, trails and at
 * last the grids. The files find each other by name alone, through Stem, so a material, its
 * texture and its prefab entry must be built from the same look name. Thumbnails under
 * skins/thumbs are referred to but not painted here. The first write that fails ends the run with
 * false, and files written before it stay.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Looks.h"

namespace skingen {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The ball texture is twice as wide as high because u spans the full turn and v only half of one,
// so a pixel covers about 1.4 degrees either way.
constexpr int kBallTextureWidth = 256, kBallTextureHeight = 128, kSpriteSize = 64;

// A file that cannot be opened leaves the stream failed, so the one test after the writing reports
// that case as well.
bool WriteJson(const fs::path& path, const ordered_json& j) {
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    if (!out) std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
    return bool(out);
}

// Gives "#rrggbbaa". Clamping comes first because a channel over 1 would print three digits and
// shift the rest: 1.2 would be 306, or 132 in hex. A value of 0.5 becomes 127.5, rounds to 128 and
// prints as 80.
std::string HexOf(const Rgb& c) {
    char buf[16];
    auto b = [](float v) { return int(std::lround(Clamp01(v) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

bool PaintBall(const BallLook& look, const fs::path& png) {
    Canvas canvas(kBallTextureWidth, kBallTextureHeight);
    // 2 x 2 samples per pixel keep thin lines smooth.
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            Rgb sum{0, 0, 0, 0};
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    // The samples sit at 0.25 and 0.75 of the pixel, so u stays strictly between 0
                    // and 1 and the looks never get the seam itself.
                    const float u = (x + 0.25f + 0.5f * sx) / canvas.width;
                    // Image rows run downwards while v runs up, hence the flip: row 0 starts at v
                    // = 0.998, next to the north pole.
                    const float v = 1.0f - (y + 0.25f + 0.5f * sy) / canvas.height;
                    const Rgb c = look.paint(SphereDir(u, v), u, v);
                    // Four samples at a quarter each make the average. Alpha is set to 1 outright,
                    // so a look's own alpha has no effect on a ball.
                    sum = {sum.r + c.r * 0.25f, sum.g + c.g * 0.25f, sum.b + c.b * 0.25f, 1.0f};
                }
            canvas.at(x, y) = sum;
        }
    if (!WritePng(canvas, png.string())) {
        std::fprintf(stderr, "skingen: cannot write %s\n", png.c_str());
        return false;
    }
    return true;
}

// The shape goes into alpha alone and the colour stays white, which leaves the tint to the trail's
// particle colours. Coverage is asked over a square from -1 to 1 with y up, and averaged from four
// samples.
bool PaintSprite(const SpriteLook& sprite, const fs::path& png) {
    Canvas canvas(kSpriteSize, kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            float a = 0;
            for (int s = 0; s < 4; ++s) {
                // s counts 0 to 3; its low bit picks the sample's column and its high bit the row,
                // so s = 3 is the lower right one.
                const float px = (x + 0.25f + 0.5f * (s % 2)) / kSpriteSize * 2 - 1;
                const float row = static_cast<float>(s >> 1);  // the sample's row in the pixel
                const float py = 1 - (y + 0.25f + 0.5f * row) / kSpriteSize * 2;
                a += Clamp01(sprite.coverage(px, py)) * 0.25f;
            }
            canvas.at(x, y) = {1, 1, 1, a};
        }
    if (!WritePng(canvas, png.string())) {
        std::fprintf(stderr, "skingen: cannot write %s\n", png.c_str());
        return false;
    }
    return true;
}

ordered_json TrailEffect(const TrailLook& t) {
    // With no rate over time and a rate over distance, particles come from the ball's travel and
    // not from waiting. A trail's speed is the upper bound and half of it the lower. The material
    // named here is the one WriteCatalogue writes under the same stem.
    ordered_json fx = {{"type", "ParticleSystem"},
                       {"materials", {"asset:skins/trails/" + Stem(t.name)}},
                       {"rateOverTime", 0},
                       {"rateOverDistance", t.rate},
                       {"rateOverDistanceMultiplier", 8},
                       {"startLifetimeMin", t.lifeMin},
                       {"startLifetimeMax", t.lifeMax},
                       {"startSpeedMin", t.speed * 0.5f},
                       {"startSpeedMax", t.speed},
                       {"startSizeMin", t.sizeMin},
                       {"startSizeMax", t.sizeMax},
                       {"startColor", HexOf(t.startColor)},
                       {"startColor2", HexOf(t.startColor2)},
                       {"gravityModifier", t.gravity},
                       {"shape", 0},
                       {"radius", 0.05},
                       {"colorOverLifetimeStart", HexOf(t.colorStart)},
                       {"colorOverLifetimeEnd", HexOf(t.colorEnd)}};
    // Keys of time and size: a grow of 2 swells from 1 to 2 over the particle's life. Each pair
    // begins with a number, so the JSON library keeps it as an array; pairs that begin with a
    // string would turn into an object.
    if (t.grow != 1.0f) fx["sizeOverLifetime"] = {{0, 1}, {1, t.grow}};
    if (t.stretch) {
        fx["renderMode"] = 1;
        fx["lengthScale"] = 3;
        fx["velocityScale"] = 0.08;
    }
    return fx;
}

// The anchors span the whole parent, so sizeDelta is the difference from the parent's size and
// takes the inset off both sides: an inset of 18 in a 250 cell leaves 214.
ordered_json Stretch(float inset = 0) {
    return {{"type", "RectTransform"},
            {"anchorMin", {0, 0}},
            {"anchorMax", {1, 1}},
            {"sizeDelta", {-2 * inset, -2 * inset}}};
}

ordered_json Picture(const std::string& name, const std::string& sprite, float inset, bool active = true) {
    // raycastTarget is false on this image, as on the lock and select images, so that a tap
    // reaches the button on the cell beneath them.
    ordered_json j = {
        {"name", name},
        {"components", {Stretch(inset), {{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", false}}}}};
    if (!active) j["active"] = false;
    return j;
}

// One grid cell: the worn mark under the picture, the lock over it. A cell whose button is not
// interactable is the highlight of the random unlock (the button's disabled tint).
ordered_json Cell(const std::string& id, ordered_json picture) {
    // The dark plate's last two hex digits are its alpha, 73 or about 45 percent, so the locked
    // skin still shows through.
    ordered_json lockImg = {{"id", id + "_lock"},
                            {"name", "Lock"},
                            {"components",
                             {Stretch(6),
                              {{"type", "Image"},
                               {"sprite", "ui/RoundedRect"},
                               {"imageType", 1},
                               {"color", "#1a234073"},
                               {"raycastTarget", false}}}},
                            {"children",
                             {{{"name", "Icon"},
                               {"components",
                                {{{"type", "RectTransform"},
                                  {"anchorMin", {0.5, 0.5}},
                                  {"anchorMax", {0.5, 0.5}},
                                  {"sizeDelta", {96, 96}}},
                                 {{"type", "Image"},
                                  {"sprite", "ui/icons/lock"},
                                  {"color", "#ffffff"},
                                  {"raycastTarget", false}}}}}}}};
    // A green plate with a pale one 12 units smaller on each side: what remains visible of the
    // green is a rim around the cell.
    ordered_json selectImg = {{"id", id + "_select"},
                              {"name", "Select"},
                              {"components",
                               {Stretch(),
                                {{"type", "Image"},
                                 {"sprite", "ui/RoundedRect"},
                                 {"imageType", 1},
                                 {"color", "#39d353"},
                                 {"raycastTarget", false}}}},
                              {"children",
                               {{{"name", "Inner"},
                                 {"components",
                                  {Stretch(12),
                                   {{"type", "Image"},
                                    {"sprite", "ui/RoundedRect"},
                                    {"imageType", 1},
                                    {"color", "#e9fbe9"},
                                    {"raycastTarget", false}}}}}}}};
    ordered_json button = {{"type", "Button"},
                           {"colors",
                            {{"normalColor", "#ffffff"},
                             {"pressedColor", "#d0d8e4"},
                             {"disabledColor", "#ffd23f"},
                             {"colorMultiplier", 1},
                             {"fadeDuration", 0.05}}}};
    // Two orders matter here. SkinButtonUI must stay the fourth component, since WriteGrids adds
    // to it by index 3, and the children are drawn in turn, so the select mark lies under the
    // picture and the lock on top. The "@" references are resolved by id, so each id must be
    // unique within its grid.
    ordered_json cell = {
        {"id", id},
        {"name", id},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "Image"}, {"sprite", "ui/RoundedRect"}, {"imageType", 1}, {"color", "#eef3fa"}},
          button,
          {{"type", "SkinButtonUI"},
           {"button", "@" + id + ":Button"},
           {"selectImg", "@" + id + "_select"},
           {"lockImg", "@" + id + "_lock"}}}},
        {"children", {selectImg, std::move(picture), lockImg}}};
    return cell;
}

// Three cells of 250 with two gaps of 20 come to 790, so a full page of nine is a square of that
// size.
ordered_json Page(int p, ordered_json cells) {
    return {{"name", "Page_" + std::to_string(p)},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "GridLayoutGroup"},
               {"cellSize", {250, 250}},
               {"gridSpacing", {20, 20}},
               {"constraintCount", 3},
               {"childAlignment", 4}}}},
            {"children", std::move(cells)}};
}

// The shop's paged grids: balls nine to a page, trails on one page (each trail cell holds
// every trail's picture; the grid shows its own).
bool WriteGrids(const fs::path& prefabs) {
    ordered_json pages = ordered_json::array();
    const auto& balls = BallLooks();
    // The loop stops at the first page that would be empty: 27 balls give pages 0 to 2, and a 28th
    // would open page 3 with a single cell.
    for (size_t p = 0; p * 9 < balls.size(); ++p) {
        ordered_json cells = ordered_json::array();
        // k counts through the whole list and not within the page, so page 1 starts with Ball_9.
        // The min ends a last page that is not full.
        for (size_t k = p * 9; k < std::min(balls.size(), p * 9 + 9); ++k)
            cells.push_back(Cell("Ball_" + std::to_string(k),
                                 Picture("Icon", "skins/thumbs/Ball_" + Stem(balls[k].name), 18)));
        pages.push_back(Page(int(p), std::move(cells)));
    }
    if (!WriteJson(prefabs / "BallGrid.json",
                   {{"name", "Pages"}, {"components", {Stretch()}}, {"children", pages}}))
        return false;
    const auto& trails = TrailLooks();
    ordered_json cells = ordered_json::array();
    for (size_t k = 0; k < trails.size(); ++k) {
        // The pictures are built anew for each cell, so the number of images grows with the square
        // of the number of trails.
        ordered_json icons = ordered_json::array();
        for (const TrailLook& t : trails)
            icons.push_back(Picture(Stem(t.name), "skins/thumbs/Trail_" + Stem(t.name), 0));
        ordered_json picture = {{"id", "Trail_" + std::to_string(k) + "_skins"},
                                {"name", "Skins"},
                                {"components", {Stretch(18)}},
                                {"children", icons}};
        ordered_json cell = Cell("Trail_" + std::to_string(k), std::move(picture));
        // Adds the link from SkinButtonUI to the holder of the pictures, whose id was set just
        // above. Ball cells have no such field.
        cell["components"][3]["skins"] = "@Trail_" + std::to_string(k) + "_skins";
        cells.push_back(std::move(cell));
    }
    ordered_json trailPages = {Page(0, std::move(cells))};
    return WriteJson(prefabs / "TrailGrid.json",
                     {{"name", "Pages"}, {"components", {Stretch()}}, {"children", trailPages}});
}

}  // namespace

// Cuts the prefix up to the first underscore and lowers all but the first letter: "BALL_CLASSIC"
// gives "Classic". A name without an underscore is kept whole, and a second underscore stays in.
// Two balls, or two trails, whose names differ only in prefix or letter case would overwrite each
// other's files.
std::string Stem(const std::string& characterName) {
    const size_t us = characterName.find('_');
    std::string s = us == std::string::npos ? characterName : characterName.substr(us + 1);
    for (size_t i = 0; i < s.size(); ++i) s[i] = char(i == 0 ? s[i] : std::tolower(s[i]));
    return s;
}

bool WriteCatalogue(const std::string& assets) {
    const fs::path root(assets), balls = root / "skins/balls", trails = root / "skins/trails",
                                 sprites = root / "skins/sprites", prefabs = root / "prefabs/skins";
    // The error code is not looked at: a folder that already exists is no error, and one that
    // could not be made shows up when the first file in it fails to write.
    std::error_code ec;
    for (const fs::path& dir : {balls, trails, sprites, prefabs}) fs::create_directories(dir, ec);

    // Set up as an array so that an empty list is written as [] and not as null.
    ordered_json ballChildren = ordered_json::array();
    for (const BallLook& look : BallLooks()) {
        const std::string stem = Stem(look.name);
        if (!PaintBall(look, balls / (stem + ".png"))) return false;
        ordered_json material = {{"shader", "Lit"},
                                 {"colors", {{"_Color", "#ffffff"}}},
                                 {"textures", {{"_MainTex", "skins/balls/" + stem}}}};
        // Only glowing balls carry the floats block; for the rest the key is left out altogether.
        if (look.emission > 0) material["floats"] = {{"_Emission", look.emission}};
        if (!WriteJson(balls / (stem + ".json"), material)) return false;
        // The node and the asset paths use the short stem, but characterName keeps the full look
        // name, the same one the unlock pictures below carry.
        ballChildren.push_back({{"name", stem},
                                {"components",
                                 {{{"type", "MeshFilter"}},
                                  {{"type", "PrimitiveMesh"}, {"shape", 0}, {"radius", 0.5}},
                                  {{"type", "MeshRenderer"}, {"materials", {"asset:skins/balls/" + stem}}},
                                  {{"type", "Character"},
                                   {"characterName", look.name},
                                   {"freeRotation", look.freeRotation},
                                   {"isFree", look.isFree}}}}});
    }
    // The level-progress screen's display balls: the thumbnails, one per ball, all hidden
    // until the unlock track shows its target.
    ordered_json unlockChildren = ordered_json::array();
    // The same frame as Stretch() but with whole zeros: there -2 * 0.0f comes out as -0.0 and is
    // written so, and swapping it in would change the file's text.
    const ordered_json stretch = {
        {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
    for (const BallLook& look : BallLooks())
        unlockChildren.push_back(
            {{"name", Stem(look.name)},
             {"active", false},
             {"components",
              {stretch,
               {{"type", "Image"},
                {"sprite", "skins/thumbs/Ball_" + Stem(look.name)},
                {"raycastTarget", false}},
               {{"type", "Character"}, {"characterName", look.name}, {"isFree", look.isFree}}}}});
    if (!WriteJson(prefabs / "UnlockBalls.json",
                   {{"name", "UnlockBalls"}, {"components", {stretch}}, {"children", unlockChildren}}))
        return false;
    if (!WriteJson(prefabs / "Balls.json",
                   {{"name", "Balls"}, {"components", ordered_json::array()}, {"children", ballChildren}}))
        return false;

    // Sprites are filed under their own name, without Stem. A trail's `sprite` must match one of
    // these names exactly, and nothing here checks that it does.
    for (const SpriteLook& sprite : SpriteLooks())
        if (!PaintSprite(sprite, sprites / (sprite.name + ".png"))) return false;

    ordered_json trailChildren = ordered_json::array();
    for (const TrailLook& t : TrailLooks()) {
        const std::string stem = Stem(t.name);
        // Both faces are drawn and no depth is written, so overlapping particles blend instead of
        // cutting holes in one another.
        ordered_json material = {{"shader", "Unlit"},
                                 {"renderQueue", 3000},
                                 {"colors", {{"_Color", "#ffffff"}}},
                                 {"textures", {{"_MainTex", "skins/sprites/" + t.sprite}}},
                                 {"floats", {{"_Cull", 0}, {"_Fog", 1}, {"_ZWrite", 0}}}};
        if (!WriteJson(trails / (stem + ".json"), material)) return false;
        // The trail's data and its particle system sit on the same node, with CharacterTrail
        // first.
        trailChildren.push_back({{"name", stem},
                                 {"components",
                                  {{{"type", "CharacterTrail"},
                                    {"characterName", t.name},
                                    {"isFree", t.isFree},
                                    {"useAir", t.useAir}},
                                   TrailEffect(t)}}});
    }
    if (!WriteJson(prefabs / "Trails.json",
                   {{"name", "Trails"}, {"components", ordered_json::array()}, {"children", trailChildren}}))
        return false;
    return WriteGrids(prefabs);
}

}  // namespace skingen
