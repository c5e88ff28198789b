/*
 * Assembles a small, complete game from generated level files, so that tests can drive GameManager
 * through its public calls and read the results. LevelFolder writes the files and redirects the
 * asset root, then GameFixture wires managers, ball and UI objects by hand and activates the
 * GameManager's object last. After the constructor's single frame the first level is built, and a
 * test can go straight to actions such as TapToPlay. The raw pointers in the fixture are borrowed
 * from its scene and are for use only while it lives.
 */
#pragma once
// A headless game: level files in a temporary asset folder, the managers, a real MovingBall,
// a life bar, a key bar and the out-of-lives panel, and a GameManager woken over them.
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/ball/MovingBall.h"
#include "game/economy/CoinManager.h"
#include "game/economy/KeyManager.h"
#include "game/economy/RewardCoin.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/LevelThemeManager.h"
#include "support/SceneTestContext.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace cirrus::test {

// Normal level 1: start checkpoint, a checkpoint, three keys and a coin. Bonus level 1 and
// normal level 2: a start checkpoint only.
inline const char* kNormalLevel = R"({"name":"Level_1","position":[0,2,0],
  "components":[{"type":"Level","levelId":1,"checkPointFirst":"@start"}],
  "children":[
    {"id":"start","name":"Start","position":[0,0,0],"components":[{"type":"DetectionZone","checkPointFirst":true}]},
    {"name":"CheckPoint","position":[0,0,20],"components":[{"type":"DetectionZone","checkPoint":true}]},
    {"name":"Key_0","components":[{"type":"DetectionZone","keyAdd":true}]},
    {"name":"Key_1","components":[{"type":"DetectionZone","keyAdd":true}]},
    {"name":"Key_2","components":[{"type":"DetectionZone","keyAdd":true}]},
    {"name":"Coin","components":[{"type":"DetectionZone","coinAdd":true}]}]})";

// The id goes into both the name and levelId, so 2 gives "Level_2" with levelId 2. "@start" refers
// to the child whose id is "start", which becomes the level's first checkpoint. The single Key
// lets a test check that keys are hidden off normal levels.
inline std::string SimpleLevel(int id) {
    return R"({"name":"Level_)" + std::to_string(id) + R"(","components":[{"type":"Level","levelId":)" +
           std::to_string(id) + R"(,"checkPointFirst":"@start"}],
      "children":[{"id":"start","name":"Start","position":[0,0,5],
                   "components":[{"type":"DetectionZone","checkPointFirst":true}]},
                  {"name":"Key","components":[{"type":"DetectionZone","keyAdd":true}]}]})";
}

