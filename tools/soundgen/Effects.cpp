// Recipes for the game's sound effects.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {

float T(std::size_t i, int rate) { return static_cast<float>(i) / rate; }

// A struck bell or glass: sine partials, the higher ones dying faster.
Buffer Bell(float hz, float seconds, int rate, float decay, float brightness = 1.0f) {
    static const float ratios[] = {1.0f, 2.0f, 3.01f, 4.2f, 5.43f};
    static const float amps[] = {1.0f, 0.45f, 0.22f, 0.12f, 0.06f};
    Buffer b = Silence(seconds, rate);
    for (int k = 0; k < 5; ++k) {
        float f = hz * ratios[k];
        if (f > rate * 0.45f) break;
        float a = amps[k] * (k == 0 ? 1.0f : brightness);
        float d = decay / (1.0f + 0.9f * k);
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = T(i, rate);
            b[i] += a * AttackDecay(t, 0.002f, d) * std::sin(kTwoPi * f * t);
        }
    }
    FadeTail(b);
    return b;
}

// Plucked string-like note: triangle plus sine, soft attack, exponential fall.
Buffer Pluck(float hz, float seconds, int rate, float decay) {
    Buffer b = Silence(seconds, rate);
    Osc tri(Osc::Wave::Triangle, 0.25f), sine(Osc::Wave::Sine);
    Biquad lp(Biquad::Type::LowPass, hz * 6.0f, 0.7f, float(rate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = T(i, rate);
        float x = 0.6f * tri.Next(hz, float(rate)) + 0.5f * sine.Next(hz, float(rate));
        b[i] = lp.Process(x) * AttackDecay(t, 0.004f, decay);
    }
    FadeTail(b);
    return b;
}

// Noise through a band-pass, shaped by an attack–decay envelope.
Buffer NoiseBurst(float seconds, int rate, std::uint64_t seed, Biquad::Type type, float hz, float q,
                  float attack, float decay) {
    Buffer b = Silence(seconds, rate);
    Rng rng(seed);
    Biquad f(type, hz, q, float(rate));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = f.Process(rng.Bipolar()) * AttackDecay(T(i, rate), attack, decay);
    FadeTail(b);
    return b;
}

// A sine whose pitch glides exponentially from `from` to `to` Hz over `glide` s.
Buffer Glide(float from, float to, float glide, float seconds, int rate, float attack, float decay) {
    Buffer b = Silence(seconds, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = T(i, rate);
        float k = std::min(t / glide, 1.0f);
        float hz = from * std::pow(to / from, k);
        phase += hz / rate;
        phase -= std::floor(phase);
        b[i] = std::sin(kTwoPi * phase) * AttackDecay(t, attack, decay);
    }
    FadeTail(b);
    return b;
}

// Adds a touch of room, keeping the dry sound in front.
void AddRoom(Buffer& b, int rate, float wet, float size = 0.5f) {
    Reverb r(float(rate), size, 0.4f);
    for (float& x : b) x += wet * r.Process(x);
}

// Finishes a one-shot: no DC (it would thump at the start and end), clean edges, a
// safe peak.
Buffer Finish(Buffer b, int rate, float peak) {
    Biquad dc(Biquad::Type::HighPass, 25.0f, 0.7f, float(rate));
    for (float& x : b) x = dc.Process(x);
    Normalize(b, peak);
    FadeEdges(b, rate);
    return b;
}

// A seamless loop of `seconds` from a generator: the tail beyond the loop length is
// cross-faded into the head, so the last sample runs straight into the first.
template <typename Gen>
Buffer SeamlessLoop(float seconds, int rate, float crossfade, Gen gen) {
    std::size_t n = std::size_t(std::lround(seconds * rate));
    std::size_t x = std::size_t(crossfade * rate);
    Buffer s(n + x);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = gen(i);
    Buffer loop(s.begin(), s.begin() + n);
    for (std::size_t i = 0; i < x; ++i) {
        float w = 0.5f * kPi * float(i) / x;  // equal power: the noise is uncorrelated
        loop[i] = s[i] * std::sin(w) + s[n + i] * std::cos(w);
    }
    return loop;
}

}  // namespace

