/*
 * Runs a clip as a timed countdown and raises an event at its end. OnEnable either raises the
 * event at once or rewinds the clip and sets start, which lets Update sample the clip by elapsed
 * time until the countdown is over.
 */
#include "game/flow/RaceStart.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"

namespace com::quivo::game {

CIRRUS_REFLECT(RaceStart) {
    t.Field("anim", &RaceStart::anim)
        .Field("time", &RaceStart::time)
        .Field("finishEvent", &RaceStart::finishEvent);
}

void RaceStart::OnEnable() {
    if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
    if (anim && !clip) clip = anim->clip;
    timer = 0.0f;
    start = false;
    GameManager* game = GameManager::Instance();
    if (!game || game->levelType != LevelType::RACE) {
        finishEvent.Invoke();
        return;
    }
    // The clip is driven from here, frame by frame, so it never runs on its own.
    if (anim) anim->Stop();
    SampleClip(0.0f);
    start = true;
}

void RaceStart::Update() {
    if (!start) return;
    // A time of zero or less skips this block, so the division below is not reached and the event
    // comes on the first Update.
    if (timer < time) {
        timer += engine::Time::deltaTime();
        // The clip is stretched over time seconds: with time 3, a timer of 1.5 samples half the
        // clip's length. The min keeps a long last frame from sampling past the end.
        SampleClip(std::min(timer, time) / time);
        if (timer < time) return;
    }
    // State is cleared and the object hidden before the event, so a listener that shows the
    // countdown again starts a run that nothing here overwrites.
    start = false;
    timer = 0.0f;
    SampleClip(0.0f);
    gameObject()->SetActive(false);
    finishEvent.Invoke();
}

void RaceStart::SampleClip(float t) {
    if (!anim || !clip) return;
    anim->SampleAt(clip->name, t * clip->length);
}

}  // namespace com::quivo::game
