#include "engine/anim/Animation.h"

#include "engine/core/Log.h"
// GCC 12 reports a false -Wrestrict inside the reflection's error-message building
// (GCC bug 105329); nothing overlaps there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/reflect/TypeRegistry.h"
#pragma GCC diagnostic pop
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

AnimationClip* Animation::GetClip(const std::string& name) const {
    if (clip && clip->name == name) return clip.get();
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
    if (c && !GetClip(c->name)) clips.push_back(std::move(c));
}

bool Animation::Bind(const std::string& name) {
    if (binder.clip() && binder.clip()->name == name) return true;
    std::shared_ptr<AnimationClip> found;
    if (clip && clip->name == name) found = clip;
    for (const auto& c : clips)
        if (!found && c && c->name == name) found = c;
    if (!found) {
        Log::Warning("Animation " + gameObject()->name() + ": no clip named '" + name + "'");
        return false;
    }
    binder.Bind(found, transform(), gameObject()->name());
    return true;
}

bool Animation::Play() {
    if (!clip) return false;
    return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
    if (!Bind(name)) return false;
    Wake();
    _time = 0.0f;
    _playing = true;
    Sample();
    return true;
}

void Animation::Stop() {
    Wake();
    _playing = false;
}

float Animation::time() const {
    if (!_sleptAt) return _time;
    return _time + static_cast<float>(Time::timeAsDouble() - *_sleptAt) * speed;
}

void Animation::time(float t) {
    _time = t;
    if (_sleptAt) _sleptAt = Time::timeAsDouble();
}

bool Animation::IsPlaying(const std::string& name) const {
    return _playing && binder.clip() && binder.clip()->name == name;
}

void Animation::Sample() {
    if (const auto& c = binder.clip()) binder.Apply(c->WrapTime(_time));
}

bool Animation::SampleAt(const std::string& name, float t) {
    if (!Bind(name)) return false;
    Wake();
    _time = t;
    Sample();
    return true;
}

bool Animation::GoToEnd(const std::string& name) {
    if (!Bind(name)) return false;
    Wake();
    _time = binder.clip()->length;
    binder.Apply(binder.clip()->length);
    _playing = false;
    return true;
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

// A disabled animation's clock stops; the scene has taken it off every list already.
void Animation::OnDisable() { Wake(); }

bool Animation::Culled() {
    if (cullingType != AnimationCullingType::BasedOnRenderers) return false;
    // Gathered again only when objects or components came or went under the object;
    // destroyed renderers read empty on their own.
    const std::uint64_t content = transform()->contentChanges();
    if (_drawnAt != content) {
        _drawn.clear();
        for (Component* c : GetComponentsInChildren<Component>(true))
            if (c->seenLastFrame()) _drawn.emplace_back(c);
        _drawnAt = content;
    }
    bool any = false;
    for (const Ref<Component>& c : _drawn)
        if (Component* d = c.get()) {
            any = true;
            if (*d->seenLastFrame()) return false;
        }
    return any;
}

// Off the frame's updates, its clock running on from now, until a renderer under it is
// drawn, its subtree changes or a call (Play, Stop, a jump) needs it back.
void Animation::Sleep() {
    Scene* s = scene();
    if (!s) return;
    for (const Ref<Component>& c : _drawn)
        if (Component* d = c.get()) d->WakeWhenSeen(this);
    transform()->WakeOnContentChange(this);
    s->SleepUpdate(this);
    _sleptAt = Time::timeAsDouble();
}

// Brings the clock up to now and puts the animation back on the frame's updates.
void Animation::Wake() {
    if (!_sleptAt) return;
    _time = time();
    _sleptAt.reset();
    if (Scene* s = scene()) s->WakeUpdate(this);
}

void Animation::Update() {
    const float step = Time::deltaTime() * speed;
    if (_sleptAt) {
        // Woken by a draw or a change under it: the frames it slept through count.
        _time = time() - step;
        _sleptAt.reset();
    }
    if (!_playing) return;
    const auto& c = binder.clip();
    _time += step;
    if (c->wrapMode == AnimationWrap::Once && _time >= c->length) {
        // The end pose, exactly, then done.
        _time = c->length;
        _playing = false;
        Sample();
        return;
    }
    if (!Culled())
        Sample();
    else if (c->wrapMode != AnimationWrap::Once)
        Sleep();  // a Once clip stays on to reach its end pose on time
}

CIRRUS_REFLECT(Animation) {
    t.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Field("cullingType", &Animation::cullingType)
        .Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}

}  // namespace engine
