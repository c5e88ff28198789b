#include "Catalogue.h"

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

constexpr int kBallTextureWidth = 256, kBallTextureHeight = 128, kSpriteSize = 64;

bool WriteJson(const fs::path& path, const ordered_json& j) {
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    if (!out) std::fprintf(stderr, "skingen: cannot write %s\n", path.c_str());
    return bool(out);
}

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
                    const float u = (x + 0.25f + 0.5f * sx) / canvas.width;
                    const float v = 1.0f - (y + 0.25f + 0.5f * sy) / canvas.height;
                    const Rgb c = look.paint(SphereDir(u, v), u, v);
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

bool PaintSprite(const SpriteLook& sprite, const fs::path& png) {
    Canvas canvas(kSpriteSize, kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            float a = 0;
            for (int s = 0; s < 4; ++s) {
                const float px = (x + 0.25f + 0.5f * (s % 2)) / kSpriteSize * 2 - 1;
                const float py = 1 - (y + 0.25f + 0.5f * (s / 2)) / kSpriteSize * 2;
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
    if (t.grow != 1.0f) fx["sizeOverLifetime"] = {{0, 1}, {1, t.grow}};
    if (t.stretch) {
        fx["renderMode"] = 1;
        fx["lengthScale"] = 3;
        fx["velocityScale"] = 0.08;
    }
    return fx;
}

}  // namespace

std::string Stem(const std::string& characterName) {
    const size_t us = characterName.find('_');
    std::string s = us == std::string::npos ? characterName : characterName.substr(us + 1);
    for (size_t i = 0; i < s.size(); ++i) s[i] = char(i == 0 ? s[i] : std::tolower(s[i]));
    return s;
}

bool WriteCatalogue(const std::string& assets) {
    const fs::path root(assets), balls = root / "skins/balls", trails = root / "skins/trails",
                                 sprites = root / "skins/sprites", prefabs = root / "prefabs/skins";
    std::error_code ec;
    for (const fs::path& dir : {balls, trails, sprites, prefabs}) fs::create_directories(dir, ec);

    ordered_json ballChildren = ordered_json::array();
    for (const BallLook& look : BallLooks()) {
        const std::string stem = Stem(look.name);
        if (!PaintBall(look, balls / (stem + ".png"))) return false;
        ordered_json material = {{"shader", "Lit"},
                                 {"colors", {{"_Color", "#ffffff"}}},
                                 {"textures", {{"_MainTex", "skins/balls/" + stem}}}};
        if (look.emission > 0) material["floats"] = {{"_Emission", look.emission}};
        if (!WriteJson(balls / (stem + ".json"), material)) return false;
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

    for (const SpriteLook& sprite : SpriteLooks())
        if (!PaintSprite(sprite, sprites / (sprite.name + ".png"))) return false;

    ordered_json trailChildren = ordered_json::array();
    for (const TrailLook& t : TrailLooks()) {
        const std::string stem = Stem(t.name);
        ordered_json material = {{"shader", "Unlit"},
                                 {"renderQueue", 3000},
                                 {"colors", {{"_Color", "#ffffff"}}},
                                 {"textures", {{"_MainTex", "skins/sprites/" + t.sprite}}},
                                 {"floats", {{"_Cull", 0}, {"_Fog", 1}, {"_ZWrite", 0}}}};
        if (t.additive) material["floats"]["_Blend"] = 1;
        if (!WriteJson(trails / (stem + ".json"), material)) return false;
        trailChildren.push_back({{"name", stem},
                                 {"components",
                                  {{{"type", "CharacterTrail"},
                                    {"characterName", t.name},
                                    {"isFree", t.isFree},
                                    {"useAir", t.useAir}},
                                   TrailEffect(t)}}});
    }
    return WriteJson(
        prefabs / "Trails.json",
        {{"name", "Trails"}, {"components", ordered_json::array()}, {"children", trailChildren}});
}

}  // namespace skingen