Buffer MakeTick(int rate) {
    Buffer b = Silence(0.06f, rate);
    MixInto(b, Glide(2400.0f, 1800.0f, 0.01f, 0.06f, rate, 0.0008f, 0.008f), 0, 0.8f);
    MixInto(b, NoiseBurst(0.06f, rate, 11, Biquad::Type::HighPass, 3500.0f, 0.7f, 0.0005f, 0.004f), 0, 0.5f);
    return Finish(b, rate, 0.6f);
}

Buffer MakeButton(int rate) {
    Buffer b = Silence(0.16f, rate);
    MixInto(b, Glide(900.0f, 380.0f, 0.05f, 0.16f, rate, 0.002f, 0.035f), 0, 1.0f);
    MixInto(b, NoiseBurst(0.05f, rate, 12, Biquad::Type::BandPass, 2500.0f, 1.2f, 0.0005f, 0.006f), 0, 0.4f);
    return Finish(b, rate, 0.7f);
}

Buffer MakeCoin(int rate) {
    // The classic two-note pick-up: B5 then E6.
    Buffer b = Silence(0.55f, rate);
    Buffer first = Bell(NoteHz(83), 0.08f, rate, 0.2f, 0.7f);
    FadeEdges(first, rate, 0.001f, 0.01f);
    MixInto(b, first, 0, 0.7f);
    MixInto(b, Bell(NoteHz(88), 0.48f, rate, 0.22f, 0.7f), std::size_t(0.07f * rate), 1.0f);
    AddRoom(b, rate, 0.15f, 0.3f);
    return Finish(b, rate, 0.75f);
}

Buffer MakeScore(int rate) {
    // A light counting blip: C6 up to G6, softer than the coin.
    Buffer b = Silence(0.3f, rate);
    MixInto(b, Pluck(NoteHz(84), 0.1f, rate, 0.04f), 0, 0.8f);
    MixInto(b, Pluck(NoteHz(91), 0.22f, rate, 0.07f), std::size_t(0.05f * rate), 1.0f);
    AddRoom(b, rate, 0.12f, 0.3f);
    return Finish(b, rate, 0.6f);
}

Buffer MakeRewarded(int rate) {
    // A rising C major arpeggio that rings out in a bright chord.
    Buffer b = Silence(1.8f, rate);
    const int notes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k)
        MixInto(b, Bell(NoteHz(float(notes[k])), 1.2f, rate, 0.35f, 0.8f), std::size_t(0.075f * k * rate),
                0.6f);
    for (int n : {84, 88, 91}) {
        Buffer ring = Bell(NoteHz(float(n)), 1.3f, rate, 0.5f, 0.5f);
        for (std::size_t i = 0; i < ring.size(); ++i)
            ring[i] *= 1.0f + 0.25f * std::sin(kTwoPi * 6.0f * T(i, rate));
        MixInto(b, ring, std::size_t(0.38f * rate), 0.35f);
    }
    AddRoom(b, rate, 0.35f, 0.6f);
    return Finish(b, rate, 0.8f);
}

Buffer MakeUnlock(int rate) {
    // G5 leaps to D6 over a soft upward whoosh.
    Buffer b = Silence(0.7f, rate);
    MixInto(b, Bell(NoteHz(79), 0.6f, rate, 0.25f, 0.9f), 0, 0.7f);
    MixInto(b, Bell(NoteHz(86), 0.6f, rate, 0.3f, 0.9f), std::size_t(0.07f * rate), 0.9f);
    Buffer whoosh = Silence(0.3f, rate);
    Rng rng(21);
    Biquad bp(Biquad::Type::BandPass, 1500.0f, 2.0f, float(rate));
    for (std::size_t i = 0; i < whoosh.size(); ++i) {
        float t = T(i, rate);
        bp.Set(1500.0f + 6000.0f * t / 0.3f, 2.0f, float(rate));
        whoosh[i] = bp.Process(rng.Bipolar()) * std::sin(kPi * t / 0.3f);
    }
    MixInto(b, whoosh, 0, 0.25f);
    AddRoom(b, rate, 0.25f, 0.4f);
    return Finish(b, rate, 0.75f);
}

