#pragma once
// A sound source without a scene: one main clip (play, stop, pause, loop, pitch) plus
// any number of overlapping one-shots, all under one volume, mute and pause. The
// AudioSource component wraps one; code without a scene can use it directly.
//
// Lifetime: owns its voices on the device of the generation that made them; after the
// device changes it quietly makes new ones.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vector.h"

namespace engine {

class AudioEmitter {
public:
    // At most this many one-shots sound at once; a new one replaces the oldest.
    static constexpr int kMaxOneShots = 32;

    AudioEmitter() = default;
    ~AudioEmitter();
    AudioEmitter(const AudioEmitter&) = delete;
    AudioEmitter& operator=(const AudioEmitter&) = delete;

    // The main clip; changing it stops the main voice.
    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
    void clip(std::shared_ptr<const AudioClip> c);
    // 0…1, default 1 (clamped).
    float volume() const { return _volume; }
    void volume(float v);
    // Playback rate of the main clip and of one-shots, default 1; values ≤ 0 count as 0.01.
    float pitch() const { return _pitch; }
    void pitch(float p);
    bool loop() const { return _loop; }
    void loop(bool l);
    // Muted voices keep playing silently (the music carries on under a mute).
    bool mute() const { return _mute; }
    void mute(bool m);
    // A spatial emitter sounds from `position` (world units); default flat (2D).
    bool spatial() const { return _spatial; }
    void spatial(bool s);
    Vector3 position() const { return _position; }
    void position(Vector3 p);

    // Main clip from its start (restarts when playing; a no-op without a clip).
    void Play();
    // Plays `clip` once at volume × volumeScale, overlapping whatever already sounds.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds everything that sounds now; UnPause resumes exactly that. One-shots started
    // while paused still play (a click on a button of the pause menu must be heard).
    void Pause();
    void UnPause();

    // True while the main clip or a one-shot plays (not while paused).
    bool isPlaying() const;
    // The main clip is held by Pause and waits for UnPause.
    bool isPaused() const { return mainPaused && Valid(); }
    // Position of the main clip in seconds.
    float time() const;
    void time(float seconds);
    // One-shots sounding now.
    int OneShotCount() const;

private:
    struct OneShot {
        AudioVoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer alive while it plays
        float volumeScale = 1.0f;
        bool paused = false;
    };

    bool Valid() const;
    void Forget();
    AudioVoiceId MainVoice();
    AudioVoiceId NewVoice();
    void ApplyMain();
    void Apply(AudioVoiceId voice, float volumeScale, bool loop);
    void Reclaim();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f, _pitch = 1.0f;
    bool _loop = false, _mute = false, _spatial = false;
    Vector3 _position;
    bool mainPaused = false;

    std::uint64_t generation = 0;
    AudioVoiceId mainVoice = 0;
    std::vector<OneShot> oneShots;
    std::vector<AudioVoiceId> idleVoices;
};

}  // namespace engine
