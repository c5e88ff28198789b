// GameManager: building a level instance from its template, the freeze frame that hides the
// rebuild, and the moves between levels (next, restart, replay, skip, extra levels).
#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ball/DetectionZone.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/Localization.h"
#include "game/presentation/QualityManager.h"
#include "game/services/AppMetrica.h"
#include "game/skins/CharacterManager.h"
#include "game/track/CurvePlatform.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// The number is used for EX_LEVEL titles alone; the other types ignore it.
std::string LevelTitle(LevelType type, int exLevelNumber) {
    switch (type) {
        case LevelType::NORMAL:
            return Localization::Text("level_word");
        case LevelType::BONUS:
            return "Bonus Level";
        case LevelType::SUPER_BONUS:
            return "Extra Bonus";
        case LevelType::CHALLENGE:
            return "Challenge";
        case LevelType::RACE:
            return "Ghost Race";
        case LevelType::PORTAL:
            // The dotless i is how the Turkish and Russian titles are written.
            return Localization::systemLanguage() == engine::SystemLanguage::English ? "Ring Portal Race"
                                                                                     : "Rıng Portal Race";
        case LevelType::EX_LEVEL:
            return Localization::Text("level_word") + " " + std::to_string(exLevelNumber);
    }
    return Localization::Text("level_word");
}

// The fixed look of an extra level type, -1 for the progress theme.
int ExtraLevelTheme(LevelType type) {
    if (type == LevelType::CHALLENGE || type == LevelType::EX_LEVEL) return 0;
    return type == LevelType::RACE ? 1 : -1;
}

}  // namespace

// Puts a picture of the last screen over the game and stops time; CreateLevel calls it before
// touching any level, and ResumeRender undoes it. If the overlay is already up, its picture is
// kept, because a new capture could only show the overlay itself.
void GameManager::FreezeFrame() {
    if (!Restart_UI || Restart_UI->activeSelf()) {
        engine::Time::timeScale(0.0f);
        return;
    }
    engine::Transform* overlay = Restart_UI->transform();
    engine::RawImage* image = overlay->childCount() > 0
                                  ? overlay->GetChild(0)->gameObject()->GetComponent<engine::RawImage>()
                                  : nullptr;
    // Before anything was drawn there is no picture to hold: the first build happens under
    // the loading screen, and copying a frame nobody sees cost the first frame a shader
    // compile on a software GL. The overlay stays clear until a real capture.
    if (image) image->enabled(engine::SceneRenderer::frameNumber() > 0);
    if (image && image->enabled()) {
        // One texture serves every capture; the capture resizes it to the screen.
        if (!freezeTexture) {
            // A render texture already assigned to the image is reused. The cast gives null for a
            // missing texture or one of another kind, and then a new one is made, at least 1 by 1
            // so that a screen size of zero still gives valid dimensions.
            auto current = std::dynamic_pointer_cast<engine::RenderTexture>(image->texture());
            freezeTexture = current ? current
                                    : std::make_shared<engine::RenderTexture>(
                                          std::max(1, engine::SceneRenderer::screenWidth()),
                                          std::max(1, engine::SceneRenderer::screenHeight()), 0);
        }
        engine::SceneRenderer::CaptureScreenIntoRenderTexture(*freezeTexture);
        image->texture(freezeTexture);
        // The GL back end's captures are upright: no flip.
        engine::Transform* t = image->transform();
        // Taking the absolute value drops a vertical flip left in the scene: a y scale of -1
        // becomes 1, and 1 stays 1.
        engine::Vector3 s = t->localScale();
        t->localScale({s.x, std::fabs(s.y), s.z});
    }
    Restart_UI->SetActive(true);
    engine::Time::timeScale(0.0f);
}

// Any pending wait is dropped first, so two rebuilds in a row keep the overlay up until the later
// one has had its full delay.
void GameManager::ResumeRender() {
    StopCoroutine(resumeRenderRoutine);
    resumeRenderRoutine = StartCoroutine(ResumeRenderRoutine());
}

engine::Routine GameManager::ResumeRenderRoutine() {
    // The wait must run on real time: FreezeFrame has set the time scale to 0, and a wait on
    // scaled time would not end.
    co_await engine::WaitForSecondsRealtime(0.06f);
    co_await engine::WaitForEndOfFrame();
    if (QualityManager* quality = QualityManager::Instance()) quality->ClosefitRefresh();
    if (Restart_UI) Restart_UI->SetActive(false);
    engine::Time::timeScale(1.0f);
}

