/*
 * Builds sounds by adding tones, struck partials, filtered noise and pulse trains into a mono
 * float buffer at given start times, then finishing the buffer into an AudioClip. Each adder works
 * out its start and sample count, makes room through Reserve and runs fresh oscillator, envelope
 * and filter state over that stretch. The Measure overloads do the same length arithmetic without
 * making samples. Both sets share their helpers, because a recipe must reach the same length and
 * leave Noise in the same state either way.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace anvil::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Rounds a time to the nearest sample; negative times count as 0. At 44100 Hz, 0.002 s is 88.2,
// plus 0.5 is 88.7, cut to 88.
size_t SampleAt(float seconds, int sampleRate) {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
}

size_t SampleCount(float seconds, int sampleRate) { return SampleAt(seconds, sampleRate); }

// Makes room for `count` samples from `start` and returns a pointer to the first.
float* Reserve(std::vector<float>& out, size_t start, size_t count) {
    // Only ever grows: samples already there stay, so sounds can overlap, and new ones start at
    // zero for the adders' `+=`.
    if (out.size() < start + count) out.resize(start + count, 0.0f);
    return out.data() + start;
}

// Softens the jump of a square or saw within one sample of the discontinuity.
double PolyBlep(double phase, double step) {
    if (step <= 0.0) return 0.0;
    if (phase < step) {
        const double t = phase / step;
        // Just after the jump: -1 at phase 0, rising to 0 one step later. A saw at phase 0 is -1,
        // less this -1, so it lands on 0, midway through its jump.
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Per-sample factor that takes a value from `from` to `to` in `samples` steps.
double GlideFactor(float from, float to, size_t samples) {
    // There is no exponential path from or to zero or below, so the value then stays put.
    if (from <= 0.0f || to <= 0.0f || samples == 0) return 1.0;
    return std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(samples));
}

float Length(const Adsr& envelope, float held) { return held + envelope.release; }

// Adsr::At sample by sample, without an exp call per sample.
class EnvelopeRun {
public:
    // `rate_` is used by the initialisers after it, so it must stay declared before those members.
    // The release level is read half a sample before the held time ends, because At treats `held`
    // itself as already in release.
    EnvelopeRun(const Adsr& envelope, float held, int sampleRate)
        : envelope_(envelope),
          rate_(static_cast<float>(sampleRate)),
          attackSamples_(envelope.attack * rate_),
          heldSamples_(held * rate_),
          releaseSamples_(envelope.release * rate_),
          levelAtRelease_(envelope.At(held - 0.5f / rate_, held)),
          decayStep_(envelope.decay > 0.0f ? std::exp(-1.0f / (envelope.decay * rate_)) : 0.0f) {}

    // Keeps its place in `index_` and `decay_`, so it must be called exactly once per sample, in
    // order.
    float Next() {
        const float i = static_cast<float>(index_++);
        if (i >= heldSamples_) {
            if (releaseSamples_ <= 0.0f) return 0.0f;
            const float fall = 1.0f - (i - heldSamples_) / releaseSamples_;
            return fall > 0.0f ? levelAtRelease_ * fall : 0.0f;
        }
        if (i < attackSamples_) return i / attackSamples_;
        const float level = envelope_.sustain + (1.0f - envelope_.sustain) * decay_;
        // `decay_` moves only once the attack is over, so the decay starts from full level.
        // Repeated multiplication by exp(-1/(decay * rate)) follows exp(-t/decay).
        decay_ *= decayStep_;
        return level;
    }

private:
    Adsr envelope_;
    float rate_;
    float attackSamples_;
    float heldSamples_;
    float releaseSamples_;
    float levelAtRelease_;
    float decayStep_;
    float decay_ = 1.0f;
    size_t index_ = 0;
};

// The public functions that take a sample rate call this before they resize a buffer or divide by
// the rate.
void CheckRate(int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("synth: sample rate must be positive");
}

}  // namespace

float NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

// Xorshift turns a state of zero into zero forever, so a zero seed is swapped for a fixed non-zero
// one.
Noise::Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::Uniform(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

void Noise::Skip(size_t count) {
    for (size_t i = 0; i < count; ++i) Next();
}

// A count of 1 or less returns without a draw and leaves the sequence where it was. Otherwise one
// draw is taken and its top 24 bits reduced: 20 with a count of 6 gives 2.
int Noise::Below(int count) {
    if (count <= 1) return 0;
    Next();
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(count));
}

namespace {

// `phase` already in [0, 1).
template <Wave kWave>
inline float WaveSample(double phase, double phaseStep) {
    if constexpr (kWave == Wave::Sine) {
        return static_cast<float>(std::sin(kTwoPi * phase));
    } else if constexpr (kWave == Wave::Triangle) {
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    } else if constexpr (kWave == Wave::Square) {
        // The square jumps up at phase 0 and down at 0.5. Shifting by half a cycle puts the
        // downward jump at 0, where PolyBlep looks for it, and subtracting reverses its sign.
        const double shifted = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return static_cast<float>((phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, phaseStep) -
                                  PolyBlep(shifted, phaseStep));
    } else {
        return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, phaseStep));
    }
}

}  // namespace

float WaveAt(Wave wave, double phase, double phaseStep) {
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine: return WaveSample<Wave::Sine>(phase, phaseStep);
        case Wave::Triangle: return WaveSample<Wave::Triangle>(phase, phaseStep);
        case Wave::Square: return WaveSample<Wave::Square>(phase, phaseStep);
        case Wave::Saw: return WaveSample<Wave::Saw>(phase, phaseStep);
    }
    return 0.0f;
}

float Adsr::At(float seconds, float held) const {
    auto beforeRelease = [this](float t) {
        if (t < 0.0f) return 0.0f;
        if (t < attack) return t / attack;
        const float sinceAttack = t - attack;
        return decay > 0.0f ? sustain + (1.0f - sustain) * std::exp(-sinceAttack / decay) : sustain;
    };
    if (seconds < held) return beforeRelease(seconds);
    if (release <= 0.0f) return 0.0f;
    const float fall = 1.0f - (seconds - held) / release;
    // The fall starts from the level at the moment of release, even mid-attack. With attack 0.1,
    // held 0.05 and release 0.1, the level at release is 0.5, and at 0.1 s it is 0.25.
    return fall > 0.0f ? beforeRelease(held) * fall : 0.0f;
}

Adsr Strike(float timeConstant, float release) { return Adsr{0.001f, timeConstant, 0.0f, release}; }

// `resonance` is kept at 0.05 or more because SetCutoff divides by it.
Filter::Filter(FilterMode mode, float cutoffHz, float resonance, int sampleRate)
    : mode_(mode), resonance_(std::max(resonance, 0.05f)), sampleRate_(sampleRate) {
    CheckRate(sampleRate);
    SetCutoff(cutoffHz);
}

// Recomputes the coefficients and leaves the two state values alone, so the cutoff can move in
// mid-sound without restarting the filter.
void Filter::SetCutoff(float cutoffHz) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 0.49 of the rate: 21609 Hz at 44100.
    const float nyquistSafe = 0.49f * static_cast<float>(sampleRate_);
    const float cutoff = std::clamp(cutoffHz, 5.0f, nyquistSafe);
    const float g = std::tan(std::numbers::pi_v<float> * cutoff / static_cast<float>(sampleRate_));
    k_ = 1.0f / resonance_;
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Filter::Process(float input) {
    const float v3 = input - state2_;
    // `v1` is the band-pass signal before scaling and `v2` the low-pass; both come from the old
    // states, so they are worked out before either state is updated. The high-pass is what remains
    // of the input once both are taken out.
    const float v1 = a1_ * state1_ + a2_ * v3;
    const float v2 = state2_ + a2_ * state1_ + a3_ * v3;
    state1_ = 2.0f * v1 - state1_;
    state2_ = 2.0f * v2 - state2_;
    switch (mode_) {
        case FilterMode::LowPass: return v2;
        case FilterMode::BandPass: return k_ * v1;
        case FilterMode::HighPass: return input - k_ * v1 - v2;
    }
    return v2;
}

namespace {

// The tone's sample loop, compiled once per wave so the inner loop has no switch.
template <Wave kWave>
void RenderTone(float* dest, size_t count, int sampleRate, const Tone& tone) {
    const float rate = static_cast<float>(sampleRate);
    // The glide spans the held time only; the release keeps the final pitch.
    const double glide = tone.endHz > 0.0f ? GlideFactor(tone.hz, tone.endHz, SampleCount(tone.held, sampleRate)) : 1.0;
    const size_t glideSamples = SampleCount(tone.held, sampleRate);
    const bool detuned = tone.detuneCents != 0.0f;
    const double detune = std::exp2(tone.detuneCents / 1200.0);
    const bool filtered = tone.lowPassHz > 0.0f;
    Filter lowPass(FilterMode::LowPass, filtered ? tone.lowPassHz : 1000.0f, 0.707f, sampleRate);
    const bool vibrato = tone.vibratoSemitones != 0.0f && tone.vibratoHz > 0.0f;
    const double vibratoTurn = kTwoPi * tone.vibratoHz / rate;
    EnvelopeRun envelope(tone.envelope, tone.held, sampleRate);
    double hz = tone.hz;
    double phase = 0.0, detunedPhase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        double step = hz / rate;
        // Bends this sample's step and not `hz`, so the vibrato swings around the glide without
        // building up in it.
        if (vibrato) step *= std::exp2(std::sin(vibratoTurn * static_cast<double>(i)) * tone.vibratoSemitones / 12.0);
        float value = WaveSample<kWave>(phase, step);
        phase += step;
        // WaveSample needs a phase in [0, 1). One subtraction is enough while a step is below one
        // cycle, that is, while the pitch is below the sample rate.
        if (phase >= 1.0) phase -= 1.0;
        if (detuned) {
            const double detunedStep = step * detune;
            value = 0.5f * (value + WaveSample<kWave>(detunedPhase, detunedStep));
            detunedPhase += detunedStep;
            if (detunedPhase >= 1.0) detunedPhase -= 1.0;
        }
        if (i < glideSamples) hz *= glide;
        if (filtered) value = lowPass.Process(value);
        dest[i] += tone.amplitude * envelope.Next() * value;
    }
}

}  // namespace

void AddTone(std::vector<float>& out, int sampleRate, float startSeconds, const Tone& tone) {
    CheckRate(sampleRate);
    const size_t count = SampleCount(Length(tone.envelope, tone.held), sampleRate);
    float* dest = Reserve(out, SampleAt(startSeconds, sampleRate), count);
    switch (tone.wave) {
        case Wave::Sine: return RenderTone<Wave::Sine>(dest, count, sampleRate, tone);
        case Wave::Triangle: return RenderTone<Wave::Triangle>(dest, count, sampleRate, tone);
        case Wave::Square: return RenderTone<Wave::Square>(dest, count, sampleRate, tone);
        case Wave::Saw: return RenderTone<Wave::Saw>(dest, count, sampleRate, tone);
    }
}

void AddStruck(std::vector<float>& out, int sampleRate, float startSeconds, float hz,
               std::span<const Partial> partials, float amplitude, float lengthSeconds) {
    CheckRate(sampleRate);
    const float rate = static_cast<float>(sampleRate);
    const size_t count = SampleCount(lengthSeconds, sampleRate);
    // Room is made before any partial is looked at, so the buffer reaches the same length even if
    // all are skipped, as the Measure overload expects.
    float* dest = Reserve(out, SampleAt(startSeconds, sampleRate), count);
    const float nyquist = 0.45f * rate;
    for (const Partial& partial : partials) {
        const double partialHz = static_cast<double>(hz) * partial.ratio;
        // Leaves out partials too near half the sample rate, beyond which they would fold back to
        // false pitches, and decay times that the exponent below cannot use.
        if (partialHz >= nyquist || partial.decaySeconds <= 0.0f) continue;
        // Rotating phasor: one multiply per sample in place of a sine call.
        const double turn = kTwoPi * partialHz / rate;
        const double cosTurn = std::cos(turn), sinTurn = std::sin(turn);
        const double fall = std::exp(-1.0 / (static_cast<double>(partial.decaySeconds) * rate));
        // The phasor starts at angle 0, so `im`, the sine, begins at zero and the strike does not
        // start with a jump.
        double re = 1.0, im = 0.0, level = static_cast<double>(amplitude) * partial.amplitude;
        for (size_t i = 0; i < count; ++i) {
            dest[i] += static_cast<float>(level * im);
            const double nextRe = re * cosTurn - im * sinTurn;
            im = re * sinTurn + im * cosTurn;
            re = nextRe;
            level *= fall;
        }
    }
}

void AddNoise(std::vector<float>& out, int sampleRate, float startSeconds, const NoiseBurst& burst, Noise& noise) {
    CheckRate(sampleRate);
    const size_t count = SampleCount(Length(burst.envelope, burst.held), sampleRate);
    float* dest = Reserve(out, SampleAt(startSeconds, sampleRate), count);
    Filter filter(burst.mode, burst.fromHz, burst.resonance, sampleRate);
    // The sweep covers the release as well as the held time, unlike a tone's glide.
    const double sweep = GlideFactor(burst.fromHz, burst.toHz, count);
    double cutoff = burst.fromHz;
    EnvelopeRun envelope(burst.envelope, burst.held, sampleRate);
    for (size_t i = 0; i < count; ++i) {
        // Setting the cutoff costs a tangent, so it is done every eighth sample, while `cutoff`
        // moves on each sample to stay on the curve. Without a sweep the constructor's cutoff
        // stands.
        if (sweep != 1.0 && i % 8 == 0) filter.SetCutoff(static_cast<float>(cutoff));
        cutoff *= sweep;
        dest[i] += burst.amplitude * envelope.Next() * filter.Process(noise.Next());
    }
}

namespace {

// When a pulse train clicks and how hard: the same draws of noise whether the
// clicks are rendered or only counted.
class PulseClock {
public:
    // `count` must be the same for rendering and counting: it sets the glide, and through it the
    // number of clicks and draws.
    PulseClock(const PulseTrain& train, int sampleRate, size_t count)
        : jitter_(train.jitter),
          rate_(static_cast<float>(sampleRate)),
          glide_(GlideFactor(train.fromHz, train.toHz, count)),
          pulseHz_(train.fromHz) {}

    // The click of the next sample, 0 between clicks.
    float Next(Noise& noise) {
        float kick = 0.0f;
        if (untilPulse_ <= 0.0) {
            kick = 1.0f + jitter_ * noise.Next();
            // Adding to what is left carries the fraction of a sample over. At 44100 Hz, 30 clicks
            // a second are 1470 samples apart, and a jitter of 0.3 spreads that over about 1117 to
            // 1823. The 0.8 keeps the gap positive even at jitter 1.
            untilPulse_ += rate_ / pulseHz_ * (1.0 + jitter_ * 0.8 * noise.Next());
        }
        untilPulse_ -= 1.0;
        pulseHz_ *= glide_;
        return kick;
    }

private:
    float jitter_;
    float rate_;
    double glide_;
    double pulseHz_;
    double untilPulse_ = 0.0;
};

}  // namespace

void AddPulses(std::vector<float>& out, int sampleRate, float startSeconds, const PulseTrain& train, Noise& noise) {
    CheckRate(sampleRate);
    const float rate = static_cast<float>(sampleRate);
    const size_t count = SampleCount(Length(train.envelope, train.held), sampleRate);
    float* dest = Reserve(out, SampleAt(startSeconds, sampleRate), count);
    Filter ring(FilterMode::BandPass, train.toneHz, train.resonance, sampleRate);
    PulseClock clock(train, sampleRate, count);
    // A click through a unit-gain band-pass peaks near its bandwidth in radians
    // per sample; scale it back so `amplitude` is about the peak of each ring.
    const float bandwidth = static_cast<float>(kTwoPi) * std::max(train.toneHz, 1.0f) / rate;
    // Uses the same floor of 0.05 as Filter. For a 600 Hz tone of resonance 6 at 44100 Hz, 6 /
    // 0.0855 gives about 70.
    const float makeUp = std::max(train.resonance, 0.05f) / bandwidth;
    EnvelopeRun envelope(train.envelope, train.held, sampleRate);
    for (size_t i = 0; i < count; ++i) {
        dest[i] += train.amplitude * makeUp * envelope.Next() * ring.Process(clock.Next(noise));
    }
}

void MixInto(std::vector<float>& out, std::span<const float> sound, float startSeconds, int sampleRate, float gain) {
    CheckRate(sampleRate);
    // `sound` must not view `out`, whose storage may move here.
    float* dest = Reserve(out, SampleAt(startSeconds, sampleRate), sound.size());
    for (size_t i = 0; i < sound.size(); ++i) dest[i] += gain * sound[i];
}

namespace {

// How far an echo lengthens a buffer: enough repeats to fall below about -60 dB.
size_t EchoTail(size_t delay, float feedback) {
    if (feedback <= 0.0f) return 0;
    // Solves feedback^n = 0.001 for n: 0.5 gives 9.97, rounded up to 10 repeats. Callers clamp
    // feedback to 0.95, so the divisor is negative and never zero.
    return delay * static_cast<size_t>(std::ceil(std::log(0.001f) / std::log(feedback)));
}

size_t EchoDelay(float delaySeconds, int sampleRate) {
    // At least 1, so that an echo reads an earlier sample and not the one being written.
    return std::max<size_t>(1, SampleCount(delaySeconds, sampleRate));
}

}  // namespace

void AddEcho(std::vector<float>& samples, int sampleRate, float delaySeconds, float feedback) {
    CheckRate(sampleRate);
    const size_t delay = EchoDelay(delaySeconds, sampleRate);
    feedback = std::clamp(feedback, 0.0f, 0.95f);
    if (feedback <= 0.0f) return;
    samples.resize(samples.size() + EchoTail(delay, feedback), 0.0f);
    // Runs forwards in place, so the sample read already carries its own echoes: a lone 1.0 at
    // feedback 0.5 comes back as 0.5, 0.25, 0.125.
    for (size_t i = delay; i < samples.size(); ++i) samples[i] += feedback * samples[i - delay];
}

void ApplyFilter(std::vector<float>& samples, Filter filter) {
    for (float& s : samples) s = filter.Process(s);
}

void Saturate(std::vector<float>& samples, float drive) {
    if (drive <= 0.0f) return;
    // Makes an input of 1 come out as 1 whatever the drive. At drive 1, 0.5 becomes 0.462 / 0.762,
    // about 0.61.
    const float scale = 1.0f / std::tanh(drive);
    for (float& s : samples) s = std::tanh(s * drive) * scale;
}

void RemoveDc(std::vector<float>& samples) {
    if (samples.empty()) return;
    double sum = 0.0;
    for (float s : samples) sum += s;
    const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) s -= mean;
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalise(std::vector<float>& samples, float peak) {
    const float current = Peak(samples);
    // Silence cannot be scaled to a peak and is left as it is.
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& s : samples) s *= scale;
}

void FadeEdges(std::vector<float>& samples, int sampleRate, float fadeInSeconds, float fadeOutSeconds) {
    CheckRate(sampleRate);
    const size_t n = samples.size();
    if (n == 0) return;
    // At least one sample and at most the whole buffer, so the first and last samples end up at
    // zero even with fade times of 0.
    const size_t fadeIn = std::min(n, std::max<size_t>(1, SampleCount(fadeInSeconds, sampleRate)));
    const size_t fadeOut = std::min(n, std::max<size_t>(1, SampleCount(fadeOutSeconds, sampleRate)));
    for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

AudioClip MakeClip(std::string name, int sampleRate, std::vector<float> samples, Finish finish) {
    CheckRate(sampleRate);
    if (samples.empty()) throw std::invalid_argument("synth: sound '" + name + "' came out empty");
    // The order matters: removing the mean shifts the peak, so it comes before scaling, and the
    // fades come last so that the ends are exactly zero.
    RemoveDc(samples);
    Normalise(samples, finish.peak);
    FadeEdges(samples, sampleRate, finish.fadeInSeconds, finish.fadeOutSeconds);
    return AudioClip{std::move(name), sampleRate, std::move(samples)};
}

namespace {

// Ends where Reserve would: a sound that finishes inside the buffer leaves the size alone. Size
// 1000 with start 200 and count 300 stays 1000.
void Grow(Measure& out, size_t start, size_t count) { out.size = std::max(out.size, start + count); }

}  // namespace

void AddTone(Measure& out, int sampleRate, float startSeconds, const Tone& tone) {
    CheckRate(sampleRate);
    Grow(out, SampleAt(startSeconds, sampleRate), SampleCount(Length(tone.envelope, tone.held), sampleRate));
}

void AddStruck(Measure& out, int sampleRate, float startSeconds, float /*hz*/, std::span<const Partial> /*partials*/,
               float /*amplitude*/, float lengthSeconds) {
    CheckRate(sampleRate);
    Grow(out, SampleAt(startSeconds, sampleRate), SampleCount(lengthSeconds, sampleRate));
}