Buffer MakeJump(int rate) {
    // A springy upward glide with a breath of air.
    Buffer b = Silence(0.4f, rate);
    Buffer tone = Glide(180.0f, 720.0f, 0.2f, 0.4f, rate, 0.004f, 0.14f);
    Biquad lp(Biquad::Type::LowPass, 2500.0f, 0.7f, float(rate));
    for (float& x : tone) x = lp.Process(x);
    MixInto(b, tone, 0, 1.0f);
    Buffer air = Silence(0.3f, rate);
    Rng rng(31);
    Biquad bp(Biquad::Type::BandPass, 800.0f, 1.5f, float(rate));
    for (std::size_t i = 0; i < air.size(); ++i) {
        float t = T(i, rate);
        bp.Set(800.0f + 3000.0f * t / 0.3f, 1.5f, float(rate));
        air[i] = bp.Process(rng.Bipolar()) * AttackDecay(t, 0.02f, 0.08f);
    }
    MixInto(b, air, 0, 0.35f);
    return Finish(b, rate, 0.7f);
}

Buffer MakeRollingBall01(int rate) {
    // Smooth track: a low, even rumble with a slow roll in level (six swells a loop).
    Rng rng(41);
    Biquad lp(Biquad::Type::LowPass, 320.0f, 0.8f, float(rate));
    Biquad hp(Biquad::Type::HighPass, 45.0f, 0.7f, float(rate));
    float brown = 0.0f;
    const float seconds = 2.0f;
    Buffer b = SeamlessLoop(seconds, rate, 0.25f, [&](std::size_t i) {
        brown = 0.985f * brown + 0.12f * rng.Bipolar();
        float t = T(i, rate);
        float swell = 1.0f + 0.18f * std::sin(kTwoPi * 3.0f * t);  // 3 Hz: whole cycles per loop
        return hp.Process(lp.Process(brown)) * swell;
    });
    Normalize(b, 0.5f);
    return b;
}

Buffer MakeRollingBall02(int rate) {
    // Rougher surface: brighter rumble with grit (sparse little ticks) on top.
    Rng rng(42);
    Biquad lp(Biquad::Type::LowPass, 700.0f, 0.9f, float(rate));
    Biquad hp(Biquad::Type::HighPass, 60.0f, 0.7f, float(rate));
    Biquad grit(Biquad::Type::BandPass, 2200.0f, 3.0f, float(rate));
    float brown = 0.0f, tick = 0.0f;
    const float seconds = 2.0f;
    Buffer b = SeamlessLoop(seconds, rate, 0.25f, [&](std::size_t i) {
        brown = 0.97f * brown + 0.15f * rng.Bipolar();
        if (rng.Uniform() < 40.0f / rate) tick = rng.Bipolar();
        tick *= 0.995f;
        float t = T(i, rate);
        float swell = 1.0f + 0.12f * std::sin(kTwoPi * 4.0f * t);
        return (hp.Process(lp.Process(brown)) + 0.25f * grit.Process(tick)) * swell;
    });
    Normalize(b, 0.5f);
    return b;
}

Buffer MakeCollideBox(int rate) {
    // Ball against a crate: a woody thump.
    Buffer b = Silence(0.35f, rate);
    MixInto(b, Glide(150.0f, 85.0f, 0.08f, 0.35f, rate, 0.001f, 0.07f), 0, 1.0f);
    MixInto(b, Glide(430.0f, 400.0f, 0.05f, 0.2f, rate, 0.001f, 0.035f), 0, 0.35f);
    MixInto(b, NoiseBurst(0.2f, rate, 51, Biquad::Type::BandPass, 700.0f, 1.3f, 0.0005f, 0.025f), 0, 0.7f);
    return Finish(b, rate, 0.8f);
}

