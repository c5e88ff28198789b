/*
 * Simulates audio voices without making sound. A buffer is reduced to its length in seconds, and a
 * voice is a small record of state, offset, gain, pitch and loop flag. Calls change these records
 * at once, but playback moves forward only in Advance, which also ends or wraps the voices.
 * Unknown ids are ignored by the setters and give zero or Stopped in the queries.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioBufferId NullAudioBackend::CreateBuffer(const std::int16_t* samples, std::size_t frames, int channels,
                                             int frequency) {
    if (frames == 0 || channels < 1 || channels > 2 || frequency <= 0) return 0;
    AudioBufferId id = nextId++;
    buffers[id] = static_cast<double>(frames) / frequency;
    return id;
}

// Voices may still refer to the erased buffer. Its length then reads as 0, so the next Advance
// stops such a voice if it is playing, even a looping one.
void NullAudioBackend::DestroyBuffer(AudioBufferId buffer) { buffers.erase(buffer); }

AudioVoiceId NullAudioBackend::CreateVoice() {
    if (static_cast<int>(voices.size()) >= maxVoices) return 0;
    AudioVoiceId id = nextId++;
    voices[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(AudioVoiceId voice) { voices.erase(voice); }

const NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

NullAudioBackend::Voice* NullAudioBackend::Find(AudioVoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

double NullAudioBackend::Duration(AudioBufferId buffer) const {
    auto it = buffers.find(buffer);
    return it == buffers.end() ? 0.0 : it->second;
}

void NullAudioBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    if (Voice* v = Find(voice)) {
        // An unknown buffer is stored as 0, which makes a later Play do nothing.
        v->buffer = buffers.count(buffer) ? buffer : 0;
        v->state = VoiceState::Stopped;
        v->offset = 0.0;
    }
}

void NullAudioBackend::Play(AudioVoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->buffer == 0) return;
    // A paused voice resumes where it was; a stopped or playing one starts again from 0. An offset
    // set on a stopped voice is therefore lost here.
    if (v->state != VoiceState::Paused) v->offset = 0.0;
    v->state = VoiceState::Playing;
}

void NullAudioBackend::Pause(AudioVoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = VoiceState::Stopped;
        v->offset = 0.0;
    }
}

VoiceState NullAudioBackend::State(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Offset(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->offset) : 0.0f;
}

void NullAudioBackend::SetOffset(AudioVoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    double length = Duration(v->buffer);
    v->offset = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void NullAudioBackend::SetGain(AudioVoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(AudioVoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLooping(AudioVoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioBackend::SetSpatial(AudioVoiceId, bool, Vector3) {}
void NullAudioBackend::SetListener(Vector3, Vector3, Vector3) {}

// Moves playing voices by seconds × pitch. With a 1 s buffer, offset 0.9, pitch 2 and a step of
// 0.3, the offset becomes 1.5: a looping voice continues at 0.5, another stops and returns to 0.
void NullAudioBackend::Advance(float seconds) {
    if (seconds <= 0.0f) return;
    for (auto& [id, v] : voices) {
        if (v.state != VoiceState::Playing) continue;
        double length = Duration(v.buffer);
        v.offset += static_cast<double>(seconds) * v.pitch;
        if (v.offset < length) continue;
        if (v.loop && length > 0.0) {
            // The remainder also covers a step that spans several loops: 2.5 in a 1 s buffer
            // becomes 0.5.
            v.offset = std::fmod(v.offset, length);
        } else {
            v.state = VoiceState::Stopped;
            v.offset = 0.0;
        }
    }
}

float NullAudioBackend::Gain(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

// Gives the gains as set on the voices; the master gain is not multiplied in.
std::vector<float> NullAudioBackend::PlayingGains() const {
    std::vector<float> gains;
    for (const auto& [id, v] : voices)
        if (v.state == VoiceState::Playing) gains.push_back(v.gain);
    return gains;
}

float NullAudioBackend::Pitch(AudioVoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 0.0f;
}

}  // namespace engine