void AddNoise(Measure& out, int sampleRate, float startSeconds, const NoiseBurst& burst, Noise& noise) {
    CheckRate(sampleRate);
    const size_t count = SampleCount(Length(burst.envelope, burst.held), sampleRate);
    Grow(out, SampleAt(startSeconds, sampleRate), count);
    noise.Skip(count);
}

void AddPulses(Measure& out, int sampleRate, float startSeconds, const PulseTrain& train, Noise& noise) {
    CheckRate(sampleRate);
    const size_t count = SampleCount(Length(train.envelope, train.held), sampleRate);
    Grow(out, SampleAt(startSeconds, sampleRate), count);
    PulseClock clock(train, sampleRate, count);
    // The number of draws depends on where the clicks fall, so the clock has to run sample by
    // sample; Skip would need that number beforehand.
    for (size_t i = 0; i < count; ++i) clock.Next(noise);
}

void MixInto(Measure& out, const Measure& sound, float startSeconds, int sampleRate, float /*gain*/) {
    CheckRate(sampleRate);
    Grow(out, SampleAt(startSeconds, sampleRate), sound.size);
}

void AddEcho(Measure& samples, int sampleRate, float delaySeconds, float feedback) {
    CheckRate(sampleRate);
    samples.size += EchoTail(EchoDelay(delaySeconds, sampleRate), std::clamp(feedback, 0.0f, 0.95f));
}

// `finish` is ignored, since finishing changes levels and not length.
AudioClip MakeClip(std::string name, int sampleRate, Measure measure, Finish /*finish*/) {
    CheckRate(sampleRate);
    if (measure.size == 0) throw std::invalid_argument("synth: sound '" + name + "' came out empty");
    AudioClip clip{std::move(name), sampleRate, {}};
    clip.absentSamples = measure.size;
    return clip;
}

}  // namespace anvil::synth