// Clears the parent of everything but the current level and the parked one. Children without a
// Level component go too.
void GameManager::DestroyOtherLevels() {
    if (!levelsParent) return;
    engine::Transform* parent = levelsParent->transform();
    // The children are gathered first because destroying one at once changes the child list, and a
    // loop by index over that list would skip its neighbour.
    std::vector<GameObject*> doomed;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        Level* l = child->GetComponent<Level>();
        if (l && (l == level.get() || l == levelEx.get())) continue;
        doomed.push_back(child);
    }
    // At once, so the search through the parent sees only live levels.
    for (GameObject* child : doomed) {
        child->SetActive(false);
        engine::DestroyImmediate(child);
    }
}

// Clones the template for the requested type and makes the copy the current level. A normal level
// uses the manager's current template and ignores extraLeveId; the other types ask their own
// manager for that number. Without a template it logs and returns, and CreateLevel has already
// emptied level by then, which is why later steps test it.
void GameManager::BuildInstance(LevelType type, int extraLeveId) {
    LevelManager* levels = LevelManager::Instance();
    Level* templ = nullptr;
    // Declared out here because templ is taken from it and is still used after the branch has
    // ended.
    LevelReferance extraTemplate;
    if (levels && type == LevelType::NORMAL) {
        templ = levels->currentLevel();
    } else if (levels) {
        if (levelExtraManager* extra = levels->ExtraManager(type)) {
            extraTemplate = extra->getlevel(extraLeveId);
            templ = extraTemplate.level();
        }
    }
    if (!templ) {
        engine::Log::Error("No level template for type " + LevelTypeName(type) + " number " +
                           std::to_string(extraLeveId));
        return;
    }
    engine::Scene* scene = engine::Scene::active();
    GameObject* source = templ->gameObject();
    // Of the template's placement only the height survives: one standing at (12, 3, 40) gives a
    // copy at (0, 3, 0), unrotated and at scale one.
    const float height = source->transform()->localPosition().y;
    // The source is switched off before cloning so that the copy starts switched off as well and
    // can be placed and given its type before its components wake.
    source->SetActive(false);
    GameObject* copy = scene->Instantiate(source, levelsParent ? levelsParent->transform() : nullptr);
    copy->transform()->localPosition({0.0f, height, 0.0f});
    copy->transform()->localRotation(engine::Quaternion::identity());
    copy->transform()->localScale(engine::Vector3::one());
    Level* built = copy->GetComponent<Level>();
    built->levelType = type;
    // Platforms sweep their meshes and colliders as they are switched on.
    copy->SetActive(true);
    level = built;
    if (movingBall && movingBall->smoothFollowCamera) movingBall->smoothFollowCamera->PortalSetup();
    // Inactive platforms are included, so one that is switched on later already has its material.
    // Entry 0 is for fences and entry 1 for the rest; if the list is too short, the colliders keep
    // what they had.
    for (auto* platform : copy->GetComponentsInChildren<BezierCurve::CurvePlatform>(true)) {
        const size_t index = platform->IsFence() ? 0 : 1;
        if (index >= physicMaterials.size()) continue;
        for (auto* collider : platform->gameObject()->GetComponents<engine::MeshCollider>())
            collider->sharedMaterial(physicMaterials[index]);
    }
}

// Zeroes the counts of the attempt and redraws their labels. It has to run after the level is in
// place, because the title of an EX_LEVEL reads its number from there, and before HideTakenKeys,
// which may raise keyCollected again.
void GameManager::ResetCounters(LevelType type) {
    keyCollected = 0;
    coinsCollected = 0;
    if (coinCollectedText) coinCollectedText->text("+0");
    for (auto& text : levelCompleteCollectedTexts)
        if (text) text->text("0");
    portalCollected = 0;
    for (auto& text : portalCollectedTexts) {
        if (!text) continue;
        text->text("= 0");
        // The parent is switched rather than the label, so whatever sits beside the number appears
        // and disappears with it.
        if (engine::Transform* parent = text->transform()->parent())
            parent->gameObject()->SetActive(type == LevelType::PORTAL);
    }
    LevelManager* levels = LevelManager::Instance();
    for (auto& text : levelIdTexts) {
        if (!text) continue;
        text->gameObject()->SetActive(type == LevelType::NORMAL);
        if (type != LevelType::NORMAL) continue;
        // The stored index counts from 0 and the player's number from 1, so index 0 reads "1".
        text->text(std::to_string(levelId() + 1));
        if (levels) levels->UpdateLevelInfoDots();
    }
    const std::string title = LevelTitle(type, level ? level->levelId : 0);
    for (auto& text : levelTexts) {
        if (!text) continue;
        text->text(title);
        text->color = type == LevelType::NORMAL ? engine::Color::white() : engine::Color::yellow();
    }
}

