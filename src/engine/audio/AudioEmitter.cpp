/*
 * Plays clips through backend voices: one long-lived main voice for the current clip, and a list
 * of one-shots that sound alongside it. Setters store their value and push it to the live voices,
 * so a volume or pitch set before any voice exists still applies at the next play. Finished
 * one-shots are collected at the next PlayOneShot or Stop, and their voices wait in an idle pool
 * for reuse. Voice ids belong to one device generation, so they are checked with Valid() before
 * use, and Forget() drops stale ones.
 */
#include "engine/audio/AudioEmitter.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioEmitter::~AudioEmitter() {
    // Stale ids are left alone, since the same numbers may now name voices of the new backend.
    if (!Valid()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (mainVoice) b.DestroyVoice(mainVoice);
    for (auto& s : oneShots) b.DestroyVoice(s.voice);
    for (AudioVoiceId v : idleVoices) b.DestroyVoice(v);
}

bool AudioEmitter::Valid() const { return generation == AudioDevice::Generation(); }

// The device was replaced: its voices are gone with it.
void AudioEmitter::Forget() {
    // The ids are dropped without DestroyVoice. Sounds that were playing do not carry over, but
    // the clip and the settings stay for the next Play.
    mainVoice = 0;
    oneShots.clear();
    idleVoices.clear();
    mainPaused = false;
    generation = AudioDevice::Generation();
}

AudioVoiceId AudioEmitter::NewVoice() {
    if (!Valid()) Forget();
    // Pooled voices keep the gain, pitch and position of their last sound, so callers run Apply
    // before playing one.
    if (!idleVoices.empty()) {
        AudioVoiceId v = idleVoices.back();
        idleVoices.pop_back();
        return v;
    }
    AudioVoiceId v = AudioDevice::Backend().CreateVoice();
    if (v == 0) Log::Warning("Audio: out of voices, a sound is dropped");
    return v;
}

AudioVoiceId AudioEmitter::MainVoice() {
    if (!Valid()) Forget();
    // Once obtained, the voice is kept across clips and stops. If none was free it stays 0, and
    // the next Play asks again.
    if (mainVoice == 0) mainVoice = NewVoice();
    return mainVoice;
}

void AudioEmitter::Apply(AudioVoiceId voice, float volumeScale, bool loop) {
    AudioBackend& b = AudioDevice::Backend();
    // Muting sends gain 0 but leaves the stored volume alone, so unmuting restores it. With volume
    // 0.5 and a one-shot scale of 0.4 the gain is 0.2.
    b.SetGain(voice, _mute ? 0.0f : _volume * volumeScale);
    b.SetPitch(voice, _pitch);
    b.SetLooping(voice, loop);
    b.SetSpatial(voice, _spatial, _position);
}

void AudioEmitter::ApplyMain() {
    if (Valid() && mainVoice) Apply(mainVoice, 1.0f, _loop);
}

void AudioEmitter::clip(std::shared_ptr<const AudioClip> c) {
    if (c == _clip) return;
    // Detach before letting go of the old clip: if this was its last owner, its destructor frees
    // the buffer the voice would still be holding.
    if (Valid() && mainVoice) AudioDevice::Backend().SetBuffer(mainVoice, 0);
    mainPaused = false;
    _clip = std::move(c);
}

void AudioEmitter::volume(float v) {
    _volume = std::clamp(v, 0.0f, 1.0f);
    if (!Valid()) return;
    ApplyMain();
    for (auto& s : oneShots) Apply(s.voice, s.volumeScale, false);
}

void AudioEmitter::pitch(float p) {
    // The backend needs a rate above 0, so zero and negative values become 0.01.
    _pitch = std::max(p, 0.01f);
    if (!Valid()) return;
    ApplyMain();
    for (auto& s : oneShots) AudioDevice::Backend().SetPitch(s.voice, _pitch);
}

void AudioEmitter::loop(bool l) {
    _loop = l;
    ApplyMain();
}

void AudioEmitter::mute(bool m) {
    _mute = m;
    if (!Valid()) return;
    ApplyMain();
    for (auto& s : oneShots) Apply(s.voice, s.volumeScale, false);
}

void AudioEmitter::spatial(bool s) {
    _spatial = s;
    // Pushes the new flag with the unchanged position, as the backend takes both in one call.
    position(_position);
}

void AudioEmitter::position(Vector3 p) {
    _position = p;
    if (!Valid()) return;
    AudioBackend& b = AudioDevice::Backend();
    if (mainVoice) b.SetSpatial(mainVoice, _spatial, _position);
    for (auto& s : oneShots) b.SetSpatial(s.voice, _spatial, _position);
}

