/*
 * Flies a coin icon from a scattered start point to the counter, frame by frame on an unscaled
 * timer. OnEnable picks the start and arms the flight; Update then moves, scales and turns the
 * icon, raises evt1 once on landing and goes inactive after the rest. The last icon of the group
 * also starts the wait for evt2. That relies on Init having run from Start, since it counts the
 * group and records the scale the flight ends at.
 */
#include "game/economy/ButtonCoinAnimUI.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/economy/CoinFly.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"

namespace com::quivo::game {

// These strings are the names authored data uses, for example when an evt1 binding calls CoinAdd,
// so renaming one breaks the screens that mention it.
CIRRUS_REFLECT(ButtonCoinAnimUI) {
    t.Field("cam", &ButtonCoinAnimUI::cam)
        .Field("active", &ButtonCoinAnimUI::active)
        .Field("startTime", &ButtonCoinAnimUI::startTime)
        .Field("time", &ButtonCoinAnimUI::time)
        .Field("timer", &ButtonCoinAnimUI::timer)
        .Field("coinTransform", &ButtonCoinAnimUI::coinTransform)
        .Field("coinSptite", &ButtonCoinAnimUI::coinSptite)
        .Field("firstStep", &ButtonCoinAnimUI::firstStep)
        .Field("scaleOrjinal", &ButtonCoinAnimUI::scaleOrjinal)
        .Field("positionOrjinal", &ButtonCoinAnimUI::positionOrjinal)
        .Field("positionRandom", &ButtonCoinAnimUI::positionRandom)
        .Field("coin", &ButtonCoinAnimUI::coin)
        .Field("multiply", &ButtonCoinAnimUI::multiply)
        .Field("evt1", &ButtonCoinAnimUI::evt1)
        .Field("evt2Time", &ButtonCoinAnimUI::evt2Time)
        .Field("evt2", &ButtonCoinAnimUI::evt2)
        .Field("coinCount", &ButtonCoinAnimUI::coinCount)
        .Field("removeCoinUi", &ButtonCoinAnimUI::removeCoinUi)
        .Field("removeCoinClaimUi", &ButtonCoinAnimUI::removeCoinClaimUi)
        .Method("CoinAdd", &ButtonCoinAnimUI::CoinAdd)
        .Method("RemoveCoinUI", &ButtonCoinAnimUI::RemoveCoinUI)
        .Method("RemoveCoinClaimUI", &ButtonCoinAnimUI::RemoveCoinClaimUI)
        .Method("SetSptite", &ButtonCoinAnimUI::SetSptite)
        .Method("Evt2Trigger", &ButtonCoinAnimUI::Evt2Trigger)
        .Method("Init", &ButtonCoinAnimUI::Init);
}

namespace {

const engine::Vector3 kStartScale(1.5f, 1.5f, 1.5f);
constexpr float kRestTime = 0.25f;  // at the counter after landing
constexpr float kScatter = 30.0f;   // start points spread this far around the group origin

// Points of a cube are redrawn until one falls inside the unit ball and are then pushed out to its
// surface, which spreads the directions evenly. The lower bound avoids dividing by a length near
// zero.
engine::Vector3 OnUnitSphere() {
    while (true) {
        const engine::Vector3 v(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                engine::Random::Range(-1.0f, 1.0f));
        const float sq = v.sqrMagnitude();
        if (sq > 1e-6f && sq <= 1.0f) return v / engine::Mathf::Sqrt(sq);
    }
}

}  // namespace

void ButtonCoinAnimUI::PlaceStart() {
    engine::Transform* parent = transform()->parent();
    positionOrjinal = parent ? parent->position() : transform()->position();
    const engine::Vector3 v = OnUnitSphere();
    const float s = transform()->lossyScale().x;
    // Only x and y are scattered, so the icon stays at the group's depth. A direction of (0.6, 0,
    // 0.8) at scale 1 starts it 18 units to the right of the origin.
    positionRandom = engine::Vector3(positionOrjinal.x + v.x * kScatter * s,
                                     positionOrjinal.y + v.y * kScatter * s, positionOrjinal.z);
}

void ButtonCoinAnimUI::OnEnable() {
    PlaceStart();
    const float delay =
        engine::Random::Range(0.08f, 0.1f) * static_cast<float>(transform()->GetSiblingIndex());
    startTime = delay;
    // A negative timer is the start delay. Sibling 3 with a draw of 0.09 starts at -0.27, so it
    // lands about 1.07 s after being enabled and goes inactive about 1.32 s after.
    timer = -delay;
    time = 0.8f;
    active = true;
    firstStep = false;
}

void ButtonCoinAnimUI::Start() { Init(); }

void ButtonCoinAnimUI::Init() {
    // The authored scale has to be read before the first Update, which overwrites localScale.
    scaleOrjinal = transform()->localScale();
    PlaceStart();
    coinCount = static_cast<int>(CoinFly::GroupOf(transform()->parent()).size());
}

// With cam set, the counter's position is taken as a screen point and converted to world space.
// Without a target the icon flies to the group origin.
engine::Vector3 ButtonCoinAnimUI::Target() const {
    if (!coinTransform) return positionOrjinal;
    const engine::Vector3 p = coinTransform->position();
    return cam ? cam->ScreenToWorldPoint(p) : p;
}

void ButtonCoinAnimUI::Update() {
    if (!active) return;
    // The timer stays above the flight time during the whole rest, so firstStep is what keeps evt1
    // from firing again.
    if (!firstStep && timer > time) {
        firstStep = true;
        transform()->localScale(engine::Vector3::zero());
        transform()->position(positionOrjinal);
        evt1.Invoke();
        return;
    }
    if (timer > time + kRestTime) {
        timer = 0.0f;
        firstStep = false;
        active = false;
        if (transform()->GetSiblingIndex() == coinCount - 1) Evt2Trigger(evt2Time);
        return;
    }
    if (!coinTransform && !warnedNoTarget) {
        warnedNoTarget = true;
        engine::Log::Warning("Coin icon without a target: " + name());
    }
    // During the delay the timer is negative and t is 0, so the waiting icon sits at its start
    // point at the start scale.
    const float t = engine::Mathf::Clamp01(timer / time);
    transform()->localScale(engine::Vector3::Lerp(kStartScale, scaleOrjinal, t));
    transform()->position(engine::Vector3::Lerp(positionRandom, Target(), t));
    // Running to 20 turns the ten-frame coin twice; halfway through, id 10 shows frame 0 again.
    SetSptite(engine::Mathf::RoundToInt(engine::Mathf::Lerp(0.0f, 20.0f, timer / time)));
    timer += engine::Time::unscaledDeltaTime();
}

void ButtonCoinAnimUI::SetSptite(int id) {
    if (coinSptite.empty()) return;  // an icon without frames keeps its picture
    // The second modulo brings negative ids into range: 13 gives 3, and -3 gives 7.
    const std::size_t frame = static_cast<std::size_t>(((id % 10) + 10) % 10);
    if (frame >= coinSptite.size()) {
        if (!warnedFrames) engine::Log::Warning("Coin icon needs ten frames: " + name());
        warnedFrames = true;
        return;
    }
    if (auto* image = GetComponent<engine::Image>()) image->spriteName(coinSptite[frame]);
}

// A coin of 10 with multiply 3 adds 30 to the shown count. If both remove flags are set,
// removeCoinUi wins.
void ButtonCoinAnimUI::CoinAdd() {
    if (GameManager* game = GameManager::Instance()) game->CoinsAddManegerOrUI(coin * multiply, true, false);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->coin, false, true, 1.0f);
    if (removeCoinUi)
        RemoveCoinUI();
    else if (removeCoinClaimUi)
        RemoveCoinClaimUI();
}

void ButtonCoinAnimUI::RemoveCoinUI() {
    if (GameManager* game = GameManager::Instance()) game->CoinsRemoveOnlyUI(coin * multiply);
}

void ButtonCoinAnimUI::RemoveCoinClaimUI() {
    if (GameManager* game = GameManager::Instance()) game->CoinsRemoveClaimOnlyUI(coin);
}

void ButtonCoinAnimUI::Evt2Trigger(float t) {
    StopCoroutine(evt2Routine);
    evt2Routine = StartCoroutine(Evt2Routine(t));
}

engine::Routine ButtonCoinAnimUI::Evt2Routine(float t) {
    co_await engine::WaitForSeconds(t);
    evt2.Invoke();
}

}  // namespace com::quivo::game
