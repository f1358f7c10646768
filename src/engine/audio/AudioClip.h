#pragma once
// A sound held in memory: mono samples in -1..1 at its own sample rate.
#include <string>
#include <vector>

namespace anvil {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    // Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace anvil
