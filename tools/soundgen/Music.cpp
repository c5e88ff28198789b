// The background track: a calm 32-bar loop at 100 beats a minute in C major. A tune over
// C, Am, F, G7 and its answer (bars 1–16), then a lighter bridge over F, G, Em, Am, Dm, G,
// F, G7 in half-time (bars 17–32) that leads back to the start. Pad chords, a plucked
// bass, a bell melody, an arpeggio in the second half of each part, soft drums. Every
// note's tail and the reverb wrap round the loop, so it repeats without a seam.
#include <cmath>
#include <vector>

#include "Sounds.h"

namespace soundgen {

namespace {

constexpr float kBpm = 100.0f;
constexpr float kBeat = 60.0f / kBpm;
constexpr int kBars = 32;
constexpr int kBridgeBar = 16;  // first bar of the bridge
constexpr int kBeats = kBars * 4;

struct Note {
    float beat, length;  // in beats from the loop start
    int midi;
};

// Chords change every two bars: one entry per two-bar slot.
const int kChords[16][4] = {
    {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 65},  // C Am F G7
    {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 65},
    {53, 57, 60, 64}, {55, 59, 62, 67}, {52, 55, 59, 62}, {57, 60, 64, 67},  // F G Em Am
    {50, 53, 57, 60}, {55, 59, 62, 67}, {53, 57, 60, 64}, {55, 59, 62, 65},  // Dm G F G7
};
const int kRoots[16] = {48, 45, 41, 43, 48, 45, 41, 43, 41, 43, 40, 45, 38, 43, 41, 43};
int ChordAt(float beat) { return (int(beat) / 8) % 16; }

// Melody: bars 1–8 state the tune, bars 9–16 answer it and lead back to the start.
const Note kMelody[] = {
    {0, 1, 76},
    {1, 1, 79},
    {2, 1.5f, 84},
    {3.5f, 0.5f, 83},
    {4, 2, 79},
    {6, 1, 76},
    {7, 1, 74},
    {8, 1, 72},
    {9, 1, 76},
    {10, 1.5f, 81},
    {11.5f, 0.5f, 79},
    {12, 3, 76},
    {16, 1, 77},
    {17, 1, 81},
    {18, 1, 84},
    {19, 1, 81},
    {20, 1.5f, 79},
    {21.5f, 0.5f, 77},
    {22, 1, 76},
    {23, 1, 74},
    {24, 1, 74},
    {25, 1, 79},
    {26, 1, 83},
    {27, 1, 86},
    {28, 2, 83},
    {30, 1, 79},
    {32, 0.5f, 79},
    {32.5f, 0.5f, 81},
    {33, 1, 79},
    {34, 1, 76},
    {35, 1, 72},
    {36, 1, 74},
    {37, 1, 76},
    {38, 2, 79},
    {40, 1, 81},
    {41, 1, 84},
    {42, 0.5f, 83},
    {42.5f, 0.5f, 81},
    {43, 1, 76},
    {44, 3, 81},
    {48, 1, 84},
    {49, 1, 81},
    {50, 1, 77},
    {51, 1, 81},
    {52, 1, 79},
    {53, 1, 76},
    {54, 0.5f, 77},
    {54.5f, 0.5f, 76},
    {55, 1, 74},
    {56, 1, 71},
    {57, 1, 74},
    {58, 1, 79},
    {59, 1, 77},
    {60, 2, 76},
    {62, 1, 74},
    // Bridge: longer, singing notes.
    {64, 2, 81},
    {66, 1, 79},
    {67, 1, 77},
    {68, 3, 84},
    {71, 1, 81},
    {72, 2, 83},
    {74, 1, 81},
    {75, 1, 79},
    {76, 3, 86},
    {80, 1.5f, 83},
    {81.5f, 0.5f, 81},
    {82, 1, 79},
    {83, 1, 76},
    {84, 3, 79},
    {88, 1.5f, 84},
    {89.5f, 0.5f, 83},
    {90, 1, 81},
    {91, 1, 76},
    {92, 4, 81},
    {96, 1, 77},
    {97, 1, 81},
    {98, 1, 86},
    {99, 1, 84},
    {100, 2, 81},
    {102, 2, 77},
    {104, 1, 79},
    {105, 1, 83},
    {106, 1, 86},
    {107, 1, 83},
    {108, 4, 79},
    {112, 1, 81},
    {113, 1, 84},
    {114, 1.5f, 89},
    {115.5f, 0.5f, 88},
    {116, 2, 86},
    {118, 2, 84},
    {120, 1, 83},
    {121, 1, 86},
    {122, 1, 89},
    {123, 1, 86},
    {124, 2, 83},
    {126, 1, 79},
    {127, 1, 74},
};

std::size_t At(float beat, int rate) { return std::size_t(std::lround(beat * kBeat * rate)); }

Buffer PadNote(float hz, float seconds, float release, int rate) {
    Buffer b = Silence(seconds + release, rate);
    Osc a(Osc::Wave::Saw, 0.0f), c(Osc::Wave::Saw, 0.37f);
    Biquad lp(Biquad::Type::LowPass, 1100.0f, 0.6f, float(rate));
    const float detune = std::pow(2.0f, 7.0f / 1200.0f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / rate;
        float x = a.Next(hz * detune, float(rate)) + c.Next(hz / detune, float(rate));
        b[i] = lp.Process(x) * AttackRelease(t, 0.6f, seconds, release);
    }
    return b;
}

Buffer BassNote(float hz, float seconds, int rate) {
    Buffer b = Silence(seconds + 0.1f, rate);
    Osc tri(Osc::Wave::Triangle, 0.25f), saw(Osc::Wave::Saw);
    Biquad lp(Biquad::Type::LowPass, 700.0f, 0.9f, float(rate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / rate;
        float x = tri.Next(hz, float(rate)) + 0.35f * saw.Next(hz, float(rate));
        b[i] = lp.Process(x) * AttackDecay(t, 0.006f, 0.45f) * AttackRelease(t, 0.0f, seconds, 0.08f);
    }
    return b;
}

// A soft mallet: a pluck body with a quiet bell partial on top.
Buffer MalletNote(float hz, float seconds, int rate, float decay) {
    Buffer b = Silence(seconds + 0.6f, rate);
    Osc tri(Osc::Wave::Triangle, 0.25f);
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / rate;
        float env = AttackDecay(t, 0.005f, decay) * AttackRelease(t, 0.0f, seconds, 0.5f);
        float x = 0.7f * std::sin(kTwoPi * hz * t) + 0.25f * tri.Next(hz, float(rate)) +
                  0.12f * std::sin(kTwoPi * hz * 4.0f * t) * std::exp(-t / 0.08f);
        b[i] = x * env;
    }
    return b;
}

Buffer Kick(int rate) {
    Buffer b = Silence(0.35f, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / rate;
        float hz = 48.0f + 80.0f * std::exp(-t / 0.03f);
        phase += hz / rate;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * AttackDecay(t, 0.002f, 0.12f);
    }
    FadeTail(b);
    return b;
}

Buffer Noise(float seconds, int rate, std::uint64_t seed, Biquad::Type type, float hz, float q, float decay) {
    Buffer b = Silence(seconds, rate);
    Rng rng(seed);
    Biquad f(type, hz, q, float(rate));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = f.Process(rng.Bipolar()) * AttackDecay(float(i) / rate, 0.001f, decay);
    FadeTail(b);
    return b;
}

}  // namespace

Buffer MakeBackground(int rate) {
    Buffer loop = Silence(kBeats * kBeat, rate);
    Buffer send = loop;  // what goes to the reverb

    // Pads and bass, chord by chord.
    for (int bar = 0; bar < kBars; bar += 2) {
        int chord = bar / 2;
        float beat = bar * 4.0f;
        for (int n : kChords[chord]) {
            Buffer pad = PadNote(NoteHz(float(n)), 8 * kBeat, 1.2f, rate);
            MixInto(loop, pad, At(beat, rate), 0.05f, true);
            MixInto(send, pad, At(beat, rate), 0.05f, true);
        }
        float root = NoteHz(float(kRoots[chord]));
        const Note bass[] = {{0, 1.5f, 0},    {1.5f, 0.5f, 0}, {2, 1, 7},     {3, 1, 12},      {4, 1.5f, 0},
                             {5.5f, 0.5f, 0}, {6, 1, 7},       {7, 0.5f, 10}, {7.5f, 0.5f, 12}};
        for (const Note& n : bass)
            MixInto(loop, BassNote(root * std::pow(2.0f, n.midi / 12.0f), n.length * kBeat * 0.9f, rate),
                    At(beat + n.beat, rate), 0.26f, true);
    }

    // Melody.
    for (const Note& n : kMelody) {
        Buffer note = MalletNote(NoteHz(float(n.midi)), n.length * kBeat, rate, 0.5f + 0.25f * n.length);
        MixInto(loop, note, At(n.beat, rate), 0.3f, true);
        MixInto(send, note, At(n.beat, rate), 0.3f, true);
    }

    // Arpeggio in the second half of each part: chord tones an octave up, in eighths.
    for (int step = 0; step < 128; ++step) {
        float beat = (step < 64 ? 32.0f : 96.0f) + (step % 64) * 0.5f;
        int chord = ChordAt(beat);
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 1};
        int midi = kChords[chord][order[step % 8]] + 12;
        Buffer note = MalletNote(NoteHz(float(midi)), 0.45f * kBeat, rate, 0.18f);
        float accent = step % 2 == 0 ? 1.0f : 0.7f;
        MixInto(loop, note, At(beat, rate), 0.07f * accent, true);
        MixInto(send, note, At(beat, rate), 0.1f * accent, true);
    }

