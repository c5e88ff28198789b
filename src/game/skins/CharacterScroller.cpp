/*
 * Runs a looping row of ball skins around a centre point derived from the player's ball. Start()
 * places the row's children and fills listCharacter; afterwards currentCharacterIndex names the
 * wanted ball and SetCharacter() brings it to the centre, at once or through the Snap() coroutine.
 * Both ways move the balls with MoveAndScale(), which derives size, depth and wrap-around from the
 * distance to the centre. Spin() turns the centred ball and ResetRotation() turns it back on exit.
 * Enabling hides the visible parts of the player's ball and disabling shows them again.
 */
#include "game/skins/CharacterScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/ball/MovingBall.h"
#include "game/camera/SmoothFollowCamera.h"
#include "game/flow/GameManager.h"
#include "game/presentation/SoundManager.h"
#include "game/skins/CharacterManager.h"

namespace com::quivo::game {

using engine::GameObject;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

CIRRUS_REFLECT(CharacterScroller) {
    t.Field("minScale", &CharacterScroller::minScale)
        .Field("maxScale", &CharacterScroller::maxScale)
        .Field("characterSpace", &CharacterScroller::characterSpace)
        .Field("rotateSpeed", &CharacterScroller::rotateSpeed)
        .Field("snapTime", &CharacterScroller::snapTime)
        .Field("resetRotateSpeed", &CharacterScroller::resetRotateSpeed)
        .Field("movingBall", &CharacterScroller::movingBall)
        .Field("originalRotation", &CharacterScroller::originalRotation)
        .Field("defaultPlayerPos", &CharacterScroller::defaultPlayerPos)
        .Field("charactersPrefab", &CharacterScroller::charactersPrefab)
        .Field("selectionCharacter", &CharacterScroller::selectionCharacter)
        .Field("rowHeight", &CharacterScroller::rowHeight)
        .Method("NextCharacter", &CharacterScroller::NextCharacter)
        .Method("PrevCharacter", &CharacterScroller::PrevCharacter)
        .Method("Exit", &CharacterScroller::Exit)
        .Method("SetBallsScale", &CharacterScroller::SetBallsScale);
}

// Without a ball the radius of 0.5 makes originalScale() exactly 1.
float CharacterScroller::moveForwardAmount() const { return movingBall ? movingBall->ballRadius : 0.5f; }

// Measured from the ball's lowest point: a ball at height 3 with radius 0.5 and a rowHeight of 1
// puts the row at 3.5.
Vector3 CharacterScroller::centerPoint() const {
    const Vector3 ball = movingBall ? movingBall->transform()->position() : Vector3::zero();
    return ball - Vector3::up() * moveForwardAmount() + Vector3::up() * rowHeight;
}

Vector3 CharacterScroller::originalScale() const { return Vector3::one() * (2.0f * moveForwardAmount()); }

void CharacterScroller::Start() {
    listCharacter.clear();
    GameObject* row = charactersPrefab.get();
    const int n = row ? row->transform()->childCount() : 0;
    // An empty row leaves _setUp false, so OnEnable() does not try to place or spin anything.
    if (n == 0) return;
    int index = 0;
    // The saved index may lie beyond this row's last child, so it is clamped before it is used to
    // index the list.
    if (CharacterManager* characters = CharacterManager::Instance())
        index = std::clamp(characters->currentCharacterIndex(), 0, n - 1);
    currentCharacterIndex = index;
    const Vector3 centre = centerPoint();
    _centerAtSetUp = centre;
    // The row's local origin is the centre, so the wrap limits read in row units.
    transform()->position(centre);
    // Each ball starts at the centre and is shifted by its distance from the selected one: with
    // index 2 and a characterSpace of 1, ball 0 lands at -2 and ball 3 at 1.
    for (int i = 0; i < n; ++i) {
        GameObject* ball = row->transform()->GetChild(i)->gameObject();
        Transform* t = ball->transform();
        t->position(centre);
        t->rotation(Quaternion::Euler(originalRotation));
        listCharacter.push_back(ball);
        t->localScale(originalScale());
        Vector3 p = t->localPosition();
        t->localPosition({p.x + characterSpace * static_cast<float>(i - index), p.y, p.z});
        ball->SetActive(true);
    }
    // A zero move sets scale, depth and wrapping without scrolling. It needs a loop of its own
    // because the wrap limits depend on the full size of listCharacter.
    for (auto& ball : listCharacter) MoveAndScale(ball->transform(), Vector3::zero());
    currentCharacter = listCharacter[static_cast<size_t>(index)];
    currentCharacter->transform()->rotation(Quaternion::Euler(originalRotation));
    _setUp = true;
    StartSpin();
}

// Works in the parent's local space, so the world-space centre is converted before distances are
// taken.
void CharacterScroller::MoveAndScale(Transform* tf, Vector3 moveVector) {
    if (!tf) return;
    Vector3 p = tf->localPosition() + moveVector;
    const Transform* parent = tf->parent();
    const Vector3 c = parent ? parent->InverseTransformPoint(centerPoint()) : centerPoint();
    const float d = std::fabs(p.x - c.x);
    const float half = characterSpace / 2.0f;
    // The enlarged zone ends at 0.45 of the spacing, so two evenly spaced neighbours are never in
    // it together. With a characterSpace of 1, a ball 0.25 away gets t = 0.5, halfway between
    // minScale and maxScale.
    if (d < half - characterSpace / 20.0f) {
        const float t = 1.0f - d / half;
        tf->localScale(originalScale() * Mathf::Lerp(minScale, maxScale, t));
        // The nearer a ball is to the centre, the further it stands out along z, up to one ball
        // radius.
        p.z = c.z + Mathf::Lerp(0.0f, moveForwardAmount(), t);
    } else {
        tf->localScale(originalScale() * minScale);
        // Shifting by the whole row length keeps the spacing even and makes the row endless. With
        // ten balls and a characterSpace of 1, a ball reaching 8 reappears at -2, and one reaching
        // -8 at 2.
        const float n = static_cast<float>(listCharacter.size());
        // The limits are plain local units, as the row was authored.
        if (p.x <= 2.0f - n) p.x += characterSpace * n;
        if (p.x >= n - 2.0f) p.x -= characterSpace * n;
        p.z = c.z;
    }
    tf->localPosition(p);
}

// Centres the ball at currentCharacterIndex. With reset the index is first reloaded from the saved
// selection and the move is immediate whatever anim says.
void CharacterScroller::SetCharacter(bool reset, bool anim) {
    if (listCharacter.empty()) return;
    if (reset)
        if (CharacterManager* characters = CharacterManager::Instance())
            currentCharacterIndex = characters->currentCharacterIndex();
    const int n = static_cast<int>(listCharacter.size());
    if (currentCharacterIndex < 0 || currentCharacterIndex >= n) currentCharacterIndex = 0;
    lastCurrentCharacter = currentCharacter;
    GameObject* next = listCharacter[static_cast<size_t>(currentCharacterIndex)].get();
    // When the wanted ball is already current, a running snap or spin is left to carry on.
    if (!next || next == currentCharacter.get()) return;
    currentCharacter = next;
    // A snap still under way must stop first, or two of them would move the row at once. The
    // offset is then measured from where the balls stand now, so quick presses continue from the
    // interrupted position.
    StopCoroutine(_snap);
    _snapping = false;
    const Transform* parent = next->transform()->parent();
    const Vector3 c = parent ? parent->InverseTransformPoint(centerPoint()) : centerPoint();
    const float offset = c.x - next->transform()->localPosition().x;
    if (!anim || reset) {
        for (auto& ball : listCharacter) MoveAndScale(ball->transform(), {offset, 0, 0});
    } else {
        _snapping = true;
        _snap = StartCoroutine(Snap(offset));
    }
    // Spin() follows only the current ball, so the one leaving the centre is put back to its
    // resting rotation here.
    if (GameObject* last = lastCurrentCharacter.get())
        last->transform()->rotation(Quaternion::Euler(originalRotation));
    currentCharacter->transform()->rotation(Quaternion::Euler(originalRotation));
    StartSpin();
}

engine::Routine CharacterScroller::Snap(float offset) {
    const float distance = std::fabs(offset);
    // The speed is chosen so that any distance takes about snapTime: an offset of -2 with a
    // snapTime of 0.5 gives 4 units per second, or a step of -0.08 in a frame of 0.02 seconds. The
    // lower bound avoids division by zero.
    const float speed = distance / std::max(snapTime, 1e-4f);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->tick, false, true, 1.0f);
    float moved = 0.0f;
    while (moved < distance) {
        const float remaining = distance - moved;
        // Limiting the step to the remaining distance keeps a long frame from overshooting the
        // centre. While deltaTime is 0 nothing moves and the loop simply waits.
        const float step = std::clamp((offset < 0 ? -1.0f : 1.0f) * speed * engine::Time::deltaTime(),
                                      -remaining, remaining);
        for (auto& ball : listCharacter) MoveAndScale(ball->transform(), {step, 0, 0});
        moved += std::fabs(step);
        if (moved < distance) co_await engine::NextFrame();
    }
    _snapping = false;
}