// Points the asset root at the temporary folder for as long as it lives. The database is reset
// after each change of root, so that assets loaded from the former root are not served from the
// new one.
struct LevelFolder {
    TempDir dir;
    LevelFolder() {
        dir.Write("Levels/Normal/Level_1.json", kNormalLevel);
        dir.Write("Levels/Normal/Level_2.json", SimpleLevel(2));
        // One file per extra type is enough, because GameFixture sets each of the extra counts to
        // 1.
        for (const char* type : {"Bonus", "SuperBonus", "Challenge", "Race", "Portal", "ExLevel"})
            dir.Write(std::string("Levels/") + type + "/Level_1.json", SimpleLevel(1));
        for (const char* code : {"en", "tr", "ru"}) {  // the screens' texts, as shipped
            const std::string table = std::string("lang/") + code + ".json";
            std::ifstream in(std::string(CIRRUS_TEST_ASSETS) + "/" + table);
            // A table that could not be opened reads as an empty range, so an empty file is
            // written and nothing fails at this point.
            dir.Write(table, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        engine::Application::SetAssetRootOverride(dir.path());
        engine::AssetDatabase::ResetMain();
    }
    // The body runs before the dir member is destroyed, so the root is switched back while the
    // folder still exists.
    ~LevelFolder() {
        engine::Application::SetAssetRootOverride("");
        engine::AssetDatabase::ResetMain();
    }
};

// The order of the first two members matters: folder is built before ctx and destroyed after it,
// so the asset root stays redirected for the whole life of the scene.
struct GameFixture {
    LevelFolder folder;
    SceneTestContext ctx;
    com::quivo::game::LevelManager* levels = nullptr;
    com::quivo::game::LevelThemeManager* themes = nullptr;
    com::quivo::game::MovingBall* ball = nullptr;
    com::quivo::game::GameManager* game = nullptr;
    com::quivo::game::RewardCoin* advert = nullptr;
    int advertRequests = 0;  // interstitials asked of `advert` (nothing loaded: each closes at once)
    engine::GameObject* levelsParent = nullptr;
    engine::GameObject* lifeBar = nullptr;
    engine::GameObject* noBalls = nullptr;

    explicit GameFixture(int healthFirst = 5) {
        using namespace com::quivo::game;
        levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();
        // One list of two levels: progress index 0 plays level 1 and index 1 plays level 2.
        levels->levelIdLists = {{{1, 2}}};
        for (int* count : {&levels->levelBonusCount, &levels->levelSuperBonusCount,
                           &levels->levelChallengeCount, &levels->levelRaceCount, &levels->levelPortalCount})
            *count = 1;
        levels->exLevelIdList = {1};
        themes = ctx.Create("Themes")->AddComponent<LevelThemeManager>();
        ctx.Create("Coins")->AddComponent<CoinManager>();
        ctx.Create("Keys")->AddComponent<KeyManager>();
        advert = ctx.Create("Advert")->AddComponent<RewardCoin>();
        // The listener keeps the this pointer, so the fixture has to stay where it was built; a
        // copy or a move would go on counting into the first object.
        advert->closeEvt.AddListener([this] { ++advertRequests; });

        engine::GameObject* ballObject = ctx.Create("Ball");
        ballObject->AddComponent<engine::Rigidbody>()->useGravity(false);
        ballObject->AddComponent<engine::SphereCollider>()->radius(0.5f);
        ball = ballObject->AddComponent<MovingBall>();

        levelsParent = ctx.Create("Levels");
        lifeBar = ctx.Create("LifeBar");
        // GameManager is never handed lifeBar. The icons under Row are its only link to the bar,
        // so this nesting must stay for tests that expect the bar to be shown or hidden.
        engine::GameObject* row = ctx.Create("Row", lifeBar->transform());
        noBalls = ctx.Create("NoBalls");
        noBalls->SetActive(false);

        engine::GameObject* holder = ctx.Create("Game");
        // Inactive while the component is added and filled in, so that GameManager wakes at
        // SetActive(true) with its references and healthFirst already set.
        holder->SetActive(false);
        game = holder->AddComponent<GameManager>();
        game->healthFirst = healthFirst;
        game->movingBall = ball;
        game->levelsParent = levelsParent;
        game->noBallslUI = noBalls;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* icon = ctx.Create("Life" + std::to_string(i), row->transform());
            // Has to be the icon's first child, because FilledHearts() reads child 0.
            ctx.Create("Filled", icon->transform());
            game->healths.push_back(icon);
        }
        engine::GameObject* keyBar = ctx.Create("KeyBar");
        for (int i = 0; i < 3; ++i)
            game->keyIcons.push_back(
                ctx.Create("Key" + std::to_string(i), keyBar->transform())->AddComponent<engine::Image>());
        game->keysSprite_Fill = "KeyFull";
        game->keysSprite_Empty = "KeyEmpty";
        holder->SetActive(true);
        ctx.StepFrame();
    }

    // Reads each heart's own active flag, so the count does not depend on whether the life bar
    // itself is shown.
    int FilledHearts() const {
        int n = 0;
        for (auto& icon : game->healths)
            n += icon->transform()->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Looks in the level that is current at the time of the call, so ask again after a rebuild
    // instead of keeping the pointer. Gives null if the level has no such object; game->level must
    // be set.
    engine::GameObject* Zone(const std::string& name) const {
        engine::Transform* t = game->level->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

}  // namespace cirrus::test
