#pragma once
// The scenario driver's host for a game running in this process, without a
// window: every sense reads the app's engine. Headless runs, benchmarks,
// fuzzers and tests derive from it for the few things they do differently
// (sounds, screenshots, visibility, a frame budget).
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/scenario/ScenarioHost.h"
#include "engine/ui/UiSystem.h"

namespace anvil::app {

class GameAppHost : public ScenarioHost {
public:
    explicit GameAppHost(GameApp& app) : app_(app) {}
    Scene& GetScene() override { return app_.GetEngine().GetScene(); }
    PreferenceStore& Store() override { return app_.GetEngine().Store(); }
    Log& GetLog() override { return app_.GetEngine().GetLog(); }
    Input& GetInput() override { return app_.GetEngine().GetInput(); }
    void Frame(float dt) override { app_.GetEngine().Frame(dt); }
    void Restart() override { app_.GetEngine().Restart(); }
    std::optional<Vec2> TapPoint(const GameObject& object, Vec2 fraction) override {
        return app_.GetEngine().Ui().PointIn(object, fraction);
    }
    std::vector<AudioPlay> TakeSounds() override { return {}; }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "this run takes no screenshots";
        return false;
    }
    void WindowShown(bool) override {}

protected:
    GameApp& App() { return app_; }

private:
    GameApp& app_;
};

}  // namespace anvil::app