void CharacterScroller::StartSpin() {
    // The previous spin is stopped first, since two running together would double the speed.
    StopCoroutine(_spin);
    if (currentCharacter && gameObject()->activeInHierarchy()) _spin = StartCoroutine(Spin());
}

engine::Routine CharacterScroller::Spin() {
    while (true) {
        // The current ball is looked up every frame, so the spin follows a change of selection.
        if (GameObject* ball = currentCharacter.get())
            ball->transform()->Rotate(Vector3::up() * (rotateSpeed * engine::Time::deltaTime()),
                                      engine::Space::World);
        co_await engine::NextFrame();
    }
}

engine::Routine CharacterScroller::ResetRotation() {
    GameObject* ball = currentCharacter.get();
    if (!ball) co_return;
    const Quaternion from = ball->transform()->rotation(), to = Quaternion::Euler(originalRotation);
    float t = 0.0f;
    while (t < snapTime) {
        t += engine::Time::deltaTime();
        if (!currentCharacter) co_return;
        currentCharacter->transform()->rotation(Quaternion::Slerp(from, to, t / std::max(snapTime, 1e-4f)));
        co_await engine::NextFrame();
    }
    // The loop may end just short of or past the full turn, so the exact rotation is set last.
    // With a snapTime of 0 this is the only step.
    if (currentCharacter) currentCharacter->transform()->rotation(to);
}

