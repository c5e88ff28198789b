#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/assets/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/BuildInfo.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// Signed distance from a rounded square of side `size` inset by `inset`, corner radius r.
float RoundedDistance(float x, float y, float size, float inset, float r) {
    const float half = size * 0.5f - inset;
    const float qx = std::fabs(x - size * 0.5f) - (half - r);
    const float qy = std::fabs(y - size * 0.5f) - (half - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Shape {
    const char* name;
    int x, y, size;  // place in the sheet, pixels
    float border;
    std::function<float(float, float)> coverage;  // alpha at a pixel centre, local pixels
};

constexpr int kSheet = 512;

// Every built-in shape in one texture, so plain and shaped images batch together.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"ui/White", 2, 2, 8, 0, [](float, float) { return 1.0f; }},
        {"ui/RoundedRect", 16, 2, 96, 32,
         [](float x, float y) { return 0.5f - RoundedDistance(x, y, 96, 0, 32); }},
        {"ui/Circle", 116, 2, 128, 0,
         [](float x, float y) { return 0.5f - (std::hypot(x - 64.0f, y - 64.0f) - 63.0f); }},
        {"ui/Ring", 248, 2, 128, 0,
         [](float x, float y) {
             const float d = std::hypot(x - 64.0f, y - 64.0f);
             return std::min(0.5f - (d - 63.0f), 0.5f + (d - 51.0f));
         }},
        // Coverage falls off over 24 px outside a rounded square: a soft drop shadow.
        {"ui/Shadow", 380, 2, 128, 56,
         [](float x, float y) {
             const float d = RoundedDistance(x, y, 128, 24, 24);
             const float t = std::clamp(1.0f - d / 24.0f, 0.0f, 1.0f);
             return d <= 0 ? 1.0f : t * t * (3.0f - 2.0f * t);
         }},
    };
    return shapes;
}

const std::shared_ptr<Texture2D>& Sheet() {
    static const std::shared_ptr<Texture2D> sheet = [] {
        // White shapes: one byte of coverage a pixel, sampled as white with that alpha.
        std::vector<uint8_t> alpha(static_cast<size_t>(kSheet) * kSheet, 0);
        for (const Shape& s : Shapes())
            for (int y = 0; y < s.size; ++y)
                for (int x = 0; x < s.size; ++x) {
                    const float a = std::clamp(s.coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                    alpha[static_cast<size_t>(s.y + y) * kSheet + s.x + x] =
                        static_cast<uint8_t>(std::lround(a * 255.0f));
                }
        auto t = std::make_shared<Texture2D>(kSheet, kSheet, TextureFormat::Alpha8);
        t->SetPixels(std::move(alpha));
        t->name = "UiSprites";
        t->wrapMode = TextureWrapMode::Clamp;
        t->filterMode = FilterMode::Bilinear;
        return t;
    }();
    return sheet;
}

std::shared_ptr<Sprite> FromSheet(const Shape& s) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = s.name;
    sprite->texture = Sheet();
    const float k = 1.0f / kSheet;
    // The white square is sampled well inside, so filtering never reaches its edge.
    const float inset = s.border == 0 && std::string(s.name) == "ui/White" ? 2.0f : 0.0f;
    sprite->uv =
        Rect((s.x + inset) * k, (s.y + inset) * k, (s.size - 2 * inset) * k, (s.size - 2 * inset) * k);
    sprite->size = {static_cast<float>(s.size), static_cast<float>(s.size)};
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = s.border;
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> UiSprites::Make(const std::string& name) {
    for (const Shape& s : Shapes())
        if (name == s.name) return FromSheet(s);
    // A picture under the asset root: the name comes from content, so it is checked like
    // every asset path ("../x" and absolute paths are refused).
    std::string clean, why;
    if (!AssetPath::Normalize(name, clean, why)) {
        Log::Error("Sprite \"" + name + "\" is refused: " + why);
        return nullptr;
    }
    std::string path = Application::assetRoot() + "/" + clean + ".png";
    if (!std::filesystem::exists(path)) path = std::string(BuildInfo::defaultAssets()) + "/" + clean + ".png";
    if (!std::filesystem::exists(path)) return nullptr;
    // The file is kept and decoded for its first draw; the decoded copy goes once uploaded.
    std::string bytes, error;
    if (!RegularFile::Read(path, bytes, &error, RegularFile::kMaxAssetBytes)) {
        Log::Error("Sprite \"" + name + "\": " + error);
        return nullptr;
    }
    auto texture = Texture2D::FromEncoded(std::move(bytes), &error);
    if (!texture) {
        Log::Error("Sprite \"" + name + "\": cannot decode " + path + ": " + error);
        return nullptr;
    }
    texture->name = path;
    texture->wrapMode = TextureWrapMode::Clamp;
    // Icons are drawn well below their pixel size on phones: mipmaps keep them from shimmering.
    texture->filterMode = FilterMode::Trilinear;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    return sprite;
}

void UiSprites::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Sprite::SetProvider([](const std::string& name) { return UiSprites::Make(name); });
    // Plain-colour images draw from the sheet's white square and batch with the shapes.
    Sprite::Register(Make("ui/White"));
    Sprite::SetPlainSprite("ui/White");
}

}  // namespace engine
