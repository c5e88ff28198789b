// GCC 12 reports a false -Wrestrict inside std::string concatenation when the reflection
// templates for a Ref<> field are inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "game/flow/LoadingScreenBarSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "game/flow/AssetsLoader.h"
#include "game/flow/LevelManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(LoadingScreenBarSystem) {
    t.Field("useLoadScene", &LoadingScreenBarSystem::useLoadScene)
        .Field("sceneId", &LoadingScreenBarSystem::sceneId)
        .Field("waitTime", &LoadingScreenBarSystem::waitTime)
        .Field("root", &LoadingScreenBarSystem::root)
        .Field("bar", &LoadingScreenBarSystem::bar)
        .Field("screenShot", &LoadingScreenBarSystem::screenShot)
        .Field("complateEvents", &LoadingScreenBarSystem::complateEvents)
        .Method("loadingScene", &LoadingScreenBarSystem::loadingScene)
        .Method("loadingLevel", &LoadingScreenBarSystem::loadingLevel)
        .Method("loadingFake", &LoadingScreenBarSystem::loadingFake)
        .Method("InitializeWait", &LoadingScreenBarSystem::InitializeWait);
}

namespace {

// The scenes the game ships, by build index.
const char* const kBuildScenes[] = {"scenes/Game"};

// A scene load reports at most this much until it is allowed to take over.
constexpr float kActivationProgress = 0.9f;

}  // namespace

std::string LoadingScreenBarSystem::SceneBuildPath(int id) {
    const int count = static_cast<int>(std::size(kBuildScenes));
    return id >= 0 && id < count ? kBuildScenes[id] : std::string();
}

void LoadingScreenBarSystem::Start() {
    if (useLoadScene)
        loadingScene(sceneId);
    else
        loadingLevel();
}

void LoadingScreenBarSystem::loadingScene(int id) {
    // The background reader has no speed setting of its own: the scene's read is queued
    // ahead of everything else instead (see LoadingSceneAsync).
    StartCoroutine(LoadingSceneAsync(id));
}

void LoadingScreenBarSystem::loadingLevel() { StartCoroutine(LoadingLevelAsync()); }

void LoadingScreenBarSystem::loadingFake(float seconds) { StartCoroutine(Loading(seconds)); }

void LoadingScreenBarSystem::InitializeWait(float seconds) { StartCoroutine(InitializeWaitRoutine(seconds)); }

void LoadingScreenBarSystem::Fill(float amount) {
    if (bar) bar->fillAmount(amount);
}

void LoadingScreenBarSystem::Complete() {
    if (completed) return;
    completed = true;
    complateEvents.Invoke();
}

engine::Routine LoadingScreenBarSystem::LoadingSceneAsync(int id) {
    co_await engine::NextFrame();
    const std::string path = SceneBuildPath(id);
    if (path.empty()) {
        engine::Log::Error("Loading screen: no scene has build index " + std::to_string(id));
        co_return;
    }
    loadRequest = engine::AssetDatabase::Main().LoadAsync<engine::Prefab>(path);
    loadRequest->priority(AssetsLoader::LOAD_PRIORITY);
    // The new scene takes over in one step: the load counts as done only once activation
    // is allowed, which happens when it first reports 90 %.
    bool allowSceneActivation = false;
    float shown = bar ? bar->fillAmount() : 0.0f;
    for (;;) {
        float p = loadRequest->progress();
        if (!allowSceneActivation) p = std::min(p, kActivationProgress);
        if (allowSceneActivation && loadRequest->isDone()) break;
        if (p >= kActivationProgress) allowSceneActivation = true;
        shown = std::max({shown, 0.5f * p, 0.1f});
        Fill(shown);
        co_await engine::NextFrame();
        AssetsLoader::PollLoads();
    }
    Fill(0.5f);
    auto scene = std::dynamic_pointer_cast<engine::Prefab>(loadRequest->asset());
    loadRequest.reset();
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!scene || !runtime) {
        // The load logged why; the loading screen stays rather than leave nothing on screen.
        engine::Log::Error("Loading screen: the scene " + path + " did not load");
        co_return;
    }
    runtime->LoadSceneAtEndOfFrame("Game", [scene](engine::Scene& next) { scene->Instantiate(next); });
}

