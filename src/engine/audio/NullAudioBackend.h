#pragma once
// Silent backend: keeps voices, states, looping and the playback clock exactly like a
// real device, advanced only by Advance(), so headless runs are deterministic.
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    // maxVoices: how many voices can exist at once (a phone's mixer has a limit too).
    explicit NullAudioBackend(int maxVoices = 256) : maxVoices(maxVoices) {}

    const char* Name() const override { return "null"; }
    bool needsSamples() const override { return false; }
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
    void SetMasterGain(float gain) override { masterGain = gain; }
    void Advance(float seconds) override;

    // Inspection for tests.
    float Gain(AudioVoiceId voice) const;
    float Pitch(AudioVoiceId voice) const;
    float MasterGain() const { return masterGain; }
    // Gains of the voices playing now, in no particular order.
    std::vector<float> PlayingGains() const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    int BufferCount() const { return static_cast<int>(buffers.size()); }

private:
    struct Voice {
        AudioBufferId buffer = 0;
        VoiceState state = VoiceState::Stopped;
        double offset = 0.0;  // seconds into the buffer
        float gain = 1.0f, pitch = 1.0f;
        bool loop = false;
    };
    const Voice* Find(AudioVoiceId voice) const;
    Voice* Find(AudioVoiceId voice);
    double Duration(AudioBufferId buffer) const;

    int maxVoices;
    std::uint32_t nextId = 1;
    std::unordered_map<AudioBufferId, double> buffers;  // id -> length in seconds
    std::unordered_map<AudioVoiceId, Voice> voices;
    float masterGain = 1.0f;
};

}  // namespace engine