Buffer MakeCollideMetal(int rate) {
    // Ball against steel: a bright clang with the inharmonic partials of a struck bar.
    Buffer b = Silence(1.3f, rate);
    const float base = 430.0f;
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amps[] = {1.0f, 0.6f, 0.4f, 0.22f};
    const float decays[] = {0.45f, 0.3f, 0.18f, 0.1f};
    for (int k = 0; k < 4; ++k) {
        float f = base * ratios[k];
        if (f > rate * 0.45f) break;
        for (std::size_t i = 0; i < b.size(); ++i) {
            float t = T(i, rate);
            // A partner partial 1.3 Hz away makes the slow shimmer of real metal.
            float s = std::sin(kTwoPi * f * t) + 0.6f * std::sin(kTwoPi * (f + 1.3f) * t);
            b[i] += amps[k] * AttackDecay(t, 0.0008f, decays[k]) * s;
        }
    }
    MixInto(b, NoiseBurst(0.05f, rate, 52, Biquad::Type::HighPass, 3000.0f, 0.7f, 0.0003f, 0.006f), 0, 0.8f);
    AddRoom(b, rate, 0.2f, 0.4f);
    return Finish(b, rate, 0.75f);
}

Buffer MakeExplode(int rate) {
    // A boom: a falling noise roar over a deep thump, gently saturated.
    const float seconds = 2.2f;
    Buffer b = Silence(seconds, rate);
    Rng rng(61);
    Biquad roar(Biquad::Type::LowPass, 4000.0f, 0.8f, float(rate));
    Biquad rumble(Biquad::Type::LowPass, 140.0f, 0.9f, float(rate));
    float brown = 0.0f, phase = 0.0f;
    for (std::size_t i = 0; i < b.size(); ++i) {
        float t = T(i, rate);
        roar.Set(200.0f + 3800.0f * std::exp(-t / 0.25f), 0.8f, float(rate));
        float n = roar.Process(rng.Bipolar()) * AttackDecay(t, 0.004f, 0.4f);
        brown = 0.99f * brown + 0.1f * rng.Bipolar();
        float r = rumble.Process(brown) * AttackDecay(t, 0.01f, 0.7f) * 3.0f;
        float hz = 35.0f + 30.0f * std::exp(-t / 0.1f);
        phase += hz / rate;
        phase -= std::floor(phase);
        float sub = std::sin(kTwoPi * phase) * AttackDecay(t, 0.003f, 0.25f);
        b[i] = SoftClip(1.6f * (0.9f * n + r + 0.8f * sub));
    }
    AddRoom(b, rate, 0.25f, 0.7f);
    return Finish(b, rate, 0.85f);
}

Buffer MakeAddKey(int rate) {
    // A magic sparkle: a fast E major run and a few twinkles that drift off.
    Buffer b = Silence(1.2f, rate);
    const int run[] = {88, 92, 95, 100};
    for (int k = 0; k < 4; ++k)
        MixInto(b, Bell(NoteHz(float(run[k])), 0.7f, rate, 0.28f, 0.6f), std::size_t(0.055f * k * rate),
                0.6f);
    Rng rng(71);
    const int twinkle[] = {95, 97, 100, 104, 107};  // E major pentatonic, high
    for (int k = 0; k < 7; ++k) {
        float at = 0.2f + 0.09f * k + 0.03f * rng.Uniform();
        int note = twinkle[rng.Next() % 5];
        MixInto(b, Bell(NoteHz(float(note)), 0.5f, rate, 0.12f, 0.3f), std::size_t(at * rate),
                0.25f * (1.0f - k / 9.0f));
    }
    AddRoom(b, rate, 0.4f, 0.6f);
    return Finish(b, rate, 0.75f);
}

