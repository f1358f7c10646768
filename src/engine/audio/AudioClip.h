#pragma once
// A sound held in memory: mono samples in -1..1 at its own sample rate.
#include <string>
#include <vector>

namespace anvil {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    // How many samples the clip has when they are not held (a clip known by
    // its length only, where nothing will play it); 0 otherwise.
    size_t absentSamples = 0;

    size_t SampleCount() const { return samples.empty() ? absentSamples : samples.size(); }
    // Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(SampleCount()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace anvil
