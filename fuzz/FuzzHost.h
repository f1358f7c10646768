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
#include "app/scenario/ScenarioHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/UiSystem.h"

namespace anvil::fuzz {

class FuzzHost : public ScenarioHost {
public:
    explicit FuzzHost(app::GameApp& app) : app_(app) {}
    Scene& GetScene() override { return app_.GetEngine().GetScene(); }
    PreferenceStore& Store() override { return app_.GetEngine().Store(); }
    Log& GetLog() override { return app_.GetEngine().GetLog(); }
    Input& GetInput() override { return app_.GetEngine().GetInput(); }
    void Frame(float dt) override {
        if (framesLeft_ <= 0) return;
        --framesLeft_;
        app_.GetEngine().Frame(dt);
    }
    void Restart() override { app_.GetEngine().Restart(); }
    std::optional<Vec2> TapPoint(const GameObject& object, Vec2 fraction) override {
        return app_.GetEngine().Ui().PointIn(object, fraction);
    }
    std::vector<AudioPlay> TakeSounds() override { return {}; }
    void WindowShown(bool) override {}
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no screenshots while fuzzing";
        return false;
    }
    void Budget(long frames) { framesLeft_ = frames; }

private:
    app::GameApp& app_;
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
