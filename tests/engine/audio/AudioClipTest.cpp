/*
 * Tests how clips are made from files, bytes and raw samples, and when their samples are decoded.
 * The fixture writes small sine files with libsndfile into a folder of its own, and the tests load
 * them back. A clip loaded eagerly serves as the reference for one that the asset database or
 * FromEncoded makes, which first knows only its header figures and decodes on use. Checks of the
 * undecoded state therefore come before calls to data(), which triggers decoding. Two tests also
 * open an OpenAL device to see what happens to samples once a buffer exists, and skip themselves
 * when there is none.
 */
#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/MemoryTally.h"
#include "support/TestPaths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder that exists before the body runs and is deleted with its
// contents afterwards.
class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps tests that run at the same time in separate processes out of each
        // other's folder.
        dir = fs::temp_directory_path() /
              ("cirrus_clip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A 440 Hz sine of `frames` frames at `rate`, written in the given format.
    std::string Write(const std::string& name, int format, int channels, int rate, int frames) {
        // The name may contain a folder, as in "sounds/hit.wav". The caller must create that
        // folder first, since opening a file for writing does not.
        std::string path = (dir / name).string();
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        // Samples are interleaved and each channel gets the same value, so 4410 stereo frames need
        // 8820 floats. The 0.5 amplitude is what the level check later looks for.
        std::vector<float> data(static_cast<size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                data[i * channels + c] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate);
        // This call counts frames, not single values, so the channel count must not be multiplied
        // in.
        sf_writef_float(f, data.data(), frames);
        // Closing completes the header and flushes the data. The returned path is ready to be read
        // only after this.
        sf_close(f);
        return path;
    }

    fs::path dir;
};

}  // namespace

// Covers 16-bit, float and Vorbis input, since all three must end up as the same kind of 16-bit
// samples.
TEST_F(AudioClipFiles, LoadsWavAndOggWithTheirLengthAndChannels) {
    struct Case {
        const char* file;
        int format, channels, rate, frames;
    } cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 11025},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 4410},
        {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = AudioClip::Load(Write(c.file, c.format, c.channels, c.rate, c.frames));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), static_cast<size_t>(c.frames));
        // Length is frames divided by rate, whatever the channel count: 11025 / 22050 gives 0.5 s.
        EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / c.rate, 1e-6f);
        EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
        // Every format keeps its level: a 0.5 peak is not normalised to full scale.
        auto peak = *std::max_element(clip->data().begin(), clip->data().end());
        // A peak of 0.5 is about 16384 in 16 bits. The tolerance of 0.03, roughly 983 steps,
        // leaves room for Vorbis, which does not restore the exact samples.
        EXPECT_NEAR(peak / 32767.0, 0.5, 0.03);

        // The asset database hands over the file's bytes instead of a path.
        std::ifstream in((dir / c.file).string(), std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto fromBytes = AudioClip::FromBytes(bytes, c.file);
        ASSERT_TRUE(fromBytes);
        EXPECT_EQ(fromBytes->data(), clip->data());
    }
}

