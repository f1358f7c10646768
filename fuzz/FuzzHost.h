#pragma once
// One headless forge for a whole fuzzing run, driven through the scenario
// driver. Frames beyond a budget per input are skipped, so that a line such
// as "wait 100000" costs no more than a short one.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"
#include "app/scenario/GameAppHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"

namespace anvil::fuzz {

class FuzzHost : public app::GameAppHost {
public:
    explicit FuzzHost(app::GameApp& app) : GameAppHost(app) {}
    void Frame(float dt) override {
        if (framesLeft_ <= 0) return;
        --framesLeft_;
        GameAppHost::Frame(dt);
    }
    void Budget(long frames) { framesLeft_ = frames; }

private:
    long framesLeft_ = 0;
};

inline app::GameApp& ForgeApp() {
    static std::unique_ptr<app::GameApp> app = [] {
        app::Options options;
        options.store = ":memory:";
        options.content = ANVIL_CONTENT_DIR;
        options.quiet = true;
        options.seed = 1;
        return std::make_unique<app::GameApp>(options, std::make_unique<NullAudioBackend>());
    }();
    return *app;
}

// Runs `script` on the forge within `frames` frames; the result is the driver's.
inline ScenarioResult RunOnForge(const std::string& script, long frames) {
    static FuzzHost host(ForgeApp());
    host.Budget(frames);
    std::istringstream in(script);
    std::ostringstream out, err;
    return ScenarioRunner(host, out, err).Run(in, "fuzz");
}

}  // namespace anvil::fuzz
