#pragma once
// GameManager: the one controller of play. It drives the player ball (MovingBall) each frame
// and fixed step, owns the game state, the lives and keys of the attempt, the level timer,
// the restart after a fall and the completion sequence, builds level instances from their
// templates and moves between levels.
//
// Files by concern: GameManager.cpp (fields, start-up, per-step driving, forwarders),
// GameManagerState.cpp (state, pause, tap, restart, completion), GameManagerLives.cpp
// (lives, keys, checkpoints, pickups), GameManagerLevel.cpp (building levels, level changes),
// GameManagerRouter.cpp (SetMenuUI: clips, screen layouts, pause, the start of an attempt),
// GameManagerMenu.cpp (skip button, counters, skin-unlock stages, rate-us, the extra-level
// offer, settings), GameManagerBanners.cpp (praise and info banners), GameManagerPayout.cpp
// (payout, coin counters), GameBallLink (what the ball asks of the game).
//
// Lifetime: one per scene (SceneSingleton); level instances it builds live under
// levelsParent until the next build destroys them.
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "game/flow/GameBallLink.h"
#include "game/flow/GameState.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDatas.h"
#include "game/flow/MenuClips.h"
#include "game/foundation/LevelType.h"
#include "game/foundation/SceneSingleton.h"

namespace engine {
class Animation;
class GameObject;
class Image;
class PhysicMaterial;
class RawImage;
class RenderTexture;
class Text;
class Transform;
}  // namespace engine

namespace com::quivo::game {

class DetectionZone;
class ExtraLevelButtonUI;
class InputManager;
class MovingBall;
class RewardCoin;
class SlotMachine;

class GameManager : public SceneSingleton<GameManager> {
public:
    static inline const std::string REPLAY_LEVEL_ID_KEY = "REPLAY_LEVEL_ID";
    static inline const std::string REPLAY_KEY_COUNT_KEY = "REPLAY_KEY_COUNT";
    // Raised with the new menu id after every menu change (screens and clips listen).
    static inline engine::RunEvent<int> MenuChanged{[](int) {}};

    // --- Authored settings ---
    int healthFirst = 5;               // lives at the start of a level; 0 = lives are not counted
    int superBonusRewardMultiply = 2;  // overwritten by the finish zone
    int cameraRotationType = -1;       // camera angle for analytics; -1 = take the theme's

    // --- Scene references (authored) ---
    engine::Ref<MovingBall> movingBall;
    engine::Ref<engine::GameObject> levelsParent;
    // The player of the menu transition clips ("Menu_01" ...), on the interface root.
    engine::Ref<engine::Animation> animationUI;
    // [0] on fence platforms' colliders, [1] on every other platform.
    std::vector<std::shared_ptr<engine::PhysicMaterial>> physicMaterials;
    engine::Ref<engine::GameObject> tapToPlayUI, mainUI, coinsUI, keysUI, gameBarUI, pauseUI, continueUI,
        completeUI, rateUs_UI, customUI, skipLevelUI, skipLevelChallengeUI, noBallslUI, exelentMenuUI,
        infoMenuUI, coinInfoMenuUI, Restart_UI, raceStartUI, characterSelectionUI;
    engine::Ref<engine::Text> coinText, coinCollectedText;
    // The complete screen's multiplier pointer; gets the level's collected coins.
    engine::Ref<SlotMachine> slotMachine;
    std::vector<engine::Ref<engine::Text>> levelTexts, levelIdTexts, levelCompleteCollectedTexts,
        portalCollectedTexts;
    // Life icons; each icon's first child is the filled heart; the first icon's grandparent
    // is the life bar.
    std::vector<engine::Ref<engine::GameObject>> healths;
    std::vector<engine::Ref<engine::Image>> keyIcons;
    std::string keysSprite_Fill, keysSprite_Empty;  // sprite names of the key bar
    engine::Ref<engine::GameObject> musicOnBtn, musicOffBtn, soundOnBtn, soundOffBtn, vibrateOnBtn,
        vibrateOffBtn;
    engine::Ref<ExtraLevelButtonUI> extraLevelButtonUI;  // the extra-level chooser (menu 9)
    engine::Ref<RewardCoin> UnlockSkinExit;              // interstitial when no ball is left to earn