void AudioEmitter::Play() {
    if (!_clip) return;
    AudioBufferId buffer = _clip->Buffer();
    AudioVoiceId v = MainVoice();
    if (!v || !buffer) return;
    AudioBackend& b = AudioDevice::Backend();
    b.SetBuffer(v, buffer);  // also stops and rewinds
    Apply(v, 1.0f, _loop);
    b.Play(v);
    mainPaused = false;
}

void AudioEmitter::Reclaim() {
    if (!Valid()) {
        Forget();
        return;
    }
    AudioBackend& b = AudioDevice::Backend();
    // A finished voice gives up its buffer before its entry is erased, because the entry holds the
    // clip that owns the buffer. Paused entries stay, so UnPause can still resume them.
    auto done = [&](const OneShot& s) {
        if (s.paused || b.State(s.voice) != VoiceState::Stopped) return false;
        b.SetBuffer(s.voice, 0);
        idleVoices.push_back(s.voice);
        return true;
    };
    oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(), done), oneShots.end());
}

void AudioEmitter::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c) return;
    Reclaim();
    AudioBufferId buffer = c->Buffer();
    if (!buffer) return;
    AudioBackend& b = AudioDevice::Backend();
    AudioVoiceId v = 0;
    // New entries go to the back and erasing keeps their order, so the front is the one started
    // earliest.
    if (static_cast<int>(oneShots.size()) >= kMaxOneShots) {
        // The oldest one-shot gives way: it has had most of its say.
        v = oneShots.front().voice;
        oneShots.erase(oneShots.begin());
    } else {
        v = NewVoice();
    }
    if (!v) return;
    b.SetBuffer(v, buffer);
    Apply(v, std::max(volumeScale, 0.0f), false);
    b.Play(v);
    // The entry shares ownership of the clip, so its buffer outlives the caller's pointer while
    // the sound plays. The scale is stored for later volume and mute changes to multiply again.
    oneShots.push_back({v, std::move(c), std::max(volumeScale, 0.0f), false});
}

void AudioEmitter::Stop() {
    if (!Valid()) {
        Forget();
        return;
    }
    AudioBackend& b = AudioDevice::Backend();
    if (mainVoice) b.Stop(mainVoice);
    mainPaused = false;
    for (auto& s : oneShots) {
        b.Stop(s.voice);
        // Clearing the flag lets the Reclaim below collect this voice; with it set, the entry
        // would be kept.
        s.paused = false;
    }
    Reclaim();
}

void AudioEmitter::Pause() {
    if (!Valid()) return;
    AudioBackend& b = AudioDevice::Backend();
    // Only voices playing right now are flagged. One that has already ended stays unflagged, so
    // UnPause leaves it silent.
    if (mainVoice && b.State(mainVoice) == VoiceState::Playing) {
        b.Pause(mainVoice);
        mainPaused = true;
    }
    for (auto& s : oneShots) {
        if (b.State(s.voice) != VoiceState::Playing) continue;
        b.Pause(s.voice);
        s.paused = true;
    }
}

void AudioEmitter::UnPause() {
    if (!Valid()) return;
    AudioBackend& b = AudioDevice::Backend();
    // Play on a stopped voice starts it from the beginning, hence the check of the flag first.
    if (mainVoice && mainPaused) b.Play(mainVoice);
    mainPaused = false;
    for (auto& s : oneShots) {
        if (!s.paused) continue;
        b.Play(s.voice);
        s.paused = false;
    }
}

bool AudioEmitter::isPlaying() const {
    if (!Valid()) return false;
    AudioBackend& b = AudioDevice::Backend();
    if (mainVoice && b.State(mainVoice) == VoiceState::Playing) return true;
    return std::any_of(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& s) { return b.State(s.voice) == VoiceState::Playing; });
}

float AudioEmitter::time() const {
    // Reads 0 until the first Play has obtained a voice; setting the time before then has no
    // effect either.
    return Valid() && mainVoice ? AudioDevice::Backend().Offset(mainVoice) : 0.0f;
}

void AudioEmitter::time(float seconds) {
    if (Valid() && mainVoice) AudioDevice::Backend().SetOffset(mainVoice, seconds);
}

int AudioEmitter::OneShotCount() const {
    if (!Valid()) return 0;
    AudioBackend& b = AudioDevice::Backend();
    return static_cast<int>(std::count_if(oneShots.begin(), oneShots.end(), [&](const OneShot& s) {
        // Paused one-shots count here although isPlaying ignores them. Finished ones still
        // awaiting Reclaim do not.
        return b.State(s.voice) != VoiceState::Stopped;
    }));
}

}  // namespace engine
