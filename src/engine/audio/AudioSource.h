#pragma once
// A sound source on a scene object: the authored settings of an AudioEmitter (clip,
// volume, pitch, loop, mute, play on enable, spatial), the play controls, and one-shots
// at a volume. Spatial sources follow their object's position each frame. Disabling the
// component or deactivating its object stops it.
#include <memory>

#include "engine/audio/AudioEmitter.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    // Authored fields (JSON names without the underscore). Set them through the
    // accessors at run time so the sound follows at once.
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;  // 0…1
    float _pitch = 1.0f;   // playback rate
    bool _loop = false;
    bool _mute = false;
    bool playOnAwake = false;  // start the clip each time the component is enabled
    bool _spatial = false;     // heard from the object's position (otherwise flat)

    std::shared_ptr<AudioClip> clip() const { return _clip; }
    void clip(std::shared_ptr<AudioClip> c);
    float volume() const { return _volume; }
    void volume(float v);
    float pitch() const { return _pitch; }
    void pitch(float p);
    bool loop() const { return _loop; }
    void loop(bool l);
    bool mute() const { return _mute; }
    void mute(bool m);
    bool spatial() const { return _spatial; }
    void spatial(bool s);

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // The clip is held by Pause.
    bool isPaused() const { return _emitter.isPaused(); }
    // Playback position of the clip, seconds.
    float time() const;
    void time(float seconds);

    const AudioEmitter& emitter() const { return _emitter; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Apply();
    AudioEmitter _emitter;
};

}  // namespace engine
