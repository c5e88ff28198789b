/*
 * Brings the game up and then drives the player ball through each frame and physics step. Awake
 * registers the ball link and runs StartUp, which applies the saved settings, prepares the ball
 * and its skin, sets the sky and builds the first level; Start then pauses the game and opens the
 * start menu. From there the game state decides what the update hooks do with the ball: it is
 * steered in play, rolls on after the finish and is held still otherwise. OnDestroy withdraws the
 * link that Awake gave out.
 */
#include "game/flow/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ball/MovingBall.h"
#include "game/economy/RewardCoin.h"
#include "game/economy/SlotMachine.h"
#include "game/flow/ExtraLevelButtonUI.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MenuId.h"
#include "game/foundation/InputManager.h"
#include "game/presentation/LevelThemeManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/services/AppVersionManager.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

// Registers fields and methods under string names. The strings are independent of the C++
// identifiers, so renaming a member leaves its registered name as it was unless the string is
// changed too. Overloaded methods need the static_cast, because the address of an overloaded name
// is ambiguous without a target type.
CIRRUS_REFLECT(GameManager) {
    t.Field("healthFirst", &GameManager::healthFirst)
        .Field("superBonusRewardMultiply", &GameManager::superBonusRewardMultiply)
        .Field("cameraRotationType", &GameManager::cameraRotationType)
        .Field("movingBall", &GameManager::movingBall)
        .Field("levelsParent", &GameManager::levelsParent)
        .Field("physicMaterials", &GameManager::physicMaterials)
        .Field("animationUI", &GameManager::animationUI)
        .Field("tapToPlayUI", &GameManager::tapToPlayUI)
        .Field("mainUI", &GameManager::mainUI)
        .Field("coinsUI", &GameManager::coinsUI)
        .Field("keysUI", &GameManager::keysUI)
        .Field("gameBarUI", &GameManager::gameBarUI)
        .Field("pauseUI", &GameManager::pauseUI)
        .Field("continueUI", &GameManager::continueUI)
        .Field("completeUI", &GameManager::completeUI)
        .Field("rateUs_UI", &GameManager::rateUs_UI)
        .Field("customUI", &GameManager::customUI)
        .Field("skipLevelUI", &GameManager::skipLevelUI)
        .Field("skipLevelChallengeUI", &GameManager::skipLevelChallengeUI)
        .Field("noBallslUI", &GameManager::noBallslUI)
        .Field("exelentMenuUI", &GameManager::exelentMenuUI)
        .Field("infoMenuUI", &GameManager::infoMenuUI)
        .Field("coinInfoMenuUI", &GameManager::coinInfoMenuUI)
        .Field("Restart_UI", &GameManager::Restart_UI)
        .Field("raceStartUI", &GameManager::raceStartUI)
        .Field("characterSelectionUI", &GameManager::characterSelectionUI)
        .Field("coinText", &GameManager::coinText)
        .Field("coinCollectedText", &GameManager::coinCollectedText)
        .Field("slotMachine", &GameManager::slotMachine)
        .Field("levelTexts", &GameManager::levelTexts)
        .Field("levelIdTexts", &GameManager::levelIdTexts)
        .Field("levelCompleteCollectedTexts", &GameManager::levelCompleteCollectedTexts)
        .Field("portalCollectedTexts", &GameManager::portalCollectedTexts)
        .Field("healths", &GameManager::healths)
        .Field("keyIcons", &GameManager::keyIcons)
        .Field("keysSprite_Fill", &GameManager::keysSprite_Fill)
        .Field("keysSprite_Empty", &GameManager::keysSprite_Empty)
        .Field("musicOnBtn", &GameManager::musicOnBtn)
        .Field("musicOffBtn", &GameManager::musicOffBtn)
        .Field("soundOnBtn", &GameManager::soundOnBtn)
        .Field("soundOffBtn", &GameManager::soundOffBtn)
        .Field("vibrateOnBtn", &GameManager::vibrateOnBtn)
        .Field("vibrateOffBtn", &GameManager::vibrateOffBtn)
        .Field("extraLevelButtonUI", &GameManager::extraLevelButtonUI)
        .Field("UnlockSkinExit", &GameManager::UnlockSkinExit)
        .Method("TapToPlay", &GameManager::TapToPlay)
        .Method("RaceStart", &GameManager::RaceStart)
        .Method("GameComplete", &GameManager::GameComplete)
        .Method("Restart", &GameManager::Restart)
        .Method("RestartEvent", &GameManager::RestartEvent)
        .Method("CheckPoint", &GameManager::CheckPoint)
        .Method("HealthUp", &GameManager::HealthUp)
        .Method("HealthDown", &GameManager::HealthDown)
        .Method("HealthRefill", &GameManager::HealthRefill)
        .Method("HealthRestart", &GameManager::HealthRestart)
        .Method("AddKey", &GameManager::AddKey)
        .Method("AddBall", &GameManager::AddBall)
        .Method("AddPortal", &GameManager::AddPortal)
        .Method("AdOpen", &GameManager::AdOpen)
        .Method("BreakCamera", &GameManager::BreakCamera)
        .Method("SetBall", &GameManager::SetBall)
        .Method("SetTrail", &GameManager::SetTrail)
        .Method("ChestRoomClosed", &GameManager::ChestRoomClosed)
        .Method("SetSky", &GameManager::SetSky)
        .Method("SetBallScaleBig", &GameManager::SetBallScaleBig)
        .Method("SetBallScaleSmall", &GameManager::SetBallScaleSmall)
        .Method("SetBallScaleBigAdd", &GameManager::SetBallScaleBigAdd)
        .Method("SetBallScaleSmallAdd", &GameManager::SetBallScaleSmallAdd)
        .Method("DeleteAllKeys", &GameManager::DeleteAllKeys)
        .Method("DeleteAllKeysAndQuit", &GameManager::DeleteAllKeysAndQuit)
        .Method("Quit", &GameManager::Quit)
        .Method("NextLevel", &GameManager::NextLevel)
        .Method("RestartLevel", static_cast<void (GameManager::*)()>(&GameManager::RestartLevel))
        .Method("ReplayLevel", &GameManager::ReplayLevel)
        .Method("ReplayLevelCloseAds", &GameManager::ReplayLevelCloseAds)
        .Method("RestartLevelCloseAds", &GameManager::RestartLevelCloseAds)
        .Method("SkipLevelAdsOpen", &GameManager::SkipLevelAdsOpen)
        .Method("SkipLevelAdsClose", &GameManager::SkipLevelAdsClose)
        .Method("SkipLevel", &GameManager::SkipLevel)
        .Method("ExtraLevelOpen", static_cast<void (GameManager::*)(int)>(&GameManager::ExtraLevelOpen))
        // One method per binding name: the chooser's argument-free form has its own.
        .Method("ExtraLevelOpenUnlocked", static_cast<void (GameManager::*)()>(&GameManager::ExtraLevelOpen))
        .Method("ChallengeLevelOpen", &GameManager::ChallengeLevelOpen)
        .Method("LevelSelect", static_cast<void (GameManager::*)(engine::Text*)>(&GameManager::LevelSelect))
        .Method("LevelSelectBonus", &GameManager::LevelSelectBonus)
        .Method("LevelSelectSuperBonus", &GameManager::LevelSelectSuperBonus)
        .Method("LevelSelectChallenge", &GameManager::LevelSelectChallenge)
        .Method("LevelSelectRace", &GameManager::LevelSelectRace)
        .Method("LevelSelectPortal", &GameManager::LevelSelectPortal)
        .Method("LevelSelectExLevel", &GameManager::LevelSelectExLevel)
        .Method("ExtraLevelExit", &GameManager::ExtraLevelExit)
        .Method("ExtraLevelClose", static_cast<void (GameManager::*)(int)>(&GameManager::ExtraLevelClose))
        .Method("SetMenuUI", &GameManager::SetMenuUI)
        .Method("ShowExelentMenuUI", &GameManager::ShowExelentMenuUI)
        .Method("ShowInfoMenuUI", &GameManager::ShowInfoMenuUI)
        .Method("ShowCoinInfoMenuUI", &GameManager::ShowCoinInfoMenuUI)
        .Method("skipLevelMenuActive",
                static_cast<void (GameManager::*)(bool)>(&GameManager::skipLevelMenuActive))
        .Method("SetUnlockSkinMenu", &GameManager::SetUnlockSkinMenu)
        .Method("SkinUnlock", &GameManager::SkinUnlock)
        .Method("RateUsMenu", &GameManager::RateUsMenu)
        .Method("RateusMenuForce", &GameManager::RateusMenuForce)
        .Method("CardsMenuShow", &GameManager::CardsMenuShow)
        .Method("VibrateTypeNext", &GameManager::VibrateTypeNext)
        .Method("CoinsAddManegerAndUI", &GameManager::CoinsAddManegerAndUI)
        .Method("CoinsRemoveOnlyUI", &GameManager::CoinsRemoveOnlyUI)
        .Method("CoinsRemoveClaimOnlyUI", &GameManager::CoinsRemoveClaimOnlyUI);
}

