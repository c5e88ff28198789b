#pragma once
// The sound output the engine talks to: buffers of 16-bit PCM and voices that play them.
// Two implementations: OpenAL Soft (real output) and a null backend that keeps the same
// states and playback clock without making a sound (headless runs, tests, no sound card).
#include <cstddef>
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {

using AudioBufferId = std::uint32_t;  // 0 = no buffer
using AudioVoiceId = std::uint32_t;   // 0 = no voice

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // Copies interleaved 16-bit samples (frames × channels, channels 1 or 2). 0 on failure.
    // A backend that does not need the samples (see needsSamples) accepts null.
    virtual AudioBufferId CreateBuffer(const std::int16_t* samples, std::size_t frames, int channels,
                                       int frequency) = 0;
    virtual void DestroyBuffer(AudioBufferId buffer) = 0;
    // False for a backend that only keeps time (headless): clips then skip decoding.
    virtual bool needsSamples() const { return true; }

    // A voice plays one buffer at a time. 0 when the backend has no voice left.
    virtual AudioVoiceId CreateVoice() = 0;
    virtual void DestroyVoice(AudioVoiceId voice) = 0;
    // Stops the voice and attaches the buffer (0 detaches).
    virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;

    // Starts from the beginning when stopped, resumes when paused, restarts when playing.
    virtual void Play(AudioVoiceId voice) = 0;
    virtual void Pause(AudioVoiceId voice) = 0;
    // Stops and rewinds.
    virtual void Stop(AudioVoiceId voice) = 0;
    virtual VoiceState State(AudioVoiceId voice) const = 0;
    // Playback position in seconds of the buffer (not of wall time: pitch 2 runs twice as fast).
    virtual float Offset(AudioVoiceId voice) const = 0;
    virtual void SetOffset(AudioVoiceId voice, float seconds) = 0;

    // Linear gain, 0 = silent; values above 1 amplify (up to 4).
    virtual void SetGain(AudioVoiceId voice, float gain) = 0;
    // Playback rate factor, > 0 (1 = normal, 2 = an octave up and twice as fast).
    virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;
    virtual void SetLooping(AudioVoiceId voice, bool loop) = 0;
    // A spatial voice sounds from a world position relative to the listener; a flat one
    // plays at the listener whatever its position.
    virtual void SetSpatial(AudioVoiceId voice, bool spatial, Vector3 position) = 0;

    // The listener's pose in world space (left-handed, +Z forward) and the master gain.
    virtual void SetListener(Vector3 position, Vector3 forward, Vector3 up) = 0;
    virtual void SetMasterGain(float gain) = 0;

    // Moves the playback clock on by `seconds` of real time. Hardware backends run on
    // their own clock and ignore it; the null backend only advances here.
    virtual void Advance(float seconds) { (void)seconds; }
};

}  // namespace engine
