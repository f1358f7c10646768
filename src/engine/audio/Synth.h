#pragma once
// Small building blocks for making sounds in code: oscillators, envelopes,
// noise, filters and buffer finishing. Every "Add" function mixes into a mono
// buffer, growing it when the sound runs past its end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace anvil::synth {

// Equal temperament, 69 = A4 = 440 Hz.
float NoteHz(float midiNote);

// Cheap reproducible white noise (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed);
    float Next();  // -1..1
    float Uniform(float low, float high);
    int Below(int count);  // 0 <= n < count; 0 when count <= 1
    void Skip(size_t count);  // as `count` calls of Next

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// One cycle per unit of phase; `phaseStep` (cycles per sample) lets the
// square and saw round off their jumps so high notes do not alias harshly.
float WaveAt(Wave wave, double phase, double phaseStep);

// Times in seconds. Attack rises linearly; decay falls exponentially towards
// sustain with `decay` as its time constant; release falls linearly to zero
// once the note stops being held.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    float At(float seconds, float held) const;
};

// A percussive envelope: instant-ish attack, exponential fall, no sustain.
Adsr Strike(float timeConstant, float release = 0.05f);

enum class FilterMode { LowPass, BandPass, HighPass };

// State-variable filter (trapezoidal form): stays stable for any cutoff up to
// just below half the sample rate, and the cutoff may change every sample.
// The band-pass has unit gain at its centre; `resonance` is its Q.
class Filter {
public:
    Filter(FilterMode mode, float cutoffHz, float resonance, int sampleRate);
    void SetCutoff(float cutoffHz);
    float Process(float input);

private:
    FilterMode mode_;
    float resonance_;
    int sampleRate_;
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    float state1_ = 0, state2_ = 0;
};

// A pitched note. The pitch glides exponentially from `hz` to `endHz` over
// the held time (no glide when endHz is 0).
struct Tone {
    Wave wave = Wave::Sine;
    float hz = 440.0f;
    float endHz = 0.0f;
    float amplitude = 0.5f;
    float held = 0.2f;
    Adsr envelope;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;
    float detuneCents = 0.0f;  // adds a second oscillator this far above, for width
    float lowPassHz = 0.0f;    // 0 leaves the wave unfiltered
};
void AddTone(std::vector<float>& out, int sampleRate, float startSeconds, const Tone& tone);

// A struck body: sines at fixed ratios of a base pitch, each fading on its own.
struct Partial {
    float ratio;
    float amplitude;
    float decaySeconds;  // time constant
};
void AddStruck(std::vector<float>& out, int sampleRate, float startSeconds, float hz,
               std::span<const Partial> partials, float amplitude, float lengthSeconds);

// Filtered noise whose cutoff sweeps exponentially from `fromHz` to `toHz`.
struct NoiseBurst {
    float amplitude = 0.5f;
    float held = 0.1f;
    Adsr envelope;
    FilterMode mode = FilterMode::BandPass;
    float fromHz = 1000.0f;
    float toHz = 1000.0f;
    float resonance = 0.7f;
};
void AddNoise(std::vector<float>& out, int sampleRate, float startSeconds, const NoiseBurst& burst, Noise& noise);

// Irregular clicks ringing a resonance: creaks, rasps, growls. The click rate
// glides from `fromHz` to `toHz`; `jitter` (0..1) roughens timing and strength.
struct PulseTrain {
    float amplitude = 0.5f;
    float held = 0.3f;
    Adsr envelope;
    float fromHz = 30.0f;
    float toHz = 30.0f;
    float jitter = 0.3f;
    float toneHz = 600.0f;
    float resonance = 6.0f;
};
void AddPulses(std::vector<float>& out, int sampleRate, float startSeconds, const PulseTrain& train, Noise& noise);

// Buffer helpers.
void MixInto(std::vector<float>& out, std::span<const float> sound, float startSeconds, int sampleRate,
             float gain = 1.0f);
// Feedback echo; the buffer grows until the echoes have died away.
void AddEcho(std::vector<float>& samples, int sampleRate, float delaySeconds, float feedback);
// Runs the whole buffer through `filter`.
void ApplyFilter(std::vector<float>& samples, Filter filter);
// Soft saturation; drive 1 is gentle, higher is grittier.
void Saturate(std::vector<float>& samples, float drive);
void RemoveDc(std::vector<float>& samples);  // subtracts the mean
void Normalise(std::vector<float>& samples, float peak);
void FadeEdges(std::vector<float>& samples, int sampleRate, float fadeInSeconds, float fadeOutSeconds);
float Peak(std::span<const float> samples);

// Finishes raw samples into a clip: DC removed, scaled to `peak`, edges faded.
struct Finish {
    float peak = 0.6f;
    float fadeInSeconds = 0.002f;
    float fadeOutSeconds = 0.01f;
};
AudioClip MakeClip(std::string name, int sampleRate, std::vector<float> samples, Finish finish = {});

// A buffer's length without its samples. A recipe written over its buffer type
// and run on a Measure grows it exactly as it would grow the samples and draws
// the same noise, so it learns the clip's length for next to nothing.
struct Measure {
    size_t size = 0;
};
void AddTone(Measure& out, int sampleRate, float startSeconds, const Tone& tone);
void AddStruck(Measure& out, int sampleRate, float startSeconds, float hz, std::span<const Partial> partials,
               float amplitude, float lengthSeconds);
void AddNoise(Measure& out, int sampleRate, float startSeconds, const NoiseBurst& burst, Noise& noise);
void AddPulses(Measure& out, int sampleRate, float startSeconds, const PulseTrain& train, Noise& noise);
void MixInto(Measure& out, const Measure& sound, float startSeconds, int sampleRate, float gain = 1.0f);
void AddEcho(Measure& samples, int sampleRate, float delaySeconds, float feedback);
inline void ApplyFilter(Measure&, const Filter&) {}
inline void Saturate(Measure&, float) {}
// A clip of that many absent samples, named and checked as MakeClip would.
AudioClip MakeClip(std::string name, int sampleRate, Measure measure, Finish finish = {});

}  // namespace anvil::synth
