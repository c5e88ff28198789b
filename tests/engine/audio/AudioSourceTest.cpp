/*
 * Plays clips through a silent backend inside a simulated scene, so playback is judged by the
 * source's state and the scene's clock rather than by sound. Each test installs the device before
 * it builds the scene; locals are destroyed in reverse order, so the scene goes while the device
 * is still open. The source tests add the component to an inactive object, which lets its fields
 * be set before activation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "support/SceneTestContext.h"

using namespace engine;

namespace {

// Fills 1000 samples per second of tone, so Tone(1.0f) holds 1000 samples and lasts one second.
std::shared_ptr<AudioClip> Tone(float seconds) {
    return AudioClip::FromSamples("tone", std::vector<std::int16_t>(size_t(seconds * 1000), 500), 1, 1000);
}

struct SilentDevice {
    SilentDevice() { AudioDevice::Install(std::make_unique<NullAudioBackend>()); }
    ~SilentDevice() { AudioDevice::Close(); }
};

}  // namespace

TEST(AudioSource, PlaysOnEnableRunsOnTheGameClockAndStopsWhenDeactivated) {
    SilentDevice device;
    cirrus::test::SceneTestContext ctx;
    GameObject* go = ctx.Create("Speaker");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->_clip = Tone(1.0f);
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    ctx.Simulate(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    // Now 1.1 s have passed, more than the one-second clip.
    ctx.Simulate(0.6);
    EXPECT_FALSE(source->isPlaying());

    source->loop(true);
    source->Play();
    // Two and a half lengths of the clip: only looping keeps it playing this long.
    ctx.Simulate(2.5);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, AuthoredFieldsApplyWhenItWakes) {
    SilentDevice device;
    cirrus::test::SceneTestContext ctx;
    const TypeInfo* type = TypeRegistry::Find("AudioSource");
    ASSERT_TRUE(type);
    for (const char* field : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "spatial"})
        EXPECT_TRUE(type->FindField(field)) << field;

    GameObject* go = ctx.Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->_clip = Tone(1.0f);
    source->_pitch = 2.0f;
    source->_mute = true;
    go->SetActive(true);
    source->Play();
    ctx.Simulate(0.6);  // twice as fast: done after half a second
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->mute());
}

TEST(AudioListener, TheLastEnabledListenerIsHeard) {
    SilentDevice device;
    cirrus::test::SceneTestContext ctx;
    auto* a = ctx.Create("CameraA")->AddComponent<AudioListener>();
    auto* b = ctx.Create("CameraB")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::current(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(AudioListener::current(), a);
    a->enabled(false);
    EXPECT_EQ(AudioListener::current(), nullptr);
    // Here b comes back before a does, so a wins by being enabled last, although b was created
    // later.
    b->gameObject()->SetActive(true);
    a->enabled(true);
    EXPECT_EQ(AudioListener::current(), a);
}
