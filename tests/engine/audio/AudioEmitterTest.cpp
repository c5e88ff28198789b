/*
 * Checks what AudioEmitter plays, pauses, mixes and stops, mostly on a silent backend whose voices
 * can be inspected. On that backend time moves only when Run calls AudioDevice::Update, so the
 * tests step to exact moments and compare them with tone lengths. The device is shared global
 * state: the fixture installs a new one before each test and closes it afterwards. The last test
 * repeats the basic controls on OpenAL.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/NullAudioBackend.h"

using namespace engine;

namespace {

// A constant level is enough because the tests look at timing and gain, not at the waveform. At
// the default rate a tone of 2 s has 2000 samples.
std::shared_ptr<const AudioClip> Tone(float seconds, int rate = 1000) {
    return AudioClip::FromSamples("tone", std::vector<std::int16_t>(size_t(seconds * rate), 1000), 1, rate);
}

// A fresh silent device per test, with its backend open for inspection.
class EmitterOnNullDevice : public ::testing::Test {
protected:
    void SetUp() override { Install(256); }
    void TearDown() override { AudioDevice::Close(); }
    void Install(int voices) {
        auto b = std::make_unique<NullAudioBackend>(voices);
        // The raw pointer is taken before ownership moves to the device. It is good until the next
        // Install or Close, and Install replaces it.
        backend = b.get();
        AudioDevice::Install(std::move(b));
    }
    // Frames of 1/60 s, as the frame loop drives the device.
    void Run(float seconds) {
        // Rounding keeps a product just under a whole number from losing a frame. For 1.1 s this
        // makes 66 updates.
        for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) AudioDevice::Update(1.0f / 60);
    }
    NullAudioBackend* backend = nullptr;
};

}  // namespace

// Pitch scales playing speed: at 2 the 1 s tone is over after 0.5 s, so it has ended by 0.6, while
// at 0.5 it lasts 2 s and still plays at 1.9. The looping case runs past three full rounds.
TEST_F(EmitterOnNullDevice, MainClipEndsLoopsAndFollowsPitch) {
    struct Case {
        bool loop;
        float pitch, runFor;
        bool playingAfter;
    } cases[] = {
        {false, 1.0f, 0.9f, true},  {false, 1.0f, 1.1f, false}, {true, 1.0f, 3.3f, true},
        {false, 2.0f, 0.6f, false}, {false, 0.5f, 1.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " t " << c.runFor);
        AudioEmitter e;
        e.clip(Tone(1.0f));
        e.loop(c.loop);
        e.pitch(c.pitch);
        EXPECT_FALSE(e.isPlaying());
        e.Play();
        EXPECT_TRUE(e.isPlaying());
        Run(c.runFor);
        EXPECT_EQ(e.isPlaying(), c.playingAfter);
    }
}

TEST_F(EmitterOnNullDevice, PauseHoldsEverythingAndUnPauseResumesWhereItWas) {
    AudioEmitter e;
    e.clip(Tone(2.0f));
    e.Play();
    e.PlayOneShot(Tone(1.0f));
    Run(0.5f);
    e.Pause();
    EXPECT_FALSE(e.isPlaying());
    // Far longer than either sound has left, so a voice that kept running would be finished by
    // now.
    Run(5.0f);
    EXPECT_NEAR(e.time(), 0.5f, 1e-3f);
    EXPECT_EQ(e.OneShotCount(), 1);

    // A click while paused still sounds, and is not resumed twice later.
    e.PlayOneShot(Tone(0.2f));
    // The main clip is still paused here. The new click alone makes the emitter count as playing.
    EXPECT_TRUE(e.isPlaying());
    // Outlasts the 0.2 s click, so after resuming only the one-shot that was paused remains to be
    // counted.
    Run(0.3f);
    e.UnPause();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_NEAR(e.time(), 0.5f, 1e-3f);
    EXPECT_EQ(e.OneShotCount(), 1);
    // The one-shot had 0.5 s left and ends, while the 2 s main clip reaches 1.1 s. One more second
    // takes it past its end.
    Run(0.6f);
    EXPECT_EQ(e.OneShotCount(), 0);
    EXPECT_TRUE(e.isPlaying());
    Run(1.0f);
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(EmitterOnNullDevice, OneShotsOverlapAtTheirOwnVolumeAndMuteSilencesWithoutStopping) {
    AudioEmitter e;
    e.volume(0.8f);
    auto shot = Tone(1.0f);
    // Each shot's gain is the emitter volume times its own scale: 0.8, 0.4 and 1.2. The last shows
    // that gain is not capped at 1.
    for (float scale : {1.0f, 0.5f, 1.5f}) e.PlayOneShot(shot, scale);
    EXPECT_EQ(e.OneShotCount(), 3);
    EXPECT_EQ(backend->VoiceCount(), 3);

    std::vector<float> gains;
    for (AudioVoiceId v = 1; v < 64; ++v)
        if (backend->State(v) == VoiceState::Playing) gains.push_back(backend->Gain(v));
    // Sorted so that the checks do not depend on which voice a shot was given.
    std::sort(gains.begin(), gains.end());
    ASSERT_EQ(gains.size(), 3u);
    EXPECT_NEAR(gains[0], 0.4f, 1e-6f);
    EXPECT_NEAR(gains[1], 0.8f, 1e-6f);
    EXPECT_NEAR(gains[2], 1.2f, 1e-6f);

    e.mute(true);
    for (AudioVoiceId v = 1; v < 64; ++v) {
        if (backend->State(v) == VoiceState::Playing) {
            EXPECT_EQ(backend->Gain(v), 0.0f);
        }
    }
    // Muting sets gains to zero but leaves the voices running, which is why unmuting brings back
    // all three.
    EXPECT_TRUE(e.isPlaying());
    e.mute(false);
    int loud = 0;
    for (AudioVoiceId v = 1; v < 64; ++v)
        loud += backend->State(v) == VoiceState::Playing && backend->Gain(v) > 0;
    EXPECT_EQ(loud, 3);

    // Finished one-shots hand their voices back instead of piling up.
    Run(1.1f);
    for (int i = 0; i < 3; ++i) e.PlayOneShot(shot);
    // The three finished voices are reused or released: keeping them would give 6 here.
    EXPECT_EQ(backend->VoiceCount(), 3);
    e.Stop();
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(EmitterOnNullDevice, ManyOneShotsReplaceTheOldestAndAFullMixerDropsQuietly) {
    AudioEmitter e;
    auto shot = Tone(5.0f);
    // Ten more than the limit, each 5 s long and with no time passing, so none can end by itself
    // and make room.
    for (int i = 0; i < AudioEmitter::kMaxOneShots + 10; ++i) e.PlayOneShot(shot);
    EXPECT_EQ(e.OneShotCount(), AudioEmitter::kMaxOneShots);

    // With two voices, the main clip and one-shot of a use up the mixer before b asks for one.
    Install(2);
    AudioEmitter a, b;
    a.clip(Tone(1.0f));
    a.Play();
    a.PlayOneShot(shot);
    b.PlayOneShot(shot);  // no voice left
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(EmitterOnNullDevice, SurvivesTheDeviceBeingReplaced) {
    auto clip = Tone(1.0f);
    AudioEmitter e;
    e.clip(clip);
    e.loop(true);
    e.Play();
    // The voice e was playing on belonged to the old backend, so e must report silence until it is
    // played again.
    Install(256);
    EXPECT_FALSE(e.isPlaying());
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    // The clip had its buffer on the old device. Playing it again has to create one on the new
    // backend.
    EXPECT_EQ(backend->BufferCount(), 1);
    Run(2.5f);
    EXPECT_TRUE(e.isPlaying());
}

// OpenAL Soft's null driver runs the real mixer without a sound card.
TEST(OpenALDevice, PlaysPausesAndReportsStateHeadless) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!AudioDevice::Open(AudioBackendKind::OpenAL)) GTEST_SKIP() << "no OpenAL device here";
    EXPECT_FALSE(AudioDevice::IsNull());
    {
        // The emitter lives in an inner block so that it is gone before the device closes.
        AudioEmitter e;
        e.clip(Tone(1.0f, 22050));
        // At this pitch the 1 s tone lasts about 0.67 s of real time, as no Run call steps the
        // clock here.
        e.pitch(1.5f);
        e.Play();
        EXPECT_TRUE(e.isPlaying());
        e.Pause();
        EXPECT_FALSE(e.isPlaying());
        e.UnPause();
        EXPECT_TRUE(e.isPlaying());
        e.PlayOneShot(Tone(0.5f, 22050), 2.0f);
        EXPECT_EQ(e.OneShotCount(), 1);
        e.Stop();
        EXPECT_FALSE(e.isPlaying());
        // Stop ends the one-shots along with the main clip.
        EXPECT_EQ(e.OneShotCount(), 0);
    }
    AudioDevice::Close();
}