// The list keeps the order of the search, and HideTakenKeys goes by position in it.
std::vector<DetectionZone*> GameManager::ActiveKeyZones() {
    std::vector<DetectionZone*> keys;
    if (!level) return keys;
    for (DetectionZone* zone : level->gameObject()->GetComponentsInChildren<DetectionZone>())
        if (zone->keyAdd) keys.push_back(zone);
    return keys;
}

void GameManager::HideTakenKeys(LevelType type) {
    std::vector<DetectionZone*> keys = ActiveKeyZones();
    if (type != LevelType::NORMAL) {
        // Keys are found in normal levels only.
        for (DetectionZone* zone : keys) zone->gameObject()->SetActive(false);
        return;
    }
    // The saved record is read once per manager; after that ReplayLevel keeps the members current.
    // An empty save gives level 0 with 0 keys, which hides nothing.
    if (!replayFirst) {
        replayFirst = true;
        replayLevelId = PlayerPrefs::GetInt(REPLAY_LEVEL_ID_KEY, 0);
        replayKeyCollected = PlayerPrefs::GetInt(REPLAY_KEY_COUNT_KEY, 0);
    }
    keyCollected = 0;
    // The count applies only to the level named in the replay record. With 2 keys on record and 3
    // in the level, the first two in the list are hidden and keyCollected starts at 2, so the next
    // pickup makes 3.
    if (replayLevelId == levelId()) keyCollected = PlayerPrefs::GetInt(REPLAY_KEY_COUNT_KEY, 0);
    // Keys taken before a replay cannot be taken twice.
    for (int i = 0; i < keyCollected && i < static_cast<int>(keys.size()); ++i)
        keys[static_cast<size_t>(i)]->gameObject()->SetActive(false);
}

