/*
 * Sets up and drives a race between recorded ghosts and the player's ball. Start calls GhostStart,
 * which collects the way points, has CreateGhostBalls build the ghosts and deals each a run; Start
 * then hides them. Update waits for play to begin, shows the ghosts, and from then on moves them
 * before the standings are taken, so ranking sees their new positions. LateUpdate writes the
 * labels once that movement is done. isStart is the gate: OnEnable clears it and the first Update
 * during play sets it.
 */
#include "game/ghost/GhostController.h"

#include <numeric>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ball/MovingBall.h"
#include "game/ball/WayPoint.h"
#include "game/flow/GameManager.h"
#include "game/foundation/PoolManager.h"
#include "game/ghost/GhostBall.h"
#include "game/ghost/GhostLabel.h"
#include "game/skins/Character.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

using engine::GameObject;

CIRRUS_REFLECT(GhostPosition) {
    t.Field("wpId", &GhostPosition::wpId)
        .Field("wpDistance", &GhostPosition::wpDistance)
        .Field("ballPosition", &GhostPosition::ballPosition);
}

CIRRUS_REFLECT(GhostController) {
    t.Field("ghostRecords", &GhostController::ghostRecords)
        .Field("ghostPositionMovingBall", &GhostController::ghostPositionMovingBall)
        .Field("ghostBallPrefab", &GhostController::ghostBallPrefab)
        .Field("ghostBallsParent", &GhostController::ghostBallsParent)
        .Field("ghostBallCount", &GhostController::ghostBallCount)
        .Field("text", &GhostController::text)
        .Field("textPosition", &GhostController::textPosition)
        .Field("explodeFx", &GhostController::explodeFx)
        .Field("enableCollision", &GhostController::enableCollision)
        .Field("time", &GhostController::time)
        .Method("ExplodeBall", &GhostController::ExplodeBall);
}

namespace {

// Every ball skin of the catalogue, hidden ones too, except the one the player rolls.
std::vector<GameObject*> GhostSkins() {
    // Stays empty when there is no catalogue; ghosts then keep the prefab's placeholder skin.
    std::vector<GameObject*> skins;
    CharacterManager* catalogue = CharacterManager::Instance();
    if (!catalogue || !catalogue->charactersPrefab) return skins;
    engine::Transform* list = catalogue->charactersPrefab->transform();
    GameObject* current = CharacterManager::currentCharacter.get();
    for (int i = 0; i < list->childCount(); ++i) {
        GameObject* skin = list->GetChild(i)->gameObject();
        if (skin != current && skin->GetComponent<Character>()) skins.push_back(skin);
    }
    return skins;
}

// Draws one element of `pool` at random and removes it.
int Draw(std::vector<int>& pool) {
    // The pool must not be empty. From {0, 1, 2}, at = 1 returns 1 and leaves {0, 2}, so repeated
    // draws from distinct values do not repeat.
    const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
    const int value = pool[at];
    pool.erase(pool.begin() + at);
    return value;
}

}  // namespace

// Looked up on each call, and null without a game manager or ball, so callers test the result.
MovingBall* GhostController::movingBall() const {
    GameManager* game = GameManager::Instance();
    return game ? game->movingBall.get() : nullptr;
}

void GhostController::Awake() {
    // The pool manager hands bullet hits on the player to the race being played.
    if (auto* pools = gameObject()->scene()->FindObjectOfType<PoolManager>()) pools->ghostController = this;
}

// Clears the link only if it still points here: when a level is rebuilt, the new controller's
// Awake may already have put itself there.
void GhostController::OnDestroy() {
    if (auto* pools = gameObject()->scene()->FindObjectOfType<PoolManager>())
        if (pools->ghostController.get() == this) pools->ghostController.Reset();
}

// GhostStart leaves the ghosts active and posed at their opening; they are hidden here until
// Update sees play begin.
void GhostController::Start() {
    GhostStart();
    for (auto& ghost : ghostBalls)
        if (ghost) ghost->gameObject()->SetActive(false);
}

void GhostController::OnEnable() { isStart = false; }

