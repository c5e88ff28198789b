/*
 * Keeps one shared current listener and copies its object's pose to the audio backend. Enabling
 * takes the role and places the listener at once; disabling the current one passes the role on.
 * LateUpdate syncs the device clock from every listener, but writes the pose from the current one
 * alone.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

AudioListener* AudioListener::current() { return _current.get(); }

float AudioListener::volume() { return AudioDevice::Volume(); }
void AudioListener::volume(float v) { AudioDevice::SetVolume(v); }

void AudioListener::Place() {
    Transform* t = transform();
    AudioDevice::Backend().SetListener(t->position(), t->forward(), t->up());
}

void AudioListener::OnEnable() {
    _current = this;
    Place();
}

void AudioListener::OnDisable() {
    if (_current.get() != this) return;
    // Hand over to another listener that is still on, if there is one.
    _current = nullptr;
    // There is no break, so with several enabled candidates the last one in the list wins.
    if (Scene* s = scene())
        for (AudioListener* other : s->FindObjectsOfType<AudioListener>())
            if (other != this && other->isActiveAndEnabled()) _current = other;
    if (AudioListener* next = _current.get()) next->Place();
}

void AudioListener::LateUpdate() {
    AudioDevice::Sync(Time::realtimeAsDouble());
    if (_current.get() == this) Place();
}

CIRRUS_REFLECT(AudioListener) {}

}  // namespace engine
