#pragma once
#include <cstdint>

namespace anvil {

// The scene's clock. Scaled time drives fixed steps, waits, tweens and
// repeating calls; a time scale of 0 halts all of them.
struct Time {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;      // seconds of scaled time per fixed step
    float deltaTime = 0;               // scaled seconds of this frame (the fixed step length inside a fixed step)
    float unscaledDeltaTime = 0;
    double time = 0;                   // scaled seconds since the scene started
    double unscaledTime = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
    int targetFrameRate = -1;          // -1: as fast as the display allows
    int displayRefreshRate = 60;
};

}  // namespace anvil
