#pragma once
// The game's music and sound effects: four audio sources (music, effects, "special"
// effects, the rolling-ball loop), a cap on how many copies of one effect overlap, volume
// by distance from the camera, and the persistent music and sound switches ("MUSIC",
// "SOUND": 1 on, 0 off, absent = on).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Event.h"
#include "engine/time/Routine.h"
#include "game/foundation/SceneSingleton.h"

namespace com::quivo::game {

// One authored effect or music track.
struct Sound {
    std::shared_ptr<engine::AudioClip> clip;
    // Copies of this sound playing now (runtime only, not authored).
    int simultaneousPlayCount = 0;
};

class SoundManager : public SceneSingleton<SoundManager> {
public:
    static constexpr const char* MUSIC_KEY = "MUSIC";
    static constexpr const char* SOUND_KEY = "SOUND";

    // A sound does not start while this many copies of it are playing.
    int maxSimultaneousSounds = 7;

    Sound background, button, coin, gameOver, tick, rewarded, unlock, jump, score, rollingBall_01,
        rollingBall_02, collide_Box, collide_Metal, explode, AddKey, OpenChest, chestLocked;

    engine::Ref<engine::AudioSource> bgmSource;         // music
    engine::Ref<engine::AudioSource> sfxSource;         // ordinary effects
    engine::Ref<engine::AudioSource> specialSfxSource;  // optional
    engine::Ref<engine::AudioSource> rollfxSource;      // optional: the rolling-ball loop

    // Raised with the new state when a switch really changes.
    static inline engine::RunEvent<bool> MusicStatusChanged;
    static inline engine::RunEvent<bool> SoundStatusChanged;

    // Plays one copy of `sound` on the effects source at maxVolumeScale (divided by the
    // number of copies now playing when autoScaleVolume). `sound` must outlive the copy's
    // 0.7 × length slot: the manager's own sounds do.
    void PlaySound(Sound& sound, bool isSpecialSound = false, bool autoScaleVolume = true,
                   float maxVolumeScale = 1.0f);
    engine::Routine CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                                float maxVolumeScale);

    void PlayMusic(Sound& music, bool loop, float speed);
    // Playback rate of the music while it plays (the ball's speed drives it).
    void SpeedMusic(float speed);

    bool isMusicOff();
    bool isSoundOff();
    void SetMusicOn(bool isOn);
    void SetSoundOn(bool isOn);
    void ToggleMusic();
    void ToggleSound();

    // Holds and resumes all four sources (the pause menu).
    bool pause() const { return _pause; }
    void pause(bool v);

    // For interface buttons: a tick or the unlock sound, with a vibration.
    void PlayButtonSound();
    void PlayButtonUnlockSound();

    // 1 at the camera, falling linearly to 0 at 15 units; callers multiply it into the
    // volume scale. The camera is where the audio listener sits; 1 without one.
    float distanceFactor(engine::GameObject* go);

    void Start() override;
    void OnDisable() override;

private:
    std::vector<Sound*> AllSounds();

    int _isMusicOff = -1;  // cached "MUSIC" value (1 on, 0 off); −1 = not read yet
    int _isSoundOff = -1;  // cached "SOUND" value
    bool _pause = false;
};

}  // namespace com::quivo::game