namespace {
// Skips references that are not set, so a scene may leave out any of the buttons.
void Show(const engine::Ref<engine::GameObject>& go, bool visible) {
    if (go) go->SetActive(visible);
}
}  // namespace

// Gives 0 when there is no LevelManager, which a caller can't tell apart from a real index of 0.
int GameManager::levelId() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->levelId() : 0;
}

// Without a LevelManager the new value is dropped silently.
void GameManager::levelId(int v) {
    if (LevelManager* levels = LevelManager::Instance()) levels->levelId(v);
}

InputManager* GameManager::inputManager() { return InputManager::Instance(); }

// The link is registered before StartUp because StartUp ends by building a level, and that level's
// zones find the game through BallGameLink::Playing.
void GameManager::Awake() {
    BallGameLink::Playing(&ballLink);  // the level's zones report to this game
    StartUp();
}

// The order matters: the ball gets its link before Awaked and its skin after it, the version step
// may change the saved sky before the sky is applied, and the level is built last, once the rest
// is in place.
void GameManager::StartUp() {
    SoundManager* sound = SoundManager::Instance();
    if (sound) sound->PlayMusic(sound->background, true, 1.0f);
    // A missing manager counts as switched on, here and for sound and vibration. Each flag drives
    // a pair of buttons in opposite ways, so exactly one of the two is made visible: with music
    // off, musicOnBtn is hidden and musicOffBtn shown.
    const bool musicOn = !sound || !sound->isMusicOff();
    const bool soundOn = !sound || !sound->isSoundOff();
    VibrationManager* vibration = VibrationManager::Instance();
    const bool vibrateOn = !vibration || !vibration->isVibrationOff();
    Show(musicOnBtn, musicOn);
    Show(musicOffBtn, !musicOn);
    Show(soundOnBtn, soundOn);
    Show(soundOffBtn, !soundOn);
    Show(vibrateOnBtn, vibrateOn);
    Show(vibrateOffBtn, !vibrateOn);

    HealthRestart();
    if (movingBall) {
        // Set before Awaked so that the ball can already reach the game from inside that call.
        movingBall->gameLink = &ballLink;
        movingBall->Awaked();
    }
    LevelThemeManager* themes = LevelThemeManager::Instance();
    AppVersionManager* version = AppVersionManager::Instance();
    if (version && version->appVersionNew) {
        // The first run of a new version moves players off the fallback sky.
        if (themes && themes->levelThemeSkyHDRCurrrent() == 1) themes->levelThemeSkyHDRCurrrent(2);
        // Cleared even when there is no theme manager or the sky was not 1, so the same flag can't
        // trigger the move a second time.
        version->appVersionNew = false;
    }
    // Re-assigning the selections makes their setters apply the stored ball and trail.
    if (CharacterManager* characters = CharacterManager::Instance()) {
        characters->currentCharacterIndex(characters->currentCharacterIndex());
        characters->currentTrailIndex(characters->currentTrailIndex());
        if (movingBall) {
            // Read after the index assignments above, since those setters are what bring the
            // current ball and trail up to date.
            movingBall->SetBall(CharacterManager::currentCharacter.get());
            movingBall->SetTrail(CharacterManager::currentTrail.get());
        }
    }
    // Reads the sky again instead of keeping an earlier value: a player just moved from 1 to 2
    // gets 2 here, and any other saved choice is passed on as it is.
    if (themes) SetSky(themes->levelThemeSkyHDRCurrrent());
    CreateLevel(static_cast<int>(LevelType::NORMAL), 0);
}