    // Drums: kick on one and three (with a pickup every other bar), a soft snare on two
    // and four, and an airy hat on the eighths.
    Buffer kick = Kick(rate);
    Buffer snare = Noise(0.25f, rate, 91, Biquad::Type::BandPass, 1900.0f, 0.9f, 0.07f);
    MixInto(snare, Kick(rate), 0, 0.15f);
    Buffer hat = Noise(0.08f, rate, 92, Biquad::Type::HighPass, 7000.0f, 0.7f, 0.02f);
    for (int bar = 0; bar < kBars; ++bar) {
        float b0 = bar * 4.0f;
        bool bridge = bar >= kBridgeBar;
        MixInto(loop, kick, At(b0, rate), 0.42f, true);
        if (!bridge) MixInto(loop, kick, At(b0 + 2, rate), 0.36f, true);
        if (bar % 2 == 1) MixInto(loop, kick, At(b0 + 3.5f, rate), 0.22f, true);
        // Half-time in the bridge: one snare, on three.
        for (float s : bridge ? std::vector<float>{2.0f} : std::vector<float>{1.0f, 3.0f}) {
            MixInto(loop, snare, At(b0 + s, rate), bridge ? 0.13f : 0.16f, true);
            MixInto(send, snare, At(b0 + s, rate), 0.1f, true);
        }
        float hatLevel = bridge ? 0.7f : 1.0f;
        for (int e = 0; e < 8; ++e)
            MixInto(loop, hat, At(b0 + e * 0.5f, rate), (e % 2 ? 0.07f : 0.035f) * hatLevel, true);
    }

    // Room: run the reverb over the send twice and keep the second pass, so its tail
    // at the end of the loop is already sounding at the start.
    Reverb room(float(rate), 0.75f, 0.45f);
    for (float x : send) room.Process(x);
    for (std::size_t i = 0; i < loop.size(); ++i) loop[i] += 0.55f * room.Process(send[i]);

    for (float& x : loop) x = SoftClip(x * 1.1f);
    Normalize(loop, 0.7f);
    return loop;
}

}  // namespace soundgen
