#pragma once
// One level theme: the sun, the fog and the textures and colours of the track materials.
// Themes are authored data, listed by a LevelThemeContainer ("themes/LevelThemes") or by a
// sky skin's own list (the fixed looks of the extra level types). Shared and read-only.
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace engine {
class Texture2D;
}

namespace com::quivo::game {

struct LevelTheme {
    engine::Vector3 sunRotation;  // local Euler angles of the sun object, degrees
    engine::Color sunColor = engine::Color::white();
    float sunShadowStrength = 0.5f;                   // authored only: the sun always gets 0.75
    engine::Color fogColor = engine::Color::white();  // fog and the listed cameras' background
    // "_MainTex" of the matching material lists of LevelThemeManager; null leaves white.
    std::shared_ptr<engine::Texture2D> platformTexture1, platformTexture2, platformTexture3;
    std::shared_ptr<engine::Texture2D> fenceTexture1, fenceTexture2, fenceTexture3;
    std::shared_ptr<engine::Texture2D> bannerTexture1;
    std::shared_ptr<engine::Texture2D> finishBannerTexture1;
    engine::Color arrow1Color = engine::Color::white();     // "_Color" of arrowMaterials1
    engine::Color tabToPlayColor = engine::Color::white();  // tint of the tap-to-play buttons
};

// The theme list asset ("LevelThemeContainer" kind): {"levelThemes": [ {LevelTheme}, … ]},
// textures as "asset:textures/Name". A bad field fails the whole file.
class LevelThemeContainer : public engine::Asset {
public:
    std::vector<LevelTheme> levelThemes;
};

}  // namespace com::quivo::game