void GhostController::GhostStart() {
    waypoints.clear();
    for (WayPoint* w : gameObject()->GetComponentsInChildren<WayPoint>(true)) waypoints.emplace_back(w);
    // Way points along the course count up; one authored no further than the last counted
    // keeps its own id.
    int assigned = 0;
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        WayPoint* w = waypoints[i].get();
        if (i == 0 || w->distance > waypoints[assigned - 1]->distance) w->id = assigned++;
    }

    // A missing record asset counts as no runs, so count drops to 0, no ghost is made and
    // ghostRecords is not dereferenced below.
    const int runs = ghostRecords ? static_cast<int>(ghostRecords->ghostRecords.size()) : 0;
    int count = ghostBallCount;
    if (count > runs) {
        engine::Log::Error("Race level " + gameObject()->name() + " wants " + std::to_string(ghostBallCount) +
                           " ghosts but has " + std::to_string(runs) + " recorded run(s); racing " +
                           std::to_string(runs));
        count = runs;
    }
    CreateGhostBalls(count);

    // Sized by the ghosts really made, which may be fewer than count. n is at most runs, so each
    // index in records is valid; with 2 ghosts and 5 runs, runs 0 and 1 are dealt in random order.
    const int n = static_cast<int>(ghostBalls.size());
    std::vector<int> ranks(n), records(n);
    std::iota(ranks.begin(), ranks.end(), 0);
    std::iota(records.begin(), records.end(), 0);
    for (auto& ref : ghostBalls) {
        GhostBall* ghost = ref.get();
        ghost->ghostController = this;
        ghost->ghostPosition.ballPosition = Draw(ranks);
        const GhostRecord& run = ghostRecords->ghostRecords[Draw(records)];
        // The ghost reads the frames in place; the pointer keeps the runs alive with it.
        ghost->ghostFrames = std::shared_ptr<const std::vector<GhostFrame>>(ghostRecords, &run.ghostFrames);
        // Needs ghostFrames set above, since it poses the ball from them. It leaves the ghost
        // stopped, so Started follows, and isStart makes the first Updated in play start it once
        // more with a fresh speed.
        ghost->Restart();
        if (!ghost->isReplaying) {
            ghost->Started();
            ghost->isStart = true;
        }
    }
}

void GhostController::CreateGhostBalls(int count) {
    ghostBalls.clear();
    if (count <= 0) return;
    if (!ghostBallPrefab || !ghostBallsParent) {
        engine::Log::Error("Race level " + gameObject()->name() + " has no ghost ball prefab or parent");
        return;
    }
    std::vector<GameObject*> skins = GhostSkins();
    for (int a = 0; a < count; ++a) {
        GameObject* copy = ghostBallPrefab->Instantiate(ghostBallsParent->transform());
        engine::Transform* t = copy->transform();
        t->localPosition(engine::Vector3::zero());
        t->localRotation(engine::Quaternion::identity());
        t->localScale(engine::Vector3::one());
        copy->name("GhostBall_" + std::to_string(a));
        copy->SetActive(true);
        GhostBall* ghost = copy->GetComponent<GhostBall>();
        if (!ghost) {
            engine::Log::Error("The ghost ball prefab has no GhostBall");
            engine::DestroyImmediate(copy);
            return;
        }
        // A skin leaves the list once used, so two ghosts do not share one; when the list runs
        // out, further ghosts keep the placeholder.
        if (!skins.empty()) {
            const int at = engine::Random::Range(0, static_cast<int>(skins.size()));
            ghost->SetPrefab(skins[at], ghost->rotationGo.get());
            skins.erase(skins.begin() + at);
        }
        // Ghosts leave no trail.
        ghost->SetPrefab(nullptr, ghost->trailGo.get());
        // Only copies with a GhostBall get in, which is why GhostStart uses the entries without a
        // null check.
        ghostBalls.emplace_back(ghost);
    }
    ghostBallsParent->SetActive(true);
}

void GhostController::Update() {
    // Once isStart is set this test is skipped, so the ghosts run on even when isGamePlay turns
    // false again.
    if (!isStart) {
        GameManager* game = GameManager::Instance();
        if (!game || !game->isGamePlay()) return;
        isStart = true;
        for (auto& ghost : ghostBalls)
            if (ghost) ghost->gameObject()->SetActive(true);
    }
    GhostUpdate();
}

void GhostController::GhostUpdate() {
    for (auto& ghost : ghostBalls)
        if (ghost) ghost->Updated(false);
    GhostPositionsUpdate();
}

void GhostController::LateUpdate() {
    if (!isStart) {
        if (text) text->text("");
        return;
    }
    MovingBall* ball = movingBall();
    if (textPosition && ball) PlaceLabel(textPosition.get(), ball->transform()->position());
    // A level set to no ghosts shows no rank, as there is nobody to rank against.
    if (text) text->text(ghostBallCount <= 0 ? "" : std::to_string(ghostPositionMovingBall.ballPosition));
    for (auto& ghost : ghostBalls)
        if (ghost) ghost->LateUpdated();
}

}  // namespace com::quivo::game
