#pragma once
// The loading screen shown when the game starts: it loads the game scene or the first
// level in the background, fills a progress bar, then fades out over a picture of the
// first game frame and removes itself.
//
// Layout it expects: `root` is the whole loading screen; root's first child holds the
// visible screen (child 0 the backdrop, child 1 the title and bar), hidden when the fade
// starts; `screenShot` is a full-screen RawImage, hidden until the fade.
#include <memory>
#include <string>

#include "engine/assets/AssetRequest.h"
#include "engine/core/Ref.h"
#include "engine/runtime/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class RenderTexture;
}

namespace com::quivo::game {

class LoadingScreenBarSystem : public engine::Behaviour {
public:
    // Seconds the fade from the screenshot to the game takes (scaled time).
    static constexpr float FADE_DURATION = 0.75f;

    // Authored.
    bool useLoadScene = false;                   // true: load scene sceneId; false: load the current level
    int sceneId = 0;                             // build index of the scene to load (see SceneBuildPath)
    float waitTime = 2.0f;                       // seconds of the simulated loading (loadingFake)
    engine::Ref<engine::GameObject> root;        // destroyed at the end
    engine::Ref<engine::Image> bar;              // fill amount 0..1 shows progress
    engine::Ref<engine::GameObject> screenShot;  // full-screen RawImage for the fade
    engine::AuthoredEvent<> complateEvents;      // raised once when the content is ready

    bool initWaitExit = false;  // set by InitializeWait when its wait ends

    // Loads scene sceneId in the background; the loaded scene replaces this one.
    void loadingScene(int sceneId);
    // Loads the current normal level in the background and hands it to LevelManager.
    void loadingLevel();
    // Pretends to load for waitTime seconds (the bar moves at a random pace).
    void loadingFake(float waitTime);
    // After waitTime seconds (scaled time) sets initWaitExit.
    void InitializeWait(float waitTime);

    // The scene file of a build index, empty when there is none.
    static std::string SceneBuildPath(int sceneId);

protected:
    void Start() override;

private:
    engine::Routine LoadingSceneAsync(int sceneId);
    engine::Routine LoadingLevelAsync();
    engine::Routine Loading(float waitTime);
    engine::Routine FadeOut();
    engine::Routine InitializeWaitRoutine(float waitTime);

    void Fill(float amount);
    // Raises complateEvents the first time only.
    void Complete();

    bool completed = false;
    std::shared_ptr<engine::AssetRequest> loadRequest;     // the background load in flight
    std::shared_ptr<engine::RenderTexture> screenTexture;  // kept alive while it is captured into
};

}  // namespace com::quivo::game