// Finishes the start once Awake has built the level: it fills in the camera angle, starts the ball
// and opens the first menu with the game paused and in the Create state.
void GameManager::Start() {
    engine::Log::Info("start");
    // An authored angle of 0 or more is kept. The default of -1 is replaced by the theme's angle,
    // or stays -1 if there is no theme manager.
    if (cameraRotationType < 0)
        if (LevelThemeManager* themes = LevelThemeManager::Instance())
            cameraRotationType = themes->cameraAngle();
    if (movingBall) movingBall->Started();
    gamePause(true);
    gameState(GameState::Create);
    // Has to precede SetMenuUI: with uiID preset, the start menu opens from the complete screen's
    // id, just as it would after a finished level, and not from the initial 0.
    uiID = MenuId::Complete;
    SetMenuUI(MenuId::Start);
}

// Both pointers lead to ballLink, a member of this object, and would dangle once it is gone. Each
// is cleared only while it still points here: if another GameManager has already registered its
// own link, that one must stay in place.
void GameManager::OnDestroy() {
    if (BallGameLink::Playing() == &ballLink) BallGameLink::Playing(nullptr);
    if (movingBall && movingBall->gameLink == &ballLink) movingBall->gameLink = nullptr;
}

// The timer depends on levelTimeStart alone and not on the game state, so whoever ends or suspends
// an attempt has to clear that flag to stop it. The ball, in contrast, is updated only during play
// and after completion.
void GameManager::Update() {
    if (levelTimeStart) levelTime += engine::Time::deltaTime();
    if (movingBall && (isGamePlay() || isGameComplete())) movingBall->Updated();
}

