/*
 * Checks the synthesizer's building blocks by measuring the samples they produce. Notes, tones,
 * struck partials, noise and pulses are written into buffers, then compared with a formula or
 * judged by length, level and number of sign changes. Filters and echo are run over known signals,
 * and MakeClip is checked as the last step that turns raw samples into a clip.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace anvil::synth {
namespace {

constexpr int kRate = 44100;

// Counts sign changes between neighbours, with zero taken as positive: {1, 0, -1} has one crossing
// and {1, 0, 1} has none. A plain periodic wave crosses twice a cycle.
int ZeroCrossings(std::span<const float> samples) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return crossings;
}

// Sums in double so that many small squares are not lost to float rounding. An empty span gives 0
// and avoids a division by zero.
float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

TEST(Synth, NoteHzFollowsEqualTemperament) {
    // Note 69 is the reference of 440 Hz and twelve notes double the pitch. Note 60 lies nine
    // below: 440 * 2^(-9/12) = 261.626.
    EXPECT_FLOAT_EQ(NoteHz(69), 440.0f);
    EXPECT_NEAR(NoteHz(81), 880.0f, 1e-3f);
    EXPECT_NEAR(NoteHz(60), 261.626f, 1e-2f);
}

TEST(Synth, AdsrRisesDecaysToSustainAndReleasesToSilence) {
    // Attack 0.1 s, decay 0.05 s, sustain level 0.5, release 0.2 s. The note is let go at 1.0 s,
    // so at 1.1 s half the release has passed and 0.5 has fallen to 0.25.
    const Adsr envelope{0.1f, 0.05f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(envelope.At(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(envelope.At(0.05f, 1.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(envelope.At(0.1f, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(envelope.At(0.9f, 1.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(envelope.At(1.1f, 1.0f), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(envelope.At(1.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(envelope.At(5.0f, 1.0f), 0.0f);
    // Released before the attack finished: falls from where it had got to.
    EXPECT_NEAR(envelope.At(0.05f + 0.1f, 0.05f), 0.25f, 1e-3f);
}

TEST(Synth, ToneFollowsItsEnvelopeSampleBySample) {
    // A 1 Hz square stays at +1 for its first half second, exposing the envelope.
    const Adsr envelope{0.05f, 0.04f, 0.5f, 0.1f};
    // The first hold outlasts the 0.05 s attack and the second ends inside it. The longer tone is
    // over at 0.4 s, before the square would turn negative.
    for (const float held : {0.3f, 0.02f}) {
        std::vector<float> out;
        AddTone(out, kRate, 0.0f,
                {.wave = Wave::Square, .hz = 1, .amplitude = 0.8f, .held = held, .envelope = envelope});
        ASSERT_EQ(out.size(), static_cast<size_t>((held + 0.1f) * kRate + 0.5f));
        for (size_t i = 1; i < out.size(); i += 37) {
            const float t = static_cast<float>(i) / kRate;
            ASSERT_NEAR(out[i], 0.8f * envelope.At(t, held), 2e-3f) << "held " << held << ", at " << t << " s";
        }
    }
}

TEST(Synth, ToneHasItsPitchLengthAndEnvelope) {
    struct Case {
        Wave wave;
        float hz;
    };
    for (const Case c : {Case{Wave::Sine, 441}, Case{Wave::Triangle, 300}, Case{Wave::Square, 1000},
                         Case{Wave::Saw, 220}}) {
        std::vector<float> out;
        AddTone(out, kRate, 0.5f, {.wave = c.wave, .hz = c.hz, .amplitude = 0.5f, .held = 1.0f,
                                   .envelope = {0.01f, 0.1f, 1.0f, 0.01f}});
        // Start 0.5 s, hold 1.0 s and release 0.01 s add up to 1.51 s, rounded to the nearest
        // sample.
        ASSERT_EQ(out.size(), static_cast<size_t>(1.51f * kRate + 0.5f));
        EXPECT_EQ(Rms(std::span(out).first(kRate / 2)), 0.0f) << "silent before its start";
        // Takes 0.6 s to 1.1 s, clear of the attack and the release. Half a second at two
        // crossings a cycle makes the count equal to the pitch in hertz.
        const std::span<const float> held = std::span(out).subspan(kRate * 6 / 10, kRate / 2);
        EXPECT_NEAR(ZeroCrossings(held), c.hz, c.hz * 0.02f + 2) << "two crossings a cycle over half a second";
        EXPECT_LE(Peak(out), 0.5f * 1.1f);
        EXPECT_GT(Peak(out), 0.4f);
        EXPECT_LT(std::fabs(out.back()), 0.01f);
    }
}

TEST(Synth, ToneGlidesTowardsItsEndPitch) {
    std::vector<float> out;
    AddTone(out, kRate, 0.0f, {.hz = 200, .endHz = 800, .held = 1.0f, .envelope = {0.001f, 0.1f, 1.0f, 0.01f}});
    const int early = ZeroCrossings(std::span(out).subspan(0, kRate / 10));
    const int late = ZeroCrossings(std::span(out).subspan(kRate * 9 / 10, kRate / 10));
    // The factors are the mean pitch of a glide by equal ratios, 200 * 4^t: over the first tenth
    // it averages 1.07 times 200, over the last 0.93 times 800.
    EXPECT_NEAR(early, 2 * 200 / 10 * 1.07, 6);
    EXPECT_NEAR(late, 2 * 800 / 10 * 0.93, 10);
}

TEST(Synth, FilterPassesItsBandAndCutsTheRest) {
    auto throughFilter = [](FilterMode mode, float cutoff, float hz) {
        std::vector<float> tone;
        AddTone(tone, kRate, 0.0f, {.hz = hz, .amplitude = 1.0f, .held = 0.5f, .envelope = {0.001f, 1.0f, 1.0f, 0.0f}});
        Filter filter(mode, cutoff, 0.707f, kRate);
        for (float& s : tone) s = filter.Process(s);
        // The first tenth of a second is left out so that the filter's settling does not enter the
        // level.
        return Rms(std::span(tone).subspan(kRate / 10));
    };
    // The RMS level of a sine of amplitude 1, which is what a tone inside the pass band should
    // keep.
    const float full = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(throughFilter(FilterMode::LowPass, 1000, 100), full, 0.05f);
    EXPECT_LT(throughFilter(FilterMode::LowPass, 1000, 8000), 0.05f);
    EXPECT_NEAR(throughFilter(FilterMode::HighPass, 1000, 8000), full, 0.05f);
    EXPECT_LT(throughFilter(FilterMode::HighPass, 1000, 100), 0.05f);
    EXPECT_NEAR(throughFilter(FilterMode::BandPass, 1000, 1000), full, 0.05f);
    EXPECT_LT(throughFilter(FilterMode::BandPass, 1000, 8000), 0.15f);
    EXPECT_TRUE(std::isfinite(throughFilter(FilterMode::LowPass, 40000, 1000))) << "cutoff above Nyquist stays stable";
}

TEST(Synth, StruckPartialsEachRingAtTheirRatioAndFadeAtTheirOwnRate) {
    // A partial is its pitch ratio, its amplitude and its fade time in seconds. The second rings
    // at 2.76 * 500 = 1380 Hz and fades ten times as fast.
    const std::array<Partial, 2> partials{{{1.0f, 1.0f, 0.2f}, {2.76f, 0.5f, 0.02f}}};
    std::vector<float> out;
    AddStruck(out, kRate, 0.25f, 500, partials, 0.5f, 1.0f);
    ASSERT_EQ(out.size(), static_cast<size_t>(1.25f * kRate));
    double worst = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double expected = 0.5 * (std::exp(-t / 0.2) * std::sin(2 * M_PI * 500 * t) +
                                       0.5 * std::exp(-t / 0.02) * std::sin(2 * M_PI * 1380 * t));
        // The strike starts at 0.25 s, so the formula's time zero is sample 11025 of the output.
        worst = std::max(worst, std::fabs(out[static_cast<size_t>(kRate / 4) + i] - expected));
    }
    EXPECT_LT(worst, 1e-4);
}

TEST(Synth, NoiseIsReproducibleCentredAndInRange) {
    Noise a(42), b(42), c(43);
    double sum = 0.0;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        const float x = a.Next();
        // Drawing from b and c once per round keeps the three generators in step: equal seeds must
        // agree throughout, while another seed has to differ at least once.
        ASSERT_EQ(x, b.Next());
        differs |= x != c.Next();
        ASSERT_GE(x, -1.0f);
        ASSERT_LE(x, 1.0f);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);
    for (int i = 0; i < 1000; ++i) {
        const int n = a.Below(3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
    }
}

TEST(Synth, NoiseBurstAndPulsesStayWithinTheirLengthAndAreNotSilent) {
    Noise noise(1);
    std::vector<float> burst, pulses;
    AddNoise(burst, kRate, 0.1f, {.amplitude = 0.5f, .held = 0.2f, .envelope = Strike(0.05f, 0.05f),
                                  .fromHz = 500, .toHz = 4000}, noise);
    AddPulses(pulses, kRate, 0.0f, {.amplitude = 0.5f, .held = 0.3f, .envelope = {0.01f, 0.2f, 0.8f, 0.05f},
                                    .fromHz = 20, .toHz = 40}, noise);
    // Start 0.1 s, hold 0.2 s and 0.05 s of release. The pulses reach the same 0.35 s from a hold
    // of 0.3 s and no delay.
    EXPECT_EQ(burst.size(), static_cast<size_t>(0.35f * kRate + 0.5f));
    EXPECT_EQ(pulses.size(), static_cast<size_t>(0.35f * kRate + 0.5f));
    EXPECT_GT(Peak(burst), 0.05f);
    EXPECT_GT(Peak(pulses), 0.05f);
    for (float s : pulses) ASSERT_TRUE(std::isfinite(s));
}

TEST(Synth, EchoRepeatsAndDiesAway) {
    std::vector<float> samples(1000, 0.0f);
    samples[0] = 1.0f;
    // At 1000 samples a second the delay of 0.1 s is 100 samples. The echo feeds itself: sample
    // 200 gets half of sample 100, where a single copy would leave it at zero.
    AddEcho(samples, 1000, 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(samples[100], 0.5f);
    EXPECT_FLOAT_EQ(samples[200], 0.25f);
    EXPECT_LT(std::fabs(samples.back()), 0.001f);
}

TEST(Synth, MakeClipRemovesDcScalesToPeakAndFadesItsEdges) {
    std::vector<float> raw(kRate, 0.0f);
    // A sine of amplitude 2 on an offset of 0.3, so the input is both off centre and far above the
    // peak asked for.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = 0.3f + 2.0f * static_cast<float>(std::sin(i * 0.05));
    const AudioClip clip =
        MakeClip("tone", kRate, raw, {.peak = 0.6f, .fadeInSeconds = 0.01f, .fadeOutSeconds = 0.01f});
    EXPECT_EQ(clip.name, "tone");
    EXPECT_EQ(clip.sampleRate, kRate);
    EXPECT_NEAR(clip.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(Peak(clip.samples), 0.6f, 1e-4f);
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
    const double mean = std::accumulate(clip.samples.begin() + kRate / 2, clip.samples.end(), 0.0) / (kRate / 2);
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_THROW(MakeClip("nothing", kRate, std::vector<float>{}), std::invalid_argument);
}

}  // namespace
}  // namespace anvil::synth
