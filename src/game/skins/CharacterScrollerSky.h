#pragma once
// CharacterScrollerSky: the sky browser of the shop. It previews skies on the level itself
// (sky 0 is never offered; the row wraps from the last sky to 1), and offers to select an
// owned sky, buy a locked one, or try one for the current level. A tried sky stays in the
// level until the progress index changes; the next time the browser opens after that, it
// shows the saved sky again.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace com::quivo::game {

class CharacterSky;

class CharacterScrollerSky : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> backButton, unlockButton, selectButon, selectedButon, tryButon,
        tryAdsButon;
    engine::Ref<engine::Text> unlockCoinText;
    int currentCharacterIndex = 0;  // the previewed sky
    float selectionCharacter = 0.0f;
    bool quitting = false;
    int tryCharacterLevel = -1;  // progress index at which a sky was tried
    int tryCharacterId = -1;     // the sky being tried

    void NextCharacter();
    void PrevCharacter();
    // Buys the previewed sky (refused when the coins do not reach its price) and selects it.
    void UnlockCharacter();
    void SelectCharacter();
    void TryCharacter();
    // Reward of the try-sky video.
    void TryCharacterAds();
    void Exit();
    void ButtonStatus();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationQuit() override { quitting = true; }

private:
    CharacterSky* Previewed();
    void Camera(float t);
    void Try(const char* tryType);
};

}  // namespace com::quivo::game
