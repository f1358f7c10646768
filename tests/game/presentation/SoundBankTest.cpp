/*
 * Tests the synthesised sound bank by measuring its samples, since nobody listens to them here.
 * Small helpers cut a stretch out of a clip and find its loudness, its rate of zero crossings and
 * its spectral peaks. One bank is made for the whole suite and only read by the tests, which check
 * clip names, lengths and levels and the character of single sounds. The last tests make further
 * banks to compare seeds and to hold the measured lengths against the real ones.
 */
#include "game/presentation/SoundBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <span>

#include "game/presentation/SongSynthesis.h"

namespace anvil::game {
namespace {

std::span<const float> Window(const AudioClip& clip, float fromSeconds, float seconds) {
    const auto rate = static_cast<float>(clip.sampleRate);
    const auto from = static_cast<size_t>(fromSeconds * rate);
    const auto count = static_cast<size_t>(seconds * rate);
    // A start past the end gives an empty span, and a stretch that runs over the end is cut short:
    // 0.2 s from 0.9 s of a 1 s clip gives 0.1 s.
    if (from >= clip.samples.size()) return {};
    return std::span(clip.samples).subspan(from, std::min(count, clip.samples.size() - from));
}

float Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    // An empty stretch counts as silence, which avoids dividing by zero.
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// A rough measure of brightness: a pure tone crosses zero twice per cycle, so 1000 Hz gives about
// 2000. The stretch must not be empty, because its size is the divisor.
float ZeroCrossingsPerSecond(std::span<const float> samples, int sampleRate) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return static_cast<float>(crossings) * static_cast<float>(sampleRate) / static_cast<float>(samples.size());
}

// Power of one frequency over a Hann-windowed stretch (Goertzel).
double PowerAt(std::span<const float> samples, int sampleRate, double hz) {
    const double turn = 2.0 * std::numbers::pi * hz / sampleRate;
    const double coefficient = 2.0 * std::cos(turn);
    double previous = 0.0, beforePrevious = 0.0;
    const double n = static_cast<double>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // The window falls to zero at both ends, so the cut edges don't spread a loud partial into
        // false peaks nearby. Dividing by n - 1 needs at least two samples.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (n - 1));
        const double current = hann * samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Only the last two states of the recurrence are needed for the squared magnitude. Phase drops
    // out, so it doesn't matter where in its cycle the tone starts.
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// Frequencies of the spectral peaks within 25 dB of the strongest.
std::vector<double> SpectralPeaks(std::span<const float> samples, int sampleRate) {
    std::vector<double> power;
    // For the 0.1 s stretch used below, a partial's main lobe is about 40 Hz wide, so steps of 10
    // Hz can't jump over one.
    for (double hz = 100; hz <= 12000; hz += 10) power.push_back(PowerAt(samples, sampleRate, hz));
    const double strongest = *std::max_element(power.begin(), power.end());
    std::vector<double> peaks;
    for (size_t i = 1; i + 1 < power.size(); ++i) {
        // The >= on the left and > on the right make a flat top count once. The values are powers,
        // so 25 dB is a factor of 10^2.5, about 316.
        if (power[i] >= power[i - 1] && power[i] > power[i + 1] && power[i] > strongest * std::pow(10.0, -2.5)) {
            peaks.push_back(100.0 + 10.0 * static_cast<double>(i));
        }
    }
    return peaks;
}

class SoundBankTest : public ::testing::Test {
protected:
    // The tests share this bank through a const reference, so none of them can change what another
    // sees.
    static void SetUpTestSuite() { bank_ = new SoundBank(SynthesiseSoundBank()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundBank& Bank() { return *bank_; }
    static std::vector<const AudioClip*> AllClips() {
        std::vector<const AudioClip*> all;
        for (const auto* list : {&bank_->interfaceSounds, &bank_->anvilHits, &bank_->songs, &bank_->fighterSounds,
                                 &bank_->enemySounds}) {
            // The pointers lead into the shared bank and hold until the suite is torn down.
            for (const AudioClip& clip : *list) all.push_back(&clip);
        }
        return all;
    }

private:
    static inline SoundBank* bank_ = nullptr;
};

TEST_F(SoundBankTest, HasEveryClipTheGameAsksFor) {
    EXPECT_EQ(Bank().interfaceSounds.size(), 11u);
    EXPECT_EQ(Bank().anvilHits.size(), 3u);
    EXPECT_EQ(Bank().songs.size(), 3u);
    EXPECT_EQ(Bank().fighterSounds.size(), 3u);
    EXPECT_EQ(Bank().enemySounds.size(), 3u);
    std::set<std::string> names;
    for (const AudioClip* clip : AllClips()) {
        EXPECT_FALSE(clip->name.empty());
        EXPECT_TRUE(names.insert(clip->name).second) << "two clips named " << clip->name;
    }
    EXPECT_EQ(Bank().interfaceSounds[kClickSound].name, "click");
    EXPECT_EQ(Bank().interfaceSounds[kChestOpenSound].name, "chest_open");
}

TEST_F(SoundBankTest, EveryClipIsCleanAtASaneLevel) {
    for (const AudioClip* clip : AllClips()) {
        SCOPED_TRACE(clip->name);
        ASSERT_GT(clip->sampleRate, 0);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0.0f;
        double sum = 0.0;
        for (float s : clip->samples) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            sum += s;
        }
        EXPECT_GE(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        // A mean away from zero would make the speaker jump at the start and end and use up
        // headroom.
        EXPECT_NEAR(sum / static_cast<double>(clip->samples.size()), 0.0, 0.005) << "DC offset";
        EXPECT_LT(std::fabs(clip->samples.front()), 1e-3f) << "starts with a click";
        EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f) << "ends with a click";
    }
}

TEST_F(SoundBankTest, LengthsSuitWhatEachClipIsFor) {
    struct Case {
        const AudioClip& clip;
        float shortest;
        float longest;
    };
    const SoundBank& bank = Bank();
    std::vector<Case> cases{{bank.interfaceSounds[kClickSound], 0.01f, 0.3f},
                            {bank.interfaceSounds[kSpareTickSound], 0.01f, 0.3f},
                            {bank.interfaceSounds[kWindowAppearSound], 0.05f, 0.6f},
                            {bank.interfaceSounds[kQuestCompleteSound], 0.5f, 3.0f},
                            {bank.interfaceSounds[kChestOpenSound], 0.8f, 3.0f},
                            {bank.fighterSounds[kSwingSound], 0.08f, 0.6f},
                            {bank.fighterSounds[kSwingVariantSound], 0.08f, 0.6f},
                            {bank.enemySounds[kEnemyDeathSound], 0.4f, 2.5f}};
    for (const AudioClip& hit : bank.anvilHits) cases.push_back({hit, 0.5f, 2.0f});
    for (const AudioClip& song : bank.songs) cases.push_back({song, 30.0f, 120.0f});
    // Interface sounds with a tighter range above are checked again here. This wide one catches
    // those without a range of their own.
    for (const AudioClip& sound : bank.interfaceSounds) cases.push_back({sound, 0.01f, 3.0f});
    for (const Case& c : cases) {
        EXPECT_GE(c.clip.Length(), c.shortest) << c.clip.name;
        EXPECT_LE(c.clip.Length(), c.longest) << c.clip.name;
    }
}

TEST_F(SoundBankTest, SongsKeepPlayingThroughTheirMiddle) {
    for (const AudioClip& song : Bank().songs) {
        // One-second windows run from 5% of the song until they would reach 85%, which leaves out
        // the opening and the closing fade. For a 30 s song that means starts from 1.5 s up to
        // just under 24.5 s.
        for (float at = 0.05f * song.Length(); at + 1.0f < 0.85f * song.Length(); at += 1.0f) {
            EXPECT_GT(Rms(Window(song, at, 1.0f)), 0.02f) << song.name << " goes quiet at " << at << " s";
        }
    }
}

TEST_F(SoundBankTest, SongStylesDifferInKeyAndTempo) {
    const std::vector<SongStyle> styles = BackgroundSongStyles();
    ASSERT_EQ(styles.size(), 3u);
    for (size_t a = 0; a < styles.size(); ++a) {
        for (size_t b = a + 1; b < styles.size(); ++b) {
            // The remainder by 12 drops the octave, so MIDI notes 60 and 72, both a C, would count
            // as the same key.
            EXPECT_NE(styles[a].tonicMidi % 12, styles[b].tonicMidi % 12);
            EXPECT_NE(styles[a].beatsPerMinute, styles[b].beatsPerMinute);
        }
    }
}

TEST_F(SoundBankTest, AnvilHitsRingWithSeveralInharmonicPartialsAndDiffer) {
    for (const AudioClip& hit : Bank().anvilHits) {
        SCOPED_TRACE(hit.name);
        // Skips the first 20 ms, where the noise of the strike would blur the partials.
        const std::vector<double> peaks = SpectralPeaks(Window(hit, 0.02f, 0.1f), hit.sampleRate);
        ASSERT_GE(peaks.size(), 3u) << "a metal ring, not one sine";
        bool offHarmonic = false;
        for (double hz : peaks) {
            const double ratio = hz / peaks.front();
            // A harmonic series has whole-number ratios to its lowest tone. A ratio of 2.76 lies
            // 0.24 from 3 and counts as off, while 2.05 does not.
            offHarmonic |= std::fabs(ratio - std::round(ratio)) > 0.1;
        }
        EXPECT_TRUE(offHarmonic) << "partials all sit on one harmonic series";
        // The late stretch ends 0.1 s before the clip does, so the comparison is with the ring
        // dying away and not with the final fade. Four times the level is about 12 dB.
        EXPECT_GT(Rms(Window(hit, 0.0f, 0.1f)), 4.0f * Rms(Window(hit, hit.Length() - 0.3f, 0.2f))) << "it decays";
        EXPECT_GT(Rms(Window(hit, 0.4f, 0.1f)), 0.01f) << "it rings on";
    }
    EXPECT_NE(Bank().anvilHits[0].samples, Bank().anvilHits[1].samples);
    EXPECT_NE(Bank().anvilHits[1].samples, Bank().anvilHits[2].samples);
}

TEST_F(SoundBankTest, FanfareRisesThroughItsArpeggio) {
    const AudioClip& fanfare = Bank().interfaceSounds[kQuestCompleteSound];
    const std::array<double, 4> notesHz{523.25, 659.26, 783.99, 1046.5};  // C E G C
    for (size_t step = 0; step < notesHz.size(); ++step) {
        // Notes start 0.1 s apart. The window opens 15 ms into a note and closes at 85 ms, before
        // the next one begins: for step 2 it covers 0.215 to 0.285 s.
        const std::span<const float> window = Window(fanfare, 0.1f * static_cast<float>(step) + 0.015f, 0.07f);
        size_t loudest = 0;
        for (size_t n = 1; n < notesHz.size(); ++n) {
            const int rate = fanfare.sampleRate;
            if (PowerAt(window, rate, notesHz[n]) > PowerAt(window, rate, notesHz[loudest])) loudest = n;
        }
        // Earlier notes may still ring, so the new note need only be the loudest of the four, not
        // the only one.
        EXPECT_EQ(loudest, step) << "note " << step;
    }
}

TEST_F(SoundBankTest, BrightSoundsAreBrightAndLowSoundsLow) {
    const SoundBank& bank = Bank();
    const AudioClip& click = bank.interfaceSounds[kClickSound];
    const AudioClip& thud = bank.fighterSounds[kHitTakenSound];
    const AudioClip& chest = bank.interfaceSounds[kChestOpenSound];
    EXPECT_GT(ZeroCrossingsPerSecond(click.samples, click.sampleRate), 2000.0f);
    EXPECT_LT(ZeroCrossingsPerSecond(thud.samples, thud.sampleRate), 800.0f);
    // The two stretches, 0.05 to 0.45 s and 0.7 to 1.2 s, leave the change from creak to shimmer
    // out of both.
    const float creak = ZeroCrossingsPerSecond(Window(chest, 0.05f, 0.4f), chest.sampleRate);
    const float sparkle = ZeroCrossingsPerSecond(Window(chest, 0.7f, 0.5f), chest.sampleRate);
    EXPECT_GT(sparkle, 2.0f * creak) << "a low creak, then a shimmer";
}

TEST_F(SoundBankTest, EveryLengthIsKnownFromTheRecipeWithoutMakingTheSound) {
    const SoundBank other = SynthesiseSoundBank(8);
    for (uint32_t seed : {7u, 8u}) {
        // The shared bank is made with the default seed and compared here as seed 7, so the test
        // also pins that default. Changing the default means changing this line.
        const SoundBank& made = seed == 7 ? Bank() : other;
        const SoundBank measured = MeasureSoundBank(seed);
        for (SoundKey key : SoundKeys()) {
            const AudioClip& real = ClipsOf(made, key.group).at(static_cast<size_t>(key.index));
            const AudioClip guess = MeasureSound(key, seed);
            SCOPED_TRACE(real.name + " seed " + std::to_string(seed));
            EXPECT_EQ(guess.name, real.name);
            EXPECT_EQ(guess.sampleRate, real.sampleRate);
            // Measuring gives the name, rate and sample count without any samples, so SampleCount
            // can't simply be the size of the vector.
            EXPECT_TRUE(guess.samples.empty());
            EXPECT_EQ(guess.SampleCount(), real.samples.size());
            // Exact equality means a sound's random numbers may not depend on which sounds were
            // made before it.
            EXPECT_EQ(SynthesiseSound(key, seed).samples, real.samples) << "one sound alone is the same as in the bank";
        }
        EXPECT_EQ(measured.songs.size(), made.songs.size());
    }
    // Three hits have indices 0 to 2, so 3 is the first one out of range, as kInterfaceSoundCount
    // is for its group. Both functions must refuse it with an exception.
    EXPECT_THROW(SynthesiseSound({SoundGroup::Anvil, 3}, 7), std::out_of_range);
    EXPECT_THROW(MeasureSound({SoundGroup::Interface, kInterfaceSoundCount}, 7), std::out_of_range);
}

TEST_F(SoundBankTest, SameSeedGivesTheSameSoundsAndAnotherSeedOtherSongs) {
    const SoundBank again = SynthesiseSoundBank();
    const SoundBank other = SynthesiseSoundBank(8);
    for (size_t i = 0; i < again.songs.size(); ++i) {
        // Samples are compared bit for bit with no tolerance, so a second run has to repeat every
        // calculation in the same order.
        EXPECT_EQ(again.songs[i].samples, Bank().songs[i].samples);
        EXPECT_NE(other.songs[i].samples, Bank().songs[i].samples);
    }
    EXPECT_EQ(again.interfaceSounds[kSellSound].samples, Bank().interfaceSounds[kSellSound].samples);
}

}  // namespace
}  // namespace anvil::game
