#pragma once
// SkinShopTabs: the three tabs of the skin shop (balls, trails, skies). Each tab has its page
// on the screen and, for balls and trails, a preview in the 3D scene in front of the camera
// (the ball carousel, the rolling trail dummy); only the open tab's are shown. Opening a tab
// eases the camera into that preview over `blendTime` seconds of real time; closing the shop
// puts everything back (the worn ball, the saved or tried sky, the play camera).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

namespace com::quivo::game {

class SkinShopTabs : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> tabs;      // page of each tab
    std::vector<engine::Ref<engine::GameObject>> previews;  // 3D preview of each tab (may be empty)
    std::vector<engine::Ref<engine::GameObject>> tabMarks;  // "open" look of each tab button
    float blendTime = 0.35f;

    int current() const { return _current; }
    void ShowTab(int index);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Leave(int index);
    void SetBlend(float t);

    int _current = 0;
    float _blend = 0.0f;
};

}  // namespace com::quivo::game
