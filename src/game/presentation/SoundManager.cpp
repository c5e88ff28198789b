/*
 * Plays effects and background music through authored audio sources, governed by two switches that
 * are read from PlayerPrefs on first need and then cached. Start pushes the switches onto the
 * sources, and later changes go through SetMusicOn and SetSoundOn, which store the value, set the
 * mute flags and report a real change. PlaySound hands each effect to a coroutine that counts its
 * running copies in the Sound itself. Pausing is remembered, so music switched on meanwhile does
 * not start early.
 */
#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
// GCC 12 reports a false -Wrestrict inside the string building of reference fields
// (GCC bug 105329); nothing overlaps there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#include "engine/reflect/TypeRegistry.h"
#pragma GCC diagnostic pop
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/VibrationManager.h"

namespace com::quivo::game {

using engine::AudioSource;
using engine::PlayerPrefs;

// The number is 1 for on and 0 for off, in the cache as in the preferences; a negative cache means
// it has not been read yet. With nothing stored the music is on.
bool SoundManager::isMusicOff() {
    if (_isMusicOff < 0) _isMusicOff = PlayerPrefs::GetInt(MUSIC_KEY, 1);
    return _isMusicOff == 0;
}

bool SoundManager::isSoundOff() {
    if (_isSoundOff < 0) _isSoundOff = PlayerPrefs::GetInt(SOUND_KEY, 1);
    return _isSoundOff == 0;
}

void SoundManager::SetMusicOn(bool isOn) {
    // Must be read before the cache is overwritten below, or a change could no longer be told from
    // a repeat.
    bool wasOn = !isMusicOff();
    _isMusicOff = isOn ? 1 : 0;
    PlayerPrefs::SetInt(MUSIC_KEY, _isMusicOff);
    if (AudioSource* bgm = bgmSource.get()) {
        bgm->mute(!isOn);
        // A playing track only needs unmuting and is not restarted, and a paused one is left for
        // pause(false) to continue. Play is for a track that was set while music was off.
        if (isOn && !bgm->isPlaying() && !bgm->isPaused() && bgm->clip()) {
            bgm->Play();
            // Switched on from the pause menu: the track waits for the game to resume.
            if (_pause) bgm->Pause();
        }
    }
    // Start passes the stored value back in, so it raises no change here.
    if (isOn != wasOn) MusicStatusChanged(isOn);
}

void SoundManager::SetSoundOn(bool isOn) {
    bool wasOn = !isSoundOff();
    _isSoundOff = isOn ? 1 : 0;
    PlayerPrefs::SetInt(SOUND_KEY, _isSoundOff);
    // PlaySound already refuses new effects while sound is off; muting also silences the ones
    // still running.
    for (AudioSource* s : {sfxSource.get(), specialSfxSource.get(), rollfxSource.get()})
        if (s) s->mute(!isOn);
    if (isOn != wasOn) SoundStatusChanged(isOn);
}

void SoundManager::ToggleMusic() { SetMusicOn(isMusicOff()); }
void SoundManager::ToggleSound() { SetSoundOn(isSoundOff()); }

void SoundManager::Start() {
    // Applies the stored switches; on a fresh install this also stores the defaults.
    SetMusicOn(!isMusicOff());
    SetSoundOn(!isSoundOff());
}

// The coroutine keeps the reference to the Sound after this call returns, so the Sound must live
// until its slot is freed; a temporary will not do.
void SoundManager::PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale) {
    if (isSoundOff()) return;
    if (!sound.clip) return;  // nothing authored for this effect
    StartCoroutine(CRPlaySound(sound, isSpecialSound, autoScaleVolume, maxVolumeScale));
}

