/*
 * Connects a scene component to the AudioEmitter it owns: the fields hold the authored settings
 * and the emitter makes the sound. The setters update both sides, while a field written directly
 * reaches the emitter only through Apply, which Awake and Play run. Calls whose answer or effect
 * depends on the playback clock sync it first.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The null device's clock follows the runtime's real clock; syncing before a query keeps
// answers like isPlaying exact within the frame.
void SyncClock() { AudioDevice::Sync(Time::realtimeAsDouble()); }

}  // namespace

void AudioSource::Apply() {
    _emitter.clip(_clip);
    _emitter.volume(_volume);
    _emitter.pitch(_pitch);
    _emitter.loop(_loop);
    _emitter.mute(_mute);
    _emitter.spatial(_spatial);
    if (_spatial && transform()) _emitter.position(transform()->position());
}

void AudioSource::clip(std::shared_ptr<AudioClip> c) {
    _clip = std::move(c);
    _emitter.clip(_clip);
}

// Stores what the emitter reports back instead of v, so the field shows the value in effect after
// the emitter's own limits. The pitch setter works the same way.
void AudioSource::volume(float v) {
    _emitter.volume(v);
    _volume = _emitter.volume();
}

void AudioSource::pitch(float p) {
    _emitter.pitch(p);
    _pitch = _emitter.pitch();
}

void AudioSource::loop(bool l) {
    _loop = l;
    _emitter.loop(l);
}

void AudioSource::mute(bool m) {
    _mute = m;
    _emitter.mute(m);
}

void AudioSource::spatial(bool s) {
    _spatial = s;
    _emitter.spatial(s);
    // Sends the position now; otherwise the sound would come from the emitter's old position until
    // the next LateUpdate.
    if (s && transform()) _emitter.position(transform()->position());
}

void AudioSource::Play() {
    SyncClock();
    Apply();
    _emitter.Play();
}

// Does not run Apply, so a field written directly since the last Apply has no effect on this sound
// yet.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    SyncClock();
    _emitter.PlayOneShot(std::move(c), volumeScale);
}

void AudioSource::Stop() { _emitter.Stop(); }

void AudioSource::Pause() {
    SyncClock();
    _emitter.Pause();
}

void AudioSource::UnPause() {
    SyncClock();
    _emitter.UnPause();
}

bool AudioSource::isPlaying() const {
    SyncClock();
    return _emitter.isPlaying();
}

float AudioSource::time() const {
    SyncClock();
    return _emitter.time();
}

void AudioSource::time(float seconds) { _emitter.time(seconds); }

void AudioSource::Awake() { Apply(); }

// Runs at every enable, so a source switched off and on again starts its clip from the beginning.
void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { _emitter.Stop(); }

void AudioSource::LateUpdate() {
    SyncClock();
    if (_spatial) _emitter.position(transform()->position());
}

CIRRUS_REFLECT(AudioSource) {
    t.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("mute", &AudioSource::_mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatial", &AudioSource::_spatial)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