engine::Routine LoadingScreenBarSystem::LoadingLevelAsync() {
    co_await engine::NextFrame();
    LevelManager* levels = LevelManager::Instance();
    const int progressIndex = levels ? levels->levelId() : 0;
    const int levelNumber = levels ? levels->currentLevelId() + 1 : 1;
    loadRequest = AssetsLoader::StartLevelLoad(AssetsLoader::LevelPath(LevelType::NORMAL, levelNumber));
    Fill(0.65f);
    for (;;) {
        co_await engine::NextFrame();
        AssetsLoader::PollLoads();
        if (loadRequest->isDone()) break;
        Fill(0.8f);
    }
    LevelReferance level = AssetsLoader::LevelOf(*loadRequest);
    loadRequest.reset();
    // Handed over only while it is still the player's level, so the first build finds it.
    levels = LevelManager::Instance();
    if (levels && level && levels->levelId() == progressIndex) levels->currentLevel(level);
    level = LevelReferance();
    AssetsLoader::ReleaseUnused();
    Complete();
    Fill(1.0f);
    co_await engine::NextFrame();
    StartCoroutine(FadeOut());
}

engine::Routine LoadingScreenBarSystem::Loading(float seconds) {
    co_await engine::WaitForSeconds(0.5f);
    float timer = 0.0f;
    for (;;) {
        timer += engine::Random::Range(1.0f, 2.0f) * engine::Time::deltaTime();
        float fill = seconds > 0.0f ? std::max(timer / seconds, 0.1f) : 1.0f;
        if (fill >= 0.95f) {
            Complete();
            fill = 1.0f;
        }
        Fill(fill);
        if (timer >= seconds) {
            StartCoroutine(FadeOut());
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine LoadingScreenBarSystem::FadeOut() {
    engine::RawImage* image = screenShot ? screenShot->GetComponent<engine::RawImage>() : nullptr;
    if (image) {
        if (!screenTexture) {
            auto current = std::dynamic_pointer_cast<engine::RenderTexture>(image->texture());
            screenTexture = current ? current
                                    : std::make_shared<engine::RenderTexture>(
                                          std::max(1, engine::SceneRenderer::screenWidth()),
                                          std::max(1, engine::SceneRenderer::screenHeight()), 0);
        }
        engine::SceneRenderer::CaptureScreenIntoRenderTexture(*screenTexture);
        image->texture(screenTexture);
        // The GL back end's captures are upright: no flip.
        engine::Transform* t = image->transform();
        engine::Vector3 s = t->localScale();
        t->localScale({s.x, std::fabs(s.y), s.z});
        image->color.a = 1.0f;
    }
    if (screenShot) screenShot->SetActive(true);
    if (root && root->transform()->childCount() > 0) {
        engine::Transform* screen = root->transform()->GetChild(0);
        for (int i = 0; i < 2 && i < screen->childCount(); ++i)
            screen->GetChild(i)->gameObject()->SetActive(false);
    }
    const engine::Ref<engine::RawImage> fading(image);  // may go with its object while we wait
    for (float elapsed = 0.0f; elapsed < FADE_DURATION;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        if (fading) fading->color.a = std::max(0.0f, 1.0f - elapsed / FADE_DURATION);
    }
    if (screenShot) screenShot->SetActive(false);
    // The picture is gone from the screen: its texture (a whole screen of pixels) goes too.
    if (fading) fading->texture(nullptr);
    screenTexture.reset();
    co_await engine::NextFrame();
    if (root) engine::Destroy(root.get());
}

engine::Routine LoadingScreenBarSystem::InitializeWaitRoutine(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    initWaitExit = true;
}

}  // namespace com::quivo::game