TEST_F(AudioClipFiles, BadFilesAreErrorsThatNameTheFile) {
    std::string garbage = (dir / "garbage.wav").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // clip is loaded.
    std::ofstream(garbage) << "this is not a sound";
    // This is a valid sound file. It is refused for its six channels, not for its content.
    std::string surround = Write("six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 22050, 100);
    std::string missing = (dir / "missing.ogg").string();

    for (const std::string& path : {garbage, surround, missing}) {
        std::string error;
        EXPECT_FALSE(AudioClip::Load(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    std::string error;
    // Bytes carry no path, so the name passed in is the one the error has to repeat.
    EXPECT_FALSE(AudioClip::FromBytes("RIFF....WAVEjunk", "sounds/broken", &error));
    EXPECT_NE(error.find("sounds/broken"), std::string::npos) << error;
}

TEST_F(AudioClipFiles, TheAssetDatabaseLoadsClipsByPathAndNamesBrokenOnes) {
    fs::create_directories(dir / "sounds");
    Write("sounds/hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2205);
    std::ofstream(dir / "sounds" / "bad.ogg") << "OggS but not really";
    AssetDatabase assets(dir.string());

    // The database takes the path relative to its root and without an extension, and finds the
    // .wav itself.
    auto hit = assets.Load<AudioClip>("sounds/hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "hit");
    EXPECT_NEAR(hit->length(), 0.1f, 1e-6f);
    // The same pointer comes back while the first clip is still held, so a repeated load shares
    // one object.
    EXPECT_EQ(assets.Load<AudioClip>("sounds/hit").get(), hit.get());

    std::string error;
    EXPECT_FALSE(assets.Load<AudioClip>("sounds/bad", &error));
    EXPECT_NE(error.find("sounds/bad"), std::string::npos) << error;
}

// Samples must be present, divide evenly into frames and have a positive rate, or no clip is made.
TEST(AudioClip, FromSamplesRejectsBadShapes) {
    EXPECT_FALSE(AudioClip::FromSamples("empty", {}, 1, 22050));
    // Three values cannot fill two-channel frames: one would be left over.
    EXPECT_FALSE(AudioClip::FromSamples("odd stereo", {1, 2, 3}, 2, 22050));
    EXPECT_FALSE(AudioClip::FromSamples("no rate", {1, 2}, 1, 0));
    auto clip = AudioClip::FromFloats("loud", {2.0f, -2.0f, 0.25f}, 1, 100);
    ASSERT_TRUE(clip);
    // Floats are clamped to -1..1 and then scaled by 32767, so 2.0 gives 32767 and -2.0 gives
    // -32767, not -32768. The last value shows rounding: 0.25 * 32767 is 8191.75, stored as 8192.
    EXPECT_EQ(clip->data(), (std::vector<std::int16_t>{32767, -32767, 8192}));
    EXPECT_FLOAT_EQ(clip->length(), 0.03f);
}

TEST_F(AudioClipFiles, ClipsLoadedByTheDatabaseDecodeOnFirstPlayAndSoundTheSame) {
    fs::create_directories(dir / "sounds");
    struct Case {
        const char* file;
        int format, channels, rate, frames;
    } cases[] = {
        {"sounds/coin.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 22050},
        {"sounds/hit.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 2205},
    };
    AssetDatabase assets(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto eager = AudioClip::Load(Write(c.file, c.format, c.channels, c.rate, c.frames));
        ASSERT_TRUE(eager);
        // replace_extension() without an argument strips the extension, turning "sounds/coin.ogg"
        // into the asset path "sounds/coin".
        auto lazy = assets.Load<AudioClip>(fs::path(c.file).replace_extension().string());
        ASSERT_TRUE(lazy);
        EXPECT_FALSE(lazy->decoded()) << "loading reads the header only";
        // These figures are read while the clip is still undecoded, so they come from the header.
        // Asking for data() first would hide a wrong header read.
        EXPECT_EQ(lazy->samples(), eager->samples());
        EXPECT_EQ(lazy->channels(), eager->channels());
        EXPECT_FLOAT_EQ(lazy->length(), eager->length());
        EXPECT_EQ(lazy->data(), eager->data()) << "the first use decodes the same samples";
        EXPECT_TRUE(lazy->decoded());
    }
}

// On a real device (OpenAL with its silent output) the decoded samples go once the device
// holds them: the buffer holds what a clip decoded at boot holds, and the clip decodes the
// same samples again when asked.
TEST_F(AudioClipFiles, AClipFromAFileLetsItsSamplesGoOnceTheDeviceHoldsThem) {
    // The final 0 keeps a driver already chosen in the environment. The variable has to be set
    // before the device opens to have an effect.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // Auto may open successfully and still give the silent backend, which has no OpenAL buffers to
    // query, so that case is skipped as well.
    if (!AudioDevice::Open(AudioBackendKind::Auto) || AudioDevice::IsNull()) GTEST_SKIP() << "no OpenAL here";
    fs::create_directories(dir / "sounds");
    const std::string file = Write("sounds/tune.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 32000, 16000);
    const auto eager = AudioClip::Load(file);
    ASSERT_TRUE(eager);
    AssetDatabase assets(dir.string());
    const auto lazy = assets.Load<AudioClip>("sounds/tune");
    ASSERT_TRUE(lazy);
    // Both tallies are taken after the eager clip has decoded but before either clip has a buffer.
    // Later checks compare against them, so memory held by other objects does not matter.
    const std::int64_t samples = MemoryTally::Now().of(MemoryKind::CpuSamples);
    const std::int64_t buffers = MemoryTally::Now().of(MemoryKind::SoundBuffers);
    // For the lazy clip this one call decodes the samples, fills the buffer and lets the samples
    // go again.
    const AudioBufferId played = lazy->Buffer(), boot = eager->Buffer();
    ASSERT_NE(played, 0u);
    ASSERT_NE(boot, 0u);
    ALint playedBytes = 0, bootBytes = 0;
    alGetBufferi(played, AL_SIZE, &playedBytes);
    alGetBufferi(boot, AL_SIZE, &bootBytes);
    EXPECT_EQ(playedBytes, bootBytes);
    // 16000 frames of 2 channels at 2 bytes each make 64000 bytes.
    EXPECT_EQ(playedBytes, 16000 * 2 * 2);
    // Two clips now own a buffer, so the tally grows by twice that, 128000 bytes.
    EXPECT_EQ(MemoryTally::Now().of(MemoryKind::SoundBuffers) - buffers, 2 * 16000 * 2 * 2);
    EXPECT_FALSE(lazy->decoded()) << "the device holds the samples";
    // The count is back at the baseline, which already included the eager clip's samples.
    EXPECT_EQ(MemoryTally::Now().of(MemoryKind::CpuSamples), samples);
    EXPECT_TRUE(eager->decoded()) << "made from samples: nothing to decode them from again";
    EXPECT_EQ(lazy->data(), eager->data()) << "decoded again, the same";
    // Decoding again for data() must not create a second buffer, so the id is unchanged.
    EXPECT_EQ(lazy->Buffer(), played) << "the buffer stays";
    AudioDevice::Close();
}

TEST_F(AudioClipFiles, OnARealDeviceALongClipDecodesAheadAndSoundsTheSame) {
    // The final 1 overrides any driver set outside, so this test makes no audible sound.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!AudioDevice::Open(AudioBackendKind::OpenAL)) GTEST_SKIP() << "no OpenAL device here";
    fs::create_directories(dir / "sounds");
    // One frame past the decode-ahead limit makes the clip count as long. The low rate keeps the
    // file small.
    const int rate = 8000, longFrames = int(AudioClip::kDecodeAheadSeconds * rate) + 1;
    const auto eager =
        AudioClip::Load(Write("sounds/music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, longFrames));
    Write("sounds/tick.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, rate / 10);
    Write("sounds/dropped.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, rate, longFrames);
    {
        // The inner block ends the database and the clips loaded from it before the device is
        // closed.
        AssetDatabase assets(dir.string());
        auto music = assets.Load<AudioClip>("sounds/music");
        auto tick = assets.Load<AudioClip>("sounds/tick");
        ASSERT_TRUE(music && tick && eager);
        // The long one decodes by itself, without a play; a short one waits for its first.
        for (int i = 0; i < 1000 && !music->decoded(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop above gives up after 1000 waits of 10 ms, about 10 s, so a decode that never
        // starts fails here.
        EXPECT_TRUE(music->decoded());
        // Checked after the long clip is done, so the short one had at least as much time and
        // still stayed undecoded.
        EXPECT_FALSE(tick->decoded());
        EXPECT_EQ(music->data(), eager->data()) << "decoded ahead, the samples are the same";
        EXPECT_NE(music->Buffer(), 0u);
        // A clip let go of while its decode runs waits for it (the sanitizer build checks).
        assets.Load<AudioClip>("sounds/dropped");
        // The result of the load was discarded, so that clip has no user left and counts as
        // unused. The other two are still held.
        EXPECT_GE(assets.UnloadUnusedAssets(), 1);
    }
    AudioDevice::Close();
}

// Cuts a file in half so that header and content disagree, then checks that the clip reports what
// is really there.
TEST_F(AudioClipFiles, ATruncatedClipKeepsTheLengthItDecodesTo) {
    std::ifstream in(Write("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2205), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);  // the header promises more samples than the file holds
    std::string error;
    auto clip = AudioClip::FromEncoded(bytes, "sounds/long", error);
    ASSERT_TRUE(clip) << error;
    // Saved before data() is called, to catch a length that would change once the clip decodes.
    const std::size_t promised = clip->samples();
    EXPECT_GT(promised, 0u);
    // The full sound was 2205 frames, so a smaller figure shows that the header's own count was
    // not taken over.
    EXPECT_LT(promised, 2205u);
    EXPECT_EQ(clip->data().size(), promised) << "length and samples agree before and after decoding";
    EXPECT_FALSE(AudioClip::FromEncoded("RIFF....WAVEjunk", "sounds/broken", error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipHeaders, EveryShippedSoundReadsTheSameLengthWithoutDecoding) {
    // The quick Ogg header read must agree with a full decode on every sound the game ships.
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CIRRUS_TEST_ASSETS) / "sounds")) {
        if (entry.path().extension() != ".ogg") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto lazy = AudioClip::FromEncoded(bytes, entry.path().string(), error);
        auto eager = AudioClip::FromBytes(bytes, entry.path().string());
        ASSERT_TRUE(lazy) << error;
        ASSERT_TRUE(eager);
        // The figures are compared before data() makes the lazy clip decode, so they test the
        // header read itself.
        EXPECT_EQ(lazy->samples(), eager->samples());
        EXPECT_EQ(lazy->channels(), eager->channels());
        EXPECT_EQ(lazy->frequency(), eager->frequency());
        EXPECT_EQ(lazy->data(), eager->data());
        ++checked;
    }
    // With no .ogg file in the folder the loop would check nothing and the test would pass, so the
    // count guards against that.
    EXPECT_GT(checked, 0) << "no shipped sounds found";
}
