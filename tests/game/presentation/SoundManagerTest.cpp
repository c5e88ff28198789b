/*
 * Drives the sound manager through a scene with simulated time and a silent backend, then reads
 * the results from the sources, the backend's gains and the stored preferences. The fixture
 * installs the audio device first, and each test calls Build to get a wired manager that has
 * already run its start. Preferences a test wants honoured must therefore be written before Build.
 * Time moves only when a test simulates it, which is what makes slot release, pausing and playback
 * position exact enough to check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "support/SceneTestContext.h"

using namespace engine;
using namespace com::quivo::game;

namespace {

// At 1000 mono samples per second one sample lasts a millisecond, so a clip's length follows
// directly from its sample count. The constant value keeps the content irrelevant.
std::shared_ptr<AudioClip> Clip(float seconds) {
    return AudioClip::FromSamples("clip", std::vector<std::int16_t>(size_t(seconds * 1000), 800), 1, 1000);
}

// The manager as the game scene holds it: four sources on child objects, sounds authored.
class SoundManagerScene : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<NullAudioBackend>();
        // Ownership moves to the device on the next line, so the plain pointer is taken first. It
        // is for use only while the device is installed.
        backend = b.get();
        AudioDevice::Install(std::move(b));
    }
    void TearDown() override { AudioDevice::Close(); }

    // The sources and clips have to be set before the frame is stepped, because the start applies
    // the stored switches to those sources. Sounds not given a clip here are not used by these
    // tests.
    SoundManager* Build() {
        GameObject* root = ctx.Create("SoundManager");
        auto* m = root->AddComponent<SoundManager>();
        auto source = [&](const char* name) {
            return ctx.Create(name, root->transform())->AddComponent<AudioSource>();
        };
        m->bgmSource = source("Music");
        m->sfxSource = source("Sfx");
        m->specialSfxSource = source("SpecialSfx");
        m->rollfxSource = source("Rolling");
        m->background.clip = Clip(10.0f);
        m->coin.clip = Clip(1.0f);
        m->tick.clip = Clip(0.1f);
        m->unlock.clip = Clip(0.5f);
        ctx.StepFrame();  // Start applies the stored switches
        return m;
    }

    // Sorted in ascending order, so the loudest playing voice is last.
    std::vector<float> Gains() const {
        auto g = backend->PlayingGains();
        std::sort(g.begin(), g.end());
        return g;
    }

    NullAudioBackend* backend = nullptr;
    cirrus::test::SceneTestContext ctx;
};

}  // namespace

TEST_F(SoundManagerScene, SevenCopiesOverlapAtOneOverKAndTheEighthIsDropped) {
    // Each pass builds a new manager, so the slot count starts from zero for both scales.
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        SoundManager* m = Build();
        for (int i = 0; i < 8; ++i) m->PlaySound(m->coin, false, true, scale);
        EXPECT_EQ(m->coin.simultaneousPlayCount, 7);
        EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 7);
        std::vector<float> gains = Gains();
        ASSERT_EQ(gains.size(), 7u);
        // The k-th copy plays at scale / k. In ascending order that is index 7 - k: for scale 1
        // the first copy, 1.0, sits at index 6 and the seventh, 0.143, at index 0.
        for (int k = 1; k <= 7; ++k) EXPECT_NEAR(gains[7 - k], scale / k, 1e-6f);
        // Silences this manager, so that the next pass finds only its own voices among the
        // backend's gains.
        m->gameObject()->SetActive(false);
    }

    // Without auto-scaling every copy plays at the full scale.
    SoundManager* m = Build();
    for (int i = 0; i < 3; ++i) m->PlaySound(m->coin, false, false, 0.8f);
    for (float g : Gains()) EXPECT_FLOAT_EQ(g, 0.8f);
}

TEST_F(SoundManagerScene, ACopyFreesItsSlotAtSeventyPercentOfItsLength) {
    SoundManager* m = Build();
    for (int i = 0; i < 7; ++i) m->PlaySound(m->coin);
    // The coin lasts 1 second and holds its slot for 0.7, so at 0.6 all seven slots are still
    // taken and another copy is dropped.
    ctx.Simulate(0.6);
    m->PlaySound(m->coin);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 7);
    EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 7);

    ctx.Simulate(0.12);  // 0.72 s: the slots are free, the copies still sound
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
    EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 7);
    m->PlaySound(m->coin);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 1);
    EXPECT_FLOAT_EQ(Gains().back(), 1.0f);  // the first copy of a new run is at full volume
}

TEST_F(SoundManagerScene, SpecialSoundsUseTheirOwnSourceWhenThereIsOne) {
    SoundManager* m = Build();
    m->PlaySound(m->coin, true);
    EXPECT_EQ(m->specialSfxSource->emitter().OneShotCount(), 1);
    EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 0);

    // With its source destroyed, a special sound must fall back to the ordinary effects source
    // instead of being lost.
    ctx.scene().DestroyImmediate(m->specialSfxSource->gameObject());
    m->PlaySound(m->coin, true);
    EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 1);
}

TEST_F(SoundManagerScene, AFreshInstallHasMusicAndSoundOnAndStoresIt) {
    SoundManager* m = Build();
    EXPECT_FALSE(m->isMusicOff());
    EXPECT_FALSE(m->isSoundOff());
    // The fallback of -1 tells a missing key from a stored 0, so this proves that the start wrote
    // the value.
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), 1);
}

TEST_F(SoundManagerScene, StoredSoundOffMutesEffectsAndSkipsThem) {
    // Has to be stored before Build, since the switches are read when the manager starts.
    PlayerPrefs::SetInt("SOUND", 0);
    SoundManager* m = Build();
    EXPECT_TRUE(m->isSoundOff());
    for (AudioSource* s : {m->sfxSource.get(), m->specialSfxSource.get(), m->rollfxSource.get()})
        EXPECT_TRUE(s->mute());
    m->PlaySound(m->coin);
    // A sound skipped while muted must not take a slot either.
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);

    int raised = 0;
    // An "on" adds 1 and an "off" adds 100, so a total of 1 means exactly one "on" was raised. The
    // toggle raises it; setting the switch to on again changes nothing and stays quiet.
    auto id = SoundManager::SoundStatusChanged.Add([&](bool on) { raised += on ? 1 : 100; });
    m->ToggleSound();
    m->SetSoundOn(true);
    SoundManager::SoundStatusChanged.Remove(id);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(m->sfxSource->mute());
    EXPECT_EQ(PlayerPrefs::GetInt("SOUND", -1), 1);
}

TEST_F(SoundManagerScene, MusicOffMutesAndOnUnmutesWithoutRestarting) {
    SoundManager* m = Build();
    std::vector<bool> changes;
    auto id = SoundManager::MusicStatusChanged.Add([&](bool on) { changes.push_back(on); });

    m->PlayMusic(m->background, true, 1.0f);
    ctx.Simulate(0.5);
    m->SetMusicOn(false);
    // The repeated call must not raise a second event, which is why only one false is expected in
    // the list.
    m->SetMusicOn(false);
    EXPECT_TRUE(m->bgmSource->mute());
    EXPECT_TRUE(m->bgmSource->isPlaying());
    ctx.Simulate(0.5);
    m->SetMusicOn(true);
    EXPECT_FALSE(m->bgmSource->mute());
    // The music ran on for 0.5 seconds while muted, so it is near 1.0; a restart would put it back
    // near 0.
    EXPECT_GT(m->bgmSource->time(), 0.9f);
    SoundManager::MusicStatusChanged.Remove(id);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(PlayerPrefs::GetInt("MUSIC", -1), 1);
}

TEST_F(SoundManagerScene, MusicWaitsForTheSwitchAndFollowsTheBallsSpeed) {
    PlayerPrefs::SetInt("MUSIC", 0);
    SoundManager* m = Build();
    // With music off the clip and the speed are still set on the source, but playback doesn't
    // begin until the switch is turned on.
    m->PlayMusic(m->background, true, 1.25f);
    EXPECT_FALSE(m->bgmSource->isPlaying());
    EXPECT_EQ(m->bgmSource->clip(), m->background.clip);
    // A speed change is ignored while nothing plays, so the pitch stays at 1.25.
    m->SpeedMusic(2.0f);
    EXPECT_FLOAT_EQ(m->bgmSource->pitch(), 1.25f);

    m->ToggleMusic();
    EXPECT_TRUE(m->bgmSource->isPlaying());
    m->SpeedMusic(1.5f);
    EXPECT_FLOAT_EQ(m->bgmSource->pitch(), 1.5f);
    ctx.Simulate(1.0);
    // One second at pitch 1.5 advances the clip by 1.5 seconds. The tolerance allows for the
    // simulation moving in frames.
    EXPECT_NEAR(m->bgmSource->time(), 1.5f, 0.03f);
}

TEST_F(SoundManagerScene, PauseHoldsEverySourceAndResumesWhereItWas) {
    SoundManager* m = Build();
    m->PlayMusic(m->background, true, 1.0f);
    m->PlaySound(m->coin);
    ctx.Simulate(0.3);
    m->pause(true);
    EXPECT_TRUE(m->pause());
    EXPECT_FALSE(m->bgmSource->isPlaying());
    EXPECT_FALSE(m->sfxSource->isPlaying());

    // Music switched off and on in the pause menu neither restarts nor escapes the pause.
    m->ToggleMusic();
    m->ToggleMusic();
    EXPECT_FALSE(m->bgmSource->isPlaying());
    // A full second passes during the pause; the position checked below must still be the 0.3
    // reached before it.
    ctx.Simulate(1.0);
    m->pause(false);
    EXPECT_TRUE(m->bgmSource->isPlaying());
    EXPECT_TRUE(m->sfxSource->isPlaying());
    EXPECT_NEAR(m->bgmSource->time(), 0.3f, 0.03f);
}

TEST_F(SoundManagerScene, VolumeFallsWithDistanceFromTheCamera) {
    SoundManager* m = Build();
    GameObject* thing = ctx.Create("Crate");
    // Without a listener there is no distance to measure, so the factor stays at full volume.
    EXPECT_FLOAT_EQ(m->distanceFactor(thing), 1.0f);  // no camera listening yet

    GameObject* camera = ctx.Create("Camera");
    // Placed away from the origin, so that measuring from the origin by mistake would give wrong
    // factors.
    camera->transform()->position({1, 2, 3});
    camera->AddComponent<AudioListener>();
    struct Case {
        Vector3 offset;
        // The factor is 1 - distance / 15 and stops at 0. The offset (3, 4, 0) is 5 away and gives
        // 2/3; 15 gives 0, and 40 doesn't go negative.
        float factor;
    } cases[] = {{{0, 0, 0}, 1.0f},
                 {{0, 0, 7.5f}, 0.5f},
                 {{3, 4, 0}, 2.0f / 3.0f},
                 {{0, -15, 0}, 0.0f},
                 {{40, 0, 0}, 0.0f}};
    for (const Case& c : cases) {
        thing->transform()->position(Vector3{1, 2, 3} + c.offset);
        EXPECT_NEAR(m->distanceFactor(thing), c.factor, 1e-6f);
    }
}

TEST_F(SoundManagerScene, ButtonsTickOrChimeAndVibrate) {
    ctx.Create("Vibration")->AddComponent<VibrationManager>();
    SoundManager* m = Build();
    m->PlayButtonSound();
    EXPECT_EQ(m->tick.simultaneousPlayCount, 1);
    EXPECT_EQ(Haptics::TapCount(), 1);
    // Waits out the vibration cool-down, otherwise the second tap would merge with the first and
    // the count would stay at 1.
    ctx.Simulate(0.1);
    m->PlayButtonUnlockSound();
    EXPECT_EQ(m->unlock.simultaneousPlayCount, 1);
    EXPECT_EQ(Haptics::TapCount(), 2);
}

TEST_F(SoundManagerScene, SwitchingTheManagerOffAndOnKeepsTheSlotCountsRight) {
    SoundManager* m = Build();
    for (int i = 0; i < 7; ++i) m->PlaySound(m->coin);
    m->gameObject()->SetActive(false);  // its routines stop: nothing would free the slots
    m->gameObject()->SetActive(true);
    m->PlaySound(m->coin);
    // Had the seven old slots survived, this copy would have been dropped and the count would read
    // 7.
    EXPECT_EQ(m->coin.simultaneousPlayCount, 1);

    // Disabling only the component leaves the routines running: the slots free themselves
    // and the count never goes below zero, so the cap still holds afterwards.
    for (int i = 0; i < 6; ++i) m->PlaySound(m->coin);
    m->enabled(false);
    m->enabled(true);
    // Longer than the 0.7 seconds a coin holds its slot, so each routine has finished by now.
    ctx.Simulate(0.8);
    EXPECT_EQ(m->coin.simultaneousPlayCount, 0);
    for (int i = 0; i < 8; ++i) m->PlaySound(m->coin);
    // A count that had slipped below zero would admit extra copies here; eight requests must still
    // leave seven.
    EXPECT_EQ(m->coin.simultaneousPlayCount, 7);
}