void CharacterScroller::NextCharacter() {
    const int n = static_cast<int>(listCharacter.size());
    if (n == 0) return;
    // Steps past the last ball to the first: with seven balls, 6 is followed by 0.
    currentCharacterIndex = currentCharacterIndex + 1 >= n ? 0 : currentCharacterIndex + 1;
    SetCharacter(false, true);
}

void CharacterScroller::PrevCharacter() {
    const int n = static_cast<int>(listCharacter.size());
    if (n == 0) return;
    // The reverse wrap: with seven balls, 0 is followed by 6.
    currentCharacterIndex = currentCharacterIndex - 1 < 0 ? n - 1 : currentCharacterIndex - 1;
    SetCharacter(false, true);
}

// Jumps to a ball without scrolling; an id outside the row selects the first. Unless fakeSelect is
// set, the choice is also saved and handed to the game.
void CharacterScroller::SetSelectCharacterNow(int id, bool fakeSelect) {
    const int n = static_cast<int>(listCharacter.size());
    currentCharacterIndex = id >= n || id < 0 ? 0 : id;
    if (!fakeSelect) {
        if (CharacterManager* characters = CharacterManager::Instance()) {
            // Must precede the SetBall call, because this setter refreshes the static
            // currentCharacter that is passed there.
            characters->currentCharacterIndex(currentCharacterIndex);
            if (GameManager* game = GameManager::Instance())
                game->SetBall(CharacterManager::currentCharacter.get());
        }
    }
    SetCharacter(false, false);
}

// Leaves the selection: a ball that was only browsed to is not kept, and the row scrolls back to
// the saved one.
void CharacterScroller::Exit() {
    if (CharacterManager* characters = CharacterManager::Instance()) {
        const int stored = characters->currentCharacterIndex();
        if (stored != currentCharacterIndex) {
            currentCharacterIndex = stored;
            SetCharacter(false, true);
        }
    }
    // SetCharacter() may have just started a spin, so it is stopped after that call; otherwise it
    // and ResetRotation() would both turn the same ball.
    StopCoroutine(_spin);
    StopCoroutine(_reset);
    if (gameObject()->activeInHierarchy()) _reset = StartCoroutine(ResetRotation());
}

void CharacterScroller::SetBallsScale() {
    for (auto& ball : listCharacter) {
        if (!ball) continue;
        ball->transform()->localScale(originalScale());
        MoveAndScale(ball->transform(), Vector3::zero());
    }
}

void CharacterScroller::ShowPlayerBall(bool on) {
    // The visible parts of the player's ball (trail and skin); its body stays where it is.
    if (!movingBall) return;
    Transform* t = movingBall->transform();
    for (int i = 0; i < std::min(2, t->childCount()); ++i) t->GetChild(i)->gameObject()->SetActive(on);
}

void CharacterScroller::StopRoutines() {
    StopCoroutine(_spin);
    StopCoroutine(_snap);
    StopCoroutine(_reset);
    _snapping = false;
}

void CharacterScroller::Camera(float t) {
    if (movingBall && movingBall->smoothFollowCamera)
        movingBall->smoothFollowCamera->SelectionCharacter(t, false, false);
}

void CharacterScroller::OnEnable() {
    ShowPlayerBall(false);
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
    if (_setUp) {
        // The player's ball may stand elsewhere now (another level): the row follows it.
        const Vector3 centre = centerPoint();
        // Shifting by the change in centre keeps the balls' local positions valid: if the centre
        // moves from x = 0 to x = 5, the whole row moves by 5.
        transform()->position(transform()->position() + (centre - _centerAtSetUp));
        _centerAtSetUp = centre;
        StopRoutines();
        StartSpin();
        SetCharacter(true, true);
    }
    SetBallsScale();
    Camera(0.0f);
}

// The camera gets the selection value every frame, while enabling and disabling send it 0.
void CharacterScroller::Update() { Camera(selectionCharacter); }

void CharacterScroller::OnDisable() {
    // Once quitting is set, neither the row, the player's ball nor the camera is touched.
    if (quitting) return;
    StopCoroutine(_spin);
    if (currentCharacter) currentCharacter->transform()->rotation(Quaternion::Euler(originalRotation));
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
    ShowPlayerBall(true);
    StopRoutines();
    Camera(0.0f);
}

}  // namespace com::quivo::game