// Chooses between three treatments of the ball by game state. Where input is read, InputDriver
// comes before FixedUpdated, so the physics step works with the input of the same step.
void GameManager::FixedUpdate() {
    MovingBall* ball = movingBall.get();
    if (!ball) return;
    if (isGamePlay()) {
        ball->InputDriver();
        ball->FixedUpdated();
    } else if (isGameComplete()) {
        // The ball keeps rolling over the finish while the completion delay runs; on these
        // levels it rolls on its own.
        if (levelType != LevelType::SUPER_BONUS && levelType != LevelType::PORTAL) ball->InputDriver();
        ball->FixedUpdated();
    } else if (auto* body = ball->GetComponent<engine::Rigidbody>()) {
        // Repeated on every fixed step outside play and completion, because speed picked up since
        // the last step, from gravity for example, would otherwise add up and let the ball drift.
        // Only the linear velocity is reset; spin is left alone.
        body->velocity(engine::Vector3::zero());
    }
}

// Has no state check, unlike the two hooks above: the ball's late update also runs in menus and
// before the first tap.
void GameManager::LateUpdate() {
    if (movingBall) movingBall->LateUpdated();
}

// Goes through the theme manager's setter, so the choice is stored there and this class keeps no
// copy. Without a manager the call does nothing.
void GameManager::SetSky(int skyId) {
    if (LevelThemeManager* themes = LevelThemeManager::Instance()) themes->levelThemeSkyHDRCurrrent(skyId);
}

// Ignored when there is no ball, so zones may call it at any time through the link.
void GameManager::BreakCamera(engine::Transform* target) {
    if (movingBall) movingBall->BreakCamera(target);
}

}  // namespace com::quivo::game
