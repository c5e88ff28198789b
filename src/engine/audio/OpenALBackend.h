#pragma once
// Real sound output through OpenAL Soft. Create() returns nothing when no device opens
// (no sound card, no driver); the caller then falls back to the null backend.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/core/MemoryTally.h"

// OpenAL 1.1 names its opaque handles like this.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

class OpenALBackend final : public AudioBackend {
public:
    // Opens the default device; empty when it cannot (the reason goes to `error`).
    static std::unique_ptr<OpenALBackend> Create(std::string* error = nullptr);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    const char* Name() const override { return "openal"; }
    AudioBufferId CreateBuffer(const std::int16_t* samples, std::size_t frames, int channels,
                               int frequency) override;
    void DestroyBuffer(AudioBufferId buffer) override;
    AudioVoiceId CreateVoice() override;
    void DestroyVoice(AudioVoiceId voice) override;
    void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
    void Play(AudioVoiceId voice) override;
    void Pause(AudioVoiceId voice) override;
    void Stop(AudioVoiceId voice) override;
    VoiceState State(AudioVoiceId voice) const override;
    float Offset(AudioVoiceId voice) const override;
    void SetOffset(AudioVoiceId voice, float seconds) override;
    void SetGain(AudioVoiceId voice, float gain) override;
    void SetPitch(AudioVoiceId voice, float pitch) override;
    void SetLooping(AudioVoiceId voice, bool loop) override;
    void SetSpatial(AudioVoiceId voice, bool spatial, Vector3 position) override;
    void SetListener(Vector3 position, Vector3 forward, Vector3 up) override;
    void SetMasterGain(float gain) override;

private:
    OpenALBackend(ALCdevice_struct* device, ALCcontext_struct* context) : device(device), context(context) {}
    bool Known(AudioVoiceId voice) const { return voices.count(voice) != 0; }

    ALCdevice_struct* device;
    ALCcontext_struct* context;
    std::unordered_set<AudioVoiceId> voices;
    std::unordered_map<AudioBufferId, MemoryCharge> buffers;  // each with the bytes it holds
};

}  // namespace engine