// The one path by which a level comes into play. It freezes the picture, puts away the old level,
// builds or resumes the new one, resets counters, ball, lives and banners for it, and finally
// schedules the unfreeze. A type value that is not a LevelType is treated as NORMAL.
void GameManager::CreateLevel(int levelTypeValue, int extraLeveId) {
    const LevelType type =
        IsLevelType(levelTypeValue) ? static_cast<LevelType>(levelTypeValue) : LevelType::NORMAL;
    // A portal may have put another world's ball on: the player's own comes back.
    if (movingBall && movingBall->smoothFollowCamera && movingBall->smoothFollowCamera->usePortal &&
        CharacterManager::Instance() && CharacterManager::currentCharacter)
        CharacterManager::Instance()->CharacterUpdateAll(CharacterManager::currentCharacter.get());
    // Set ahead of the later steps because health, CheckUIButtons and skipLevelMenuActive read
    // this member instead of taking the type as an argument.
    levelType = type;
    FreezeFrame();
    // RedrawCoins prints the coins member, so the wallet's balance is copied before the redraw.
    if (CoinManager* wallet = CoinManager::Instance()) coins = wallet->coins();
    RedrawCoins();
    // The theme index is the level index divided by four and rounded down: 0 to 3 give 0, 4 to 7
    // give 1. The extra-level look is applied further down, once the level exists.
    LevelThemeManager* themes = LevelThemeManager::Instance();
    // A new look every four normal levels.
    if (themes) themes->levelTheme(static_cast<int>(std::floor(static_cast<float>(levelId()) * 0.25f)));

    if (level) {
        level->gameObject()->SetActive(false);
        if (type != LevelType::NORMAL) {
            // A normal level is parked in levelEx, switched off but alive, so the player can come
            // back to it. An extra level is not kept: going from one extra level to another
            // destroys the first and leaves the parked one alone.
            if (level->levelType == LevelType::NORMAL) {
                levelEx = level.get();
            } else {
                engine::DestroyImmediate(level->gameObject());
            }
            level.Reset();
        } else {
            // On the way back to a normal level the one being left is destroyed, unless it is the
            // parked level itself. level then points to the parked level, or to nothing, in which
            // case a new one is built below.
            if (level.get() != levelEx.get()) engine::DestroyImmediate(level->gameObject());
            level = levelEx.get();
        }
    }
    // Must come after the swap above, since it spares exactly what level and levelEx now hold.
    DestroyOtherLevels();

    // Extra levels are built afresh each time; a normal one is built only when none is parked. So
    // normal, bonus, normal returns to the first instance, whereas normal followed by normal
    // rebuilds it.
    if (type != LevelType::NORMAL || !levelEx) {
        BuildInstance(type, extraLeveId);
    } else {
        // The parked normal level resumes as it was left.
        level = levelEx.get();
        // The parking slot is emptied, so the next normal rebuild does not take this level for a
        // parked one.
        levelEx.Reset();
        level->gameObject()->SetActive(true);
        // BuildInstance does this for new levels; a resumed level skips that method and needs the
        // call here.
        if (movingBall && movingBall->smoothFollowCamera) movingBall->smoothFollowCamera->PortalSetup();
    }

    ResetCounters(type);
    CheckUIButtons(true);
    keysCurrent(std::min(KeyManager::Instance() ? KeyManager::Instance()->keys() : 0, 3));
    if (movingBall) {
        GameObject* start = FirstCheckPoint();
        // The old checkpoint may lie in the level just left, so it is cleared before the first
        // checkpoint of the new one is handed over.
        movingBall->checkPoint.Reset();
        movingBall->CheckPoint(start, false);
        movingBall->SetBallScaleFirst();
        movingBall->Restart(true);
    }
    levelTimeStart = false;
    levelTime = 0.0f;
    // Normal and bonus levels start without a skip button. For the other bonus-like types the call
    // hides both buttons itself, whatever is passed.
    skipLevelMenuActive(type != LevelType::NORMAL && type != LevelType::BONUS);
    // Depends on level and levelType being final, because health decides from them whether lives
    // count at all.
    HealthRestart();
    HidePopUpBanners();
    if (themes) themes->SetLevelThemeExtraLevel(ExtraLevelTheme(type));
    // Hidden for every new level; RestartLevel shows it again afterwards when it was asked for a
    // replay.
    if (raceStartUI) {
        raceStartUI->SetActive(false);
        if (raceStartUI->transform()->childCount() > 0)
            raceStartUI->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
    HideTakenKeys(type);
    ResumeRender();
}

// Builds whatever normal level the progress index names and does not advance it. SkipLevel and
// LevelSelect therefore move the index before calling.
void GameManager::NextLevel() {
    // A completion sequence still waiting belongs to the old level and must not carry on over the
    // new one.
    StopCoroutine(completeRoutine);
    completeRoutine = {};
    CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
    if (movingBall) movingBall->Restart(true);
    SetMenuUI(MenuId::Start);
    gamePause(true);
    gameState(GameState::Create);
}

// All restarts end here. The level is created first because CreateLevel hides raceStartUI, which
// is then shown for a replay. If both flags are set, restart decides the menu, while replay still
// decides raceStartUI.
void GameManager::RestartLevel(int type, int extraLevelId, bool replay, bool restart) {
    StopCoroutine(completeRoutine);
    completeRoutine = {};
    CreateLevel(type, extraLevelId);
    if (movingBall) movingBall->Restart(true);
    if (rateUs_UI) rateUs_UI->SetActive(false);
    if (noBallslUI) noBallslUI->SetActive(false);
    HidePopUpBanners();
    gamePause(true);
    gameState(GameState::Create);
    SetMenuUI(restart  ? MenuId::GiveUpRestartRequest
              : replay ? MenuId::ReplayRequest
                       : MenuId::RestartRequest);
    if (raceStartUI) {
        raceStartUI->SetActive(replay);
        if (raceStartUI->transform()->childCount() > 0)
            raceStartUI->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
}

// Restarts the level being played, with an extra level's number taken from its manager. For normal
// levels the number stays 0, and BuildInstance does not use it.
void GameManager::RestartLevel(bool replay, bool restart) {
    int id = 0;
    if (levelType != LevelType::NORMAL)
        if (LevelManager* levels = LevelManager::Instance())
            if (levelExtraManager* extra = levels->ExtraManager(levelType)) id = extra->levelOpenId();
    RestartLevel(static_cast<int>(levelType), id, replay, restart);
}

void GameManager::RestartLevel() { RestartLevel(false, false); }

void GameManager::RestartLevelExtra(int type, int extraLevelId, bool replay) {
    RestartLevel(type, extraLevelId, replay, false);
}

// Takes back the result of a finished level but builds nothing; ReplayLevelCloseAds does the
// rebuild. Coins are returned for every type, while the index and the key record concern normal
// levels only.
void GameManager::ReplayLevel() {
    // The payout handed back, the index moved back and the replay record: one save.
    PlayerPrefs::Batch replay;
    if (CoinManager* wallet = CoinManager::Instance()) wallet->coins(wallet->coins() - coinsCollected);
    if (levelType != LevelType::NORMAL) return;
    // The index moves back before it is recorded: if completion left it at 8, the record names 7,
    // and HideTakenKeys matches it when level 7 is rebuilt. keyCollected has to be saved now,
    // because CreateLevel zeroes it.
    levelId(levelId() - 1);
    replayLevelId = levelId();
    replayKeyCollected = keyCollected;
    PlayerPrefs::SetInt(REPLAY_LEVEL_ID_KEY, replayLevelId);
    PlayerPrefs::SetInt(REPLAY_KEY_COUNT_KEY, replayKeyCollected);
    PlayerPrefs::Save();
}

void GameManager::ReplayLevelCloseAds() { RestartLevel(true, false); }

// Reports how the attempt ended. It must run before any rebuild, since CreateLevel resets the
// coins, time and lives it reads. Time is cut to whole seconds, so 12.9 is logged as 12.
void GameManager::CloseAttempt(const char* result) {
    levelDatas.level_coin_up = coinsCollected;
    levelDatas.level_time = static_cast<int>(levelTime);
    levelDatas.level_health_total = _health;
    levelDatas.level_result = result;
    if (AppMetrica* metrica = AppMetrica::Instance()) metrica->LogLevelEnd(levelDatas);
    levelTimeStart = false;
}

void GameManager::RestartLevelCloseAds() {
    CloseAttempt("lose");
    RestartLevel(false, true);
}

// Holds the picture and stops time until SkipLevelAdsClose is called, so the two belong together.
void GameManager::SkipLevelAdsOpen() { FreezeFrame(); }

void GameManager::SkipLevelAdsClose() {
    ResumeRender();
    engine::Log::Info("Close");
}

void GameManager::SkipLevel() {
    CloseAttempt("leave");
    // Skipping an extra level leaves it; the normal level parked behind it is the old number's.
    if (LevelManager* levels = LevelManager::Instance())
        if (levelExtraManager* extra = levels->ExtraManager(levelType)) extra->LevelExit();
    // Comes before NextLevel, which would otherwise find the parked level and resume the old
    // number although the index has moved on.
    DropParkedLevel();
    levelId(levelId() + 1);
    uiID = MenuId::Complete;
    NextLevel();
}

// The game is paused in the Create state before the type is checked, so even a rejected type
// leaves it paused. Accepted types are 1 to 6, and the manager is told which number opens before
// the level is built.
void GameManager::ExtraLevelOpen(int t) {
    gamePause(true);
    gameState(GameState::Create);
    if (t < 1 || t > 6) return;
    LevelManager* levels = LevelManager::Instance();
    levelExtraManager* extra = levels ? levels->ExtraManager(static_cast<LevelType>(t)) : nullptr;
    if (!extra) return;
    const int id = extra->getLevelId();
    extra->LevelOpen(id);
    RestartLevel(t, id, false, false);
}

void GameManager::ExtraLevelComplete() {
    if (LevelManager* levels = LevelManager::Instance())
        if (levelExtraManager* extra = levels->ExtraManager(levelType)) extra->LevelComplete();
}

void GameManager::ExtraLevelExit() {
    if (LevelManager* levels = LevelManager::Instance())
        if (levelExtraManager* extra = levels->ExtraManager(levelType)) extra->LevelExit();
    // The index is passed unchanged, so LevelSelect does not drop the parked level and CreateLevel
    // resumes it.
    LevelSelect(levelId());
}

void GameManager::LevelSelect(int progressIndex) {
    StopCoroutine(completeRoutine);
    completeRoutine = {};
    const int before = levelId();
    levelId(progressIndex);
    // The index is read back instead of compared with progressIndex, so the test follows what the
    // setter really stored. An unchanged index keeps a parked level; a changed one discards it.
    if (levelId() != before) {
        // A jump away from an extra level leaves it, and the parked level is the old number's.
        if (LevelManager* levels = LevelManager::Instance())
            if (levelExtraManager* extra = levels->ExtraManager(levelType)) extra->LevelExit();
        DropParkedLevel();
    }
    if (rateUs_UI) rateUs_UI->SetActive(false);
    if (noBallslUI) noBallslUI->SetActive(false);
    HidePopUpBanners();
    uiID = MenuId::Complete;
    NextLevel();
}

}  // namespace com::quivo::game
