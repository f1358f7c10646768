#pragma once
// A sound: mono samples in -1..1 at its own sample rate, held in memory, read
// when first played, or still being made when first asked for.
#include <functional>
#include <string>
#include <vector>

namespace anvil {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // How many samples the clip has when they are not held; 0 otherwise.
    size_t absentSamples = 0;
    // Reads samples not held (empty when they cannot be had); unset for a
    // clip known by its length only, or held whole.
    std::function<std::vector<float>()> readSamples = {};
    // Set for samples still being made elsewhere: asks for them to be made
    // next and says true until they are (readSamples has them from then on).
    std::function<bool()> awaitSamples = {};

    size_t SampleCount() const { return samples.empty() ? absentSamples : samples.size(); }
    // Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace anvil