engine::Routine SoundManager::CRPlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume,
                                          float maxVolumeScale) {
    // Extra copies are dropped, not queued, and a limit of 0 silences every effect.
    if (sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    sound.simultaneousPlayCount++;
    // The count already includes this copy, so it is at least 1. With a maximum of 1.0,
    // overlapping copies play at 1.0, 0.5 and 0.33, which keeps a pile-up from growing too loud.
    float volume = autoScaleVolume ? maxVolumeScale / sound.simultaneousPlayCount : maxVolumeScale;
    AudioSource* source = isSpecialSound && specialSfxSource ? specialSfxSource.get() : sfxSource.get();
    if (source) source->PlayOneShot(sound.clip, volume);
    // The slot frees before the copy ends, so a quick run of pick-ups keeps sounding.
    co_await engine::WaitForSeconds(0.7f * sound.clip->length());
    // For a clip of one second this comes 0.7 seconds after the start.
    sound.simultaneousPlayCount--;
}

// With music off the clip, loop and pitch are still set, so that SetMusicOn(true) can start this
// track later.
void SoundManager::PlayMusic(Sound& music, bool loop, float speed) {
    AudioSource* bgm = bgmSource.get();
    if (!bgm) return;
    if (bgm->isPlaying()) bgm->Stop();
    bgm->clip(music.clip);
    bgm->loop(loop);
    bgm->pitch(speed);
    if (!isMusicOff()) bgm->Play();
}

void SoundManager::SpeedMusic(float speed) {
    AudioSource* bgm = bgmSource.get();
    // The new speed is not kept for later: with music off or the track not playing the call does
    // nothing, and PlayMusic sets the pitch from its own argument.
    if (!isMusicOff() && bgm && bgm->isPlaying()) bgm->pitch(speed);
}

void SoundManager::pause(bool v) {
    for (AudioSource* s : {bgmSource.get(), sfxSource.get(), specialSfxSource.get(), rollfxSource.get()}) {
        if (!s) continue;
        if (v)
            s->Pause();
        else
            s->UnPause();
    }
    // SetMusicOn reads this to hold back a track it starts during a pause.
    _pause = v;
}

void SoundManager::PlayButtonSound() {
    PlaySound(tick, false, true, 1.0f);
    // Outside PlaySound, so the vibration call is made even when sound is off.
    if (VibrationManager* v = VibrationManager::Instance()) v->Vibrate();
}

void SoundManager::PlayButtonUnlockSound() {
    PlaySound(unlock, false, true, 1.0f);
    if (VibrationManager* v = VibrationManager::Instance()) v->Vibrate();
}

// Falls off linearly from 1 at the listener to 0 at 15 units, so 7.5 units gives 0.5. Without an
// object or a listener it returns 1, the full factor.
float SoundManager::distanceFactor(engine::GameObject* go) {
    engine::AudioListener* ears = engine::AudioListener::current();
    if (!go || !ears) return 1.0f;
    float d = engine::Vector3::Distance(ears->transform()->position(), go->transform()->position());
    return engine::Mathf::Clamp(1.0f - d / 15.0f, 0.0f, 1.0f);
}

// OnDisable resets the counts through this list, so a new Sound member has to be added here too or
// its slots could stay taken.
std::vector<Sound*> SoundManager::AllSounds() {
    return {&background,    &button,  &coin,   &gameOver,       &tick,           &rewarded,
            &unlock,        &jump,    &score,  &rollingBall_01, &rollingBall_02, &collide_Box,
            &collide_Metal, &explode, &AddKey, &OpenChest,      &chestLocked};
}

void SoundManager::OnDisable() {
    // Deactivating the object stops the routines that would free the slots; without this a
    // sound could stay "full" for good. (Only disabling the component keeps them running.)
    if (gameObject()->activeInHierarchy()) return;
    for (Sound* s : AllSounds()) s->simultaneousPlayCount = 0;
}

CIRRUS_REFLECT(Sound) { t.Field("clip", &Sound::clip); }

CIRRUS_REFLECT(SoundManager) {
    t.Field("maxSimultaneousSounds", &SoundManager::maxSimultaneousSounds)
        .Range(0, 64)
        .Field("background", &SoundManager::background)
        .Field("button", &SoundManager::button)
        .Field("coin", &SoundManager::coin)
        .Field("gameOver", &SoundManager::gameOver)
        .Field("tick", &SoundManager::tick)
        .Field("rewarded", &SoundManager::rewarded)
        .Field("unlock", &SoundManager::unlock)
        .Field("jump", &SoundManager::jump)
        .Field("score", &SoundManager::score)
        .Field("rollingBall_01", &SoundManager::rollingBall_01)
        .Field("rollingBall_02", &SoundManager::rollingBall_02)
        .Field("collide_Box", &SoundManager::collide_Box)
        .Field("collide_Metal", &SoundManager::collide_Metal)
        .Field("explode", &SoundManager::explode)
        .Field("AddKey", &SoundManager::AddKey)
        .Field("OpenChest", &SoundManager::OpenChest)
        .Field("chestLocked", &SoundManager::chestLocked)
        .Field("bgmSource", &SoundManager::bgmSource)
        .Field("sfxSource", &SoundManager::sfxSource)
        .Field("specialSfxSource", &SoundManager::specialSfxSource)
        .Field("rollfxSource", &SoundManager::rollfxSource)
        .Method("ToggleMusic", &SoundManager::ToggleMusic)
        .Method("ToggleSound", &SoundManager::ToggleSound)
        .Method("SetMusicOn", &SoundManager::SetMusicOn)
        .Method("SetSoundOn", &SoundManager::SetSoundOn)
        .Method("SpeedMusic", &SoundManager::SpeedMusic)
        .Method("PlayButtonSound", &SoundManager::PlayButtonSound)
        .Method("PlayButtonUnlockSound", &SoundManager::PlayButtonUnlockSound);
}

}  // namespace com::quivo::game
