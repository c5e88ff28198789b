// The committed sounds: every one the game plays is there, loads, and is clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/presentation/SoundManager.h"
#include "support/SceneTestContext.h"
#include "support/TestPaths.h"

using namespace engine;
using com::quivo::game::SoundManager;

namespace {

// The name serves three times: as the asset's file name under sounds/, as the clip's own name and
// as the name of the SoundManager field. The loop flag selects the length limit and which check is
// made on the clip's ends.
struct Expected {
    const char* name;
    bool loop;
};

// Both tests walk this table, so a sound added here needs an asset file as well as a field of the
// same name wired in the prefab.
const Expected kSounds[] = {
    {"background", true},     {"button", false},        {"coin", false},          {"gameOver", false},
    {"tick", false},          {"rewarded", false},      {"unlock", false},        {"jump", false},
    {"score", false},         {"rollingBall_01", true}, {"rollingBall_02", true}, {"collide_Box", false},
    {"collide_Metal", false}, {"explode", false},       {"AddKey", false},        {"OpenChest", false},
    {"chestLocked", false},
};

}  // namespace

TEST(SoundAssets, EverySoundLoadsWithoutClippingOrClicks) {
    AssetDatabase assets(CIRRUS_TEST_ASSETS);
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        auto clip = assets.Load<AudioClip>(std::string("sounds/") + e.name);
        // A fatal check, because the lines below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), 0.05f);
        // Loops may run up to 90 seconds, one-shots no more than 3.
        EXPECT_LE(clip->length(), e.loop ? 90.0f : 3.0f);

        const auto& d = clip->data();
        int peak = 0;
        std::vector<int> steps(d.size() - 1);
        for (size_t i = 0; i + 1 < d.size(); ++i) {
            peak = std::max(peak, std::abs(int(d[i])));
            // The samples are widened to int because the difference between two 16-bit values can
            // reach 65535, which 16 bits can't hold.
            steps[i] = std::abs(int(d[i + 1]) - int(d[i]));
        }
        // Full scale for 16-bit samples is 32767, so the peak has to stay a little below it.
        EXPECT_LT(peak, 32000) << "clips";
        // 8000 is roughly a quarter of full scale, about 12 dB below it.
        EXPECT_GT(peak, 8000) << "too quiet to hear on a phone";

        if (e.loop) {
            // The jump from the last sample back to the first is no bigger than the
            // sound's own steps: no click at the seam.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            // nth_element puts only this one element in its sorted place, which is all that is
            // needed: 99 percent of the steps are no larger. With 1000 steps it is index 990.
            // Taking the very largest step instead would let one stray spike excuse a bad seam.
            int typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(int(d.front()) - int(d.back())), typical);
        } else {
            // One-shots start and end at silence (−30 dBFS leaves room for the codec's
            // pre-echo ahead of a sharp hit).
            EXPECT_LT(std::abs(int(d.front())), 1000);
            EXPECT_LT(std::abs(int(d.back())), 1000);
        }
    }
}

// The prefab the game scene places: every sound authored, the four sources wired.
TEST(SoundAssets, TheSoundManagerPrefabWiresEverySoundAndSource) {
    // The silent backend has to be in place before the scene creates its sources. The preferences
    // live in memory and start empty, so a stored "off" switch can't keep the music below from
    // playing.
    AudioDevice::Install(std::make_unique<NullAudioBackend>());
    PlayerPrefs::UseMemoryStore();
    PlayerPrefs::DeleteAll();
    {
        cirrus::test::SceneTestContext ctx;
        auto prefab = AssetDatabase::Main().Load<Prefab>("sounds/SoundManager");
        ASSERT_TRUE(prefab);
        GameObject* root = prefab->Instantiate(ctx.scene());
        ASSERT_TRUE(root);
        // Runs one frame so that the new objects have started before the manager is used.
        ctx.StepFrame();
        SoundManager* m = SoundManager::Instance();
        ASSERT_TRUE(m);
        const TypeInfo* type = TypeRegistry::Find("SoundManager");
        ASSERT_TRUE(type);
        for (const Expected& e : kSounds) {
            SCOPED_TRACE(e.name);
            // The field is looked up by its name through reflection, and access returns an untyped
            // pointer. The cast below is valid only because each name in the table belongs to a
            // Sound field.
            const FieldInfo* field = type->FindField(e.name);
            ASSERT_TRUE(field);
            auto* sound = static_cast<com::quivo::game::Sound*>(field->access(m));
            ASSERT_TRUE(sound->clip);
            // Comparing names catches a field wired to the wrong clip, which a mere null check
            // would let through.
            EXPECT_EQ(sound->clip->name(), e.name);
        }
        for (const Ref<AudioSource>& source :
             {m->bgmSource, m->sfxSource, m->specialSfxSource, m->rollfxSource})
            EXPECT_TRUE(source);

        m->PlayMusic(m->background, true, 1.0f);
        EXPECT_TRUE(m->bgmSource->isPlaying());
        EXPECT_TRUE(m->bgmSource->loop());
        m->PlaySound(m->coin);
        // Effects play as one-shots on a shared source, so the count of active one-shots is what
        // shows that the coin was started.
        EXPECT_EQ(m->sfxSource->emitter().OneShotCount(), 1);
    }
    // Comes after the inner scope, so the scene and its sources are gone before the device closes.
    AudioDevice::Close();
}
