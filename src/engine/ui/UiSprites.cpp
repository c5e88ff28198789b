#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// A white texture whose alpha is coverage(x, y) for pixel centres.
std::shared_ptr<Texture2D> Shape(int size, const std::function<float(float, float)>& coverage) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    auto t = std::make_shared<Texture2D>(size, size, std::move(rgba));
    t->wrapMode = TextureWrapMode::Clamp;
    t->filterMode = FilterMode::Bilinear;
    return t;
}

// Signed distance from a rounded square of side `size` inset by `inset`, corner radius r.
float RoundedDistance(float x, float y, float size, float inset, float r) {
    const float half = size * 0.5f - inset;
    const float qx = std::fabs(x - size * 0.5f) - (half - r);
    const float qy = std::fabs(y - size * 0.5f) - (half - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<Sprite> Make(const std::string& name, std::shared_ptr<Texture2D> texture, float border) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = border;
    return s;
}

}  // namespace

std::shared_ptr<Sprite> UiSprites::Make(const std::string& name) {
    if (name == "ui/White") return engine::Make(name, Shape(4, [](float, float) { return 1.0f; }), 0);
    if (name == "ui/RoundedRect") {
        return engine::Make(name, Shape(96, [](float x, float y) { return 0.5f - RoundedDistance(x, y, 96, 0, 32); }), 32);
    }
    if (name == "ui/Circle") {
        return engine::Make(name, Shape(128, [](float x, float y) {
            return 0.5f - (std::hypot(x - 64.0f, y - 64.0f) - 63.0f);
        }), 0);
    }
    if (name == "ui/Ring") {
        return engine::Make(name, Shape(128, [](float x, float y) {
            const float d = std::hypot(x - 64.0f, y - 64.0f);
            return std::min(0.5f - (d - 63.0f), 0.5f + (d - 51.0f));
        }), 0);
    }
    if (name == "ui/Shadow") {
        // Coverage falls off over 24 px outside a rounded square: a soft drop shadow.
        return engine::Make(name, Shape(128, [](float x, float y) {
            const float d = RoundedDistance(x, y, 128, 24, 24);
            const float t = std::clamp(1.0f - d / 24.0f, 0.0f, 1.0f);
            return d <= 0 ? 1.0f : t * t * (3.0f - 2.0f * t);
        }), 56);
    }
    // A picture under the asset root.
    std::string path = Application::assetRoot() + "/" + name + ".png";
    if (!std::filesystem::exists(path)) path = std::string(CIRRUS_DEFAULT_ASSETS) + "/" + name + ".png";
    if (!std::filesystem::exists(path)) return nullptr;
    auto texture = Texture2D::LoadImage(path);
    if (!texture) return nullptr;
    texture->wrapMode = TextureWrapMode::Clamp;
    return engine::Make(name, std::move(texture), 0);
}

void UiSprites::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Sprite::SetProvider([](const std::string& name) { return UiSprites::Make(name); });
}

}  // namespace engine