Buffer MakeOpenChest(int rate) {
    // The lid creaks open, then a bright chord spills out.
    Buffer b = Silence(1.9f, rate);
    Buffer creak = Silence(0.4f, rate);
    Osc saw(Osc::Wave::Saw);
    Biquad bp(Biquad::Type::BandPass, 900.0f, 4.0f, float(rate));
    for (std::size_t i = 0; i < creak.size(); ++i) {
        float t = T(i, rate);
        float hz = 70.0f + 25.0f * t / 0.4f + 8.0f * std::sin(kTwoPi * 11.0f * t);
        creak[i] = bp.Process(saw.Next(hz, float(rate))) * AttackRelease(t, 0.05f, 0.3f, 0.1f);
    }
    MixInto(b, creak, 0, 0.8f);
    const int chord[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        MixInto(b, Pluck(NoteHz(float(chord[k])), 1.4f, rate, 0.45f), std::size_t((0.32f + 0.03f * k) * rate),
                0.5f);
    for (int k = 0; k < 3; ++k)
        MixInto(b, Bell(NoteHz(float(88 + 3 * k + (k == 2 ? 1 : 0))), 1.2f, rate, 0.4f, 0.5f),
                std::size_t((0.4f + 0.06f * k) * rate), 0.3f);
    AddRoom(b, rate, 0.35f, 0.6f);
    return Finish(b, rate, 0.8f);
}

Buffer MakeChestLocked(int rate) {
    // Two dull knocks and a falling "no": the lid will not move.
    Buffer b = Silence(0.5f, rate);
    for (float at : {0.0f, 0.13f}) {
        MixInto(b, Glide(210.0f, 150.0f, 0.04f, 0.15f, rate, 0.001f, 0.03f), std::size_t(at * rate), 0.8f);
        MixInto(b, NoiseBurst(0.1f, rate, 81, Biquad::Type::BandPass, 1200.0f, 2.0f, 0.0005f, 0.015f),
                std::size_t(at * rate), 0.5f);
    }
    const int notes[] = {64, 60};
    for (int k = 0; k < 2; ++k) {
        Buffer tone = Silence(0.14f, rate);
        Osc sq(Osc::Wave::Square);
        Biquad lp(Biquad::Type::LowPass, 1100.0f, 0.7f, float(rate));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = lp.Process(sq.Next(NoteHz(float(notes[k])), float(rate))) *
                      AttackRelease(T(i, rate), 0.005f, 0.1f, 0.035f);
        MixInto(b, tone, std::size_t((0.02f + 0.13f * k) * rate), 0.35f);
    }
    return Finish(b, rate, 0.7f);
}

Buffer MakeGameOver(int rate) {
    // Four falling notes, the last one held with a sigh of vibrato.
    Buffer b = Silence(2.6f, rate);
    const int notes[] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k) {
        float length = k == 3 ? 1.1f : 0.3f;
        Buffer tone = Silence(length + 0.3f, rate);
        Osc saw(Osc::Wave::Saw), tri(Osc::Wave::Triangle, 0.25f);
        Biquad lp(Biquad::Type::LowPass, 1400.0f, 0.8f, float(rate));
        for (std::size_t i = 0; i < tone.size(); ++i) {
            float t = T(i, rate);
            float vib =
                k == 3 ? 1.0f + 0.012f * std::sin(kTwoPi * 5.0f * t) * std::min(t / 0.4f, 1.0f) : 1.0f;
            float hz = NoteHz(float(notes[k])) * vib;
            float x = 0.35f * saw.Next(hz, float(rate)) + 0.7f * tri.Next(hz, float(rate));
            tone[i] = lp.Process(x) * AttackRelease(t, 0.03f, length, 0.25f);
        }
        MixInto(b, tone, std::size_t(0.36f * k * rate), 1.0f);
    }
    AddRoom(b, rate, 0.35f, 0.6f);
    return Finish(b, rate, 0.75f);
}

}  // namespace soundgen
