#pragma once
// The game's one random source. Seeded once; every draw comes from here.
#include <cstdint>
#include <random>

namespace anvil {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Whole number n with a <= n < b; a itself when b <= a.
    int RandInt(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }
    // Float in [a, b], both ends included; between the two when b < a.
    float RandFloat(float a, float b) {
        float u = static_cast<float>(engine_() >> 11) * (1.0f / 9007199254740991.0f);
        if (u > 1.0f) u = 1.0f;
        return a + (b - a) * u;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace anvil