    // --- Run-time state ---
    int uiID = 0;
    LevelType levelType = LevelType::NORMAL;
    engine::Ref<Level> level;    // the instance being played
    engine::Ref<Level> levelEx;  // a normal instance parked while an extra level is played
    bool levelTimeStart = false;
    float levelTime = 0.0f;  // seconds of scaled time
    int keyCollected = 0;
    int coins = 0;           // shown by coinText
    int coinsCollected = 0;  // this attempt
    int portalCollected = 0;
    int exelentMenuUICoin = 0;
    bool skipLevelActive = false;
    bool isAdOpen = false;
    bool replayFirst = false;
    int replayLevelId = 0, replayKeyCollected = 0;
    LevelDatas levelDatas;
    // Authored local positions of the complete screen's children 0/2 (ccp1) and 4 (ccp2),
    // taken at the first completion (ccp).
    bool ccp = false;
    engine::Vector3 ccp1, ccp2;

    // --- State ---
    GameState gameState() const { return _gameState; }
    void gameState(GameState v);
    bool gamePause() const { return _gamePause; }
    void gamePause(bool v);
    bool isGamePlay() const { return _gameState == GameState::Play; }
    bool isGameComplete() const { return _gameState == GameState::Complete; }
    int levelId();
    void levelId(int v);
    InputManager* inputManager();

    void TapToPlay();
    void RaceStart();
    void GameComplete(float time);
    void Restart(RewardCoin* rewardCoin);
    void RestartEvent();
    void AdOpen(bool s) { isAdOpen = s; }

    // --- Lives, keys, checkpoints, pickups ---
    int health() const { return _health; }
    void health(int v);
    void HealthUp();
    void HealthDown();
    void HealthRestart();
    void HealthRefill();
    int keysCurrent() const { return _keysCurrent; }
    void keysCurrent(int v);
    void CheckPoint(engine::GameObject* go);
    void AddKey();
    void AddBall();
    void AddPortal();

    // --- Forwarders to the ball ---
    void BreakCamera(engine::Transform* target);
    // Skins (GameManagerSkins.cpp): put a catalogue ball or trail on the player's ball.
    void SetBall(engine::GameObject* ball);
    void SetTrail(engine::GameObject* trail);
    // The chest room closed (every chest open with no key left, or declined): the key bars
    // show the wallet's keys again and the complete screen comes back (menu 5).
    void ChestRoomClosed();
    // The saved sky (LevelThemeManager.levelThemeSkyHDRCurrrent).
    void SetSky(int skyId);
    // Size gates (GameManagerBallSize.cpp): the ball's size change, with the unlock sound
    // and a vibration.
    void SetBallScaleBig(float radius);
    void SetBallScaleSmall(float radius);
    void SetBallScaleBigAdd(float radius);
    void SetBallScaleSmallAdd(float radius);

    // --- Wiping, for settings buttons (GameManagerWipe.cpp) ---
    // Every stored key goes (progress, wallets, skins, settings), written through at once.
    void DeleteAllKeys();
    void DeleteAllKeysAndQuit();
    void Quit();

    // --- Levels ---
    void CreateLevel(int levelType, int extraLeveId);
    void ResumeRender();
    void NextLevel();
    void RestartLevel();
    void RestartLevel(bool replay, bool restart);
    void RestartLevel(int levelType, int extraLevelId, bool replay, bool restart);
    void RestartLevelExtra(int levelType, int extraLevelId, bool replay);
    void ReplayLevel();
    void ReplayLevelCloseAds();
    void RestartLevelCloseAds();
    void SkipLevelAdsOpen();
    void SkipLevelAdsClose();
    void SkipLevel();
    void ExtraLevelOpen(int levelTypeId);
    void ExtraLevelComplete();
    void ExtraLevelExit();
    void ExtraLevelClose() {}
    void LevelSelect(int progressIndex);
    // --- Extra-level entries and level jumps (GameManagerExtra.cpp) ---
    // The chooser's play button: the type it unlocked (its currentPanel + 1).
    void ExtraLevelOpen();
    void ExtraLevelClose(int levelTypeId) {}
    // The challenge list's hand-over: challenge level `number` (1-based) opened and built.
    void ChallengeLevelOpen(int number);
    // Developer jumps from text inputs: a 1-based normal level, or a level of one type
    // capped at that type's count (the capped number is written back into the input).
    void LevelSelect(engine::Text* input);
    void LevelSelectBonus(engine::Text* input);
    void LevelSelectSuperBonus(engine::Text* input);
    void LevelSelectChallenge(engine::Text* input);
    void LevelSelectRace(engine::Text* input);
    void LevelSelectPortal(engine::Text* input);
    void LevelSelectExLevel(engine::Text* input);

