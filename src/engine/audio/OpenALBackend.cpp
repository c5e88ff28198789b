/*
 * Maps the backend interface onto OpenAL: a voice is an AL source, a buffer an AL buffer, and
 * their ids are the AL names themselves. Create opens the device and makes its context current,
 * which the other calls rely on. The two containers record what this object made, so calls with
 * unknown ids stop before they reach OpenAL, and the destructor can release whatever is left.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

// OpenAL's world is right-handed; ours is left-handed with +Z forward. Mirroring Z on
// every position and direction keeps left and right where the player hears them.
void ToAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Used twice: as the AL_MAX_GAIN of new sources and as the upper clamp in SetGain. OpenAL's
// default maximum is 1, which would cut off louder gains.
constexpr ALfloat kMaxVoiceGain = 4.0f;

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Create(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio device could be opened";
        return nullptr;
    }
    // No effects are used: without auxiliary sends every voice is smaller (0.75 MB in all).
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // A context can exist and still fail to become current, so it is destroyed here before the
    // device it belongs to is closed.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the audio device refused a context";
        return nullptr;
    }
    // Spatial sounds fade with the inverse of distance; the clamped form keeps them from growing
    // louder inside the reference distance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::~OpenALBackend() {
    // Sources hold buffers, so they go first.
    for (AudioVoiceId v : voices) {
        ALuint id = v;
        alSourceStop(id);
        alDeleteSources(1, &id);
    }
    for (auto& [b, bytes] : buffers) {
        ALuint id = b;
        alDeleteBuffers(1, &id);
    }
    // The context must stop being current before it is destroyed, and the device can close only
    // once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

AudioBufferId OpenALBackend::CreateBuffer(const std::int16_t* samples, std::size_t frames, int channels,
                                          int frequency) {
    if (!samples || frames == 0 || channels < 1 || channels > 2 || frequency <= 0) return 0;
    // alGetError returns a stored error and clears it. Reading it first keeps an older error from
    // being taken for a failure of the calls below.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes: 1000 stereo frames of 16-bit samples give 1000 × 2 × 2 = 4000.
    alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)), frequency);
    // The name already exists when the upload fails, so it has to be deleted before returning 0.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers.emplace(id, MemoryKind::SoundBuffers)
        .first->second.Set(std::int64_t(frames * channels * sizeof(std::int16_t)));
    return id;
}

// OpenAL refuses to delete a buffer that is still attached to a source, so voices must let go of
// it first, through SetBuffer or DestroyVoice.
void OpenALBackend::DestroyBuffer(AudioBufferId buffer) {
    if (!buffers.erase(buffer)) return;
    ALuint id = buffer;
    alDeleteBuffers(1, &id);
}

AudioVoiceId OpenALBackend::CreateVoice() {
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    alSourcef(id, AL_MAX_GAIN, kMaxVoiceGain);
    // New voices start flat: with a relative source at the default position zero, the sound sits
    // on the listener wherever it moves.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    voices.insert(id);
    return id;
}

void OpenALBackend::DestroyVoice(AudioVoiceId voice) {
    if (!voices.erase(voice)) return;
    ALuint id = voice;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

void OpenALBackend::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
    if (!Known(voice)) return;
    // OpenAL rejects a buffer change on a playing or paused source, so the stop has to come first.
    // Buffer 0 detaches the old one.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, buffers.count(buffer) ? static_cast<ALint>(buffer) : 0);
}

void OpenALBackend::Play(AudioVoiceId voice) {
    if (Known(voice)) alSourcePlay(voice);
}

void OpenALBackend::Pause(AudioVoiceId voice) {
    if (Known(voice) && State(voice) == VoiceState::Playing) alSourcePause(voice);
}

void OpenALBackend::Stop(AudioVoiceId voice) {
    if (!Known(voice)) return;
    alSourceStop(voice);
    // Rewinding puts the source back in its initial state, at offset 0.
    alSourceRewind(voice);
}

VoiceState OpenALBackend::State(AudioVoiceId voice) const {
    if (!Known(voice)) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // Covers AL_INITIAL too, the state of a source that was never played or was rewound.
    return VoiceState::Stopped;
}

float OpenALBackend::Offset(AudioVoiceId voice) const {
    if (!Known(voice)) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALBackend::SetOffset(AudioVoiceId voice, float seconds) {
    if (Known(voice)) alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void OpenALBackend::SetGain(AudioVoiceId voice, float gain) {
    if (Known(voice)) alSourcef(voice, AL_GAIN, std::clamp(gain, 0.0f, kMaxVoiceGain));
}

void OpenALBackend::SetPitch(AudioVoiceId voice, float pitch) {
    // OpenAL Soft accepts any positive pitch; zero or less is an error there.
    if (Known(voice)) alSourcef(voice, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenALBackend::SetLooping(AudioVoiceId voice, bool loop) {
    if (Known(voice)) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// A flat voice gets position zero relative to the listener, which also clears an earlier world
// position. OpenAL places mono buffers in space; stereo ones play without positioning.
void OpenALBackend::SetSpatial(AudioVoiceId voice, bool spatial, Vector3 position) {
    if (!Known(voice)) return;
    ALfloat p[3] = {0, 0, 0};
    if (spatial) ToAL(position, p);
    alSourcei(voice, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(voice, AL_POSITION, p);
}

void OpenALBackend::SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    ALfloat p[3];
    ToAL(position, p);
    // OpenAL takes both directions in one array, forward first and then up. Our forward (0, 0, 1)
    // becomes (0, 0, -1), OpenAL's default view direction.
    ALfloat orientation[6];
    ToAL(forward, orientation);
    ToAL(up, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(0.0f, gain)); }

}  // namespace engine