    // --- Menus, banners, coin counters, payout ---
    // The one menu router: clips, screen layouts, pause and the start of an attempt.
    void SetMenuUI(int id);
    bool skipLevelMenuActive() const { return skipLevelActive; }
    void skipLevelMenuActive(bool v);
    void CheckUIButtons(bool start);
    void ShowExelentMenuUI(int id);
    void ShowInfoMenuUI(int id);
    void ShowCoinInfoMenuUI(int coin);
    void ShowExelentMenuUIWait(int coin);
    void CoinsAddManegerOrUI(int coin, bool ui, bool skins);
    // Skin-unlock stages of the complete screen ("Menu_02_A" …); true = after the video.
    void SetUnlockSkinMenu(bool rewarded);
    void SkinUnlock();
    // Rate-us prompt; RateusMenuForce runs when the complete screen returns to the start
    // menu and falls back to the extra-level offer (CardsMenuShow).
    void RateUsMenu(bool show);
    void RateusMenuForce();
    void CardsMenuShow();
    // Developer panel: next vibration pattern, its number written into `text` when given.
    void VibrateTypeNext(engine::Text* text);
    // The HUD counter and the wallet together.
    void CoinsAddManegerAndUI(int coin);
    // Multiplies the level's collected coins by `multiply` (also on the complete screen's
    // coin icons); `addCoinManager` credits the difference to the wallet (the base was paid
    // at completion); `showLevelCompleteCollectedTexts` shows the new total.
    void SetCoinClaim(int multiply, bool showLevelCompleteCollectedTexts, bool addCoinManager);
    // Count-downs of the coin flight: the complete screen's labels, the slot machine's value.
    void CoinsRemoveOnlyUI(int coin);
    void CoinsRemoveClaimOnlyUI(int coin);
    void SaveGameCompleteData();

    // The level's start checkpoint: its Level.checkPointFirst, else the first active zone
    // marked as the first checkpoint, else the first checkpoint zone; null without a level.
    engine::GameObject* FirstCheckPoint();

    // --- Engine hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void StartUp();
    void RedrawCoins();
    enum class MenuLayout { Menu, Ready, Pause, Resume };
    void ApplyMenuLayout(MenuLayout layout);
    void RevealFirstLevels(int id);
    void StartLevelMenu(bool fromRequest, bool replay);
    void ShowInLevelScreen(bool waitingForTap);
    void LeavePauseMenu();
    void RestoreSkipButtons();
    void RedrawKeyBar();
    void HidePopUpBanners();
    void SetBallActive(bool active);
    void FreezeFrame();
    void DestroyOtherLevels();
    void BuildInstance(LevelType type, int extraLeveId);
    void ResetCounters(LevelType type);
    void HideTakenKeys(LevelType type);
    void StartAttempt(bool replay);
    void CloseAttempt(const char* result);
    std::vector<DetectionZone*> ActiveKeyZones();
    void LevelSelectType(LevelType type, engine::Text* input);
    // A progress move away from a parked normal level: it is not that level any more.
    void DropParkedLevel();
    // Complete screen child by index path (0/2/1 = child 1 of child 2 of child 0 of
    // completeUI); null, logged once per path, when the screen lacks it.
    engine::GameObject* CompleteChild(std::initializer_list<int> path);
    void LayOutCompleteScreen(int progressIndex);
    void SetCompleteTitle(const std::string& text);
    void ShowMedal(int medal);
    void RedrawCompleteCollected(int value);

    engine::Routine CompleteRoutine(float time);
    engine::Routine ResumeRenderRoutine();
    engine::Routine ExelentMenuRoutine();

    GameState _gameState = GameState::None;
    bool _gamePause = false;
    int _health = -1;
    int _keysCurrent = 0;
    bool attemptStarted = false;  // a LevelDatas exists for this run
    MenuClips menuClips;
    std::set<std::string> missingCompleteChildren;  // paths already logged
    engine::Coroutine exelentMenuRoutine;
    engine::Coroutine completeRoutine;
    engine::Coroutine resumeRenderRoutine;
    std::shared_ptr<engine::RenderTexture> freezeTexture;
    GameBallLink ballLink{*this};
};

}  // namespace com::quivo::game
