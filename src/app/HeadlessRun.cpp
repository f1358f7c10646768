#include "app/HeadlessRun.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/GameApp.h"
#include "app/offscreen/OffscreenCanvas.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/UiSystem.h"

namespace anvil::app {

namespace {

class HeadlessHost : public anvil::ScenarioHost {
public:
    HeadlessHost(GameApp& app, anvil::NullAudioBackend& audio) : app_(app), audio_(audio) {}
    anvil::Scene& GetScene() override { return app_.GetEngine().GetScene(); }
    anvil::PreferenceStore& Store() override { return app_.GetEngine().Store(); }
    anvil::Log& GetLog() override { return app_.GetEngine().GetLog(); }
    anvil::Input& GetInput() override { return app_.GetEngine().GetInput(); }
    void Frame(float dt) override { app_.GetEngine().Frame(dt); }
    void Restart() override { app_.GetEngine().Restart(); }
    std::optional<anvil::Vec2> TapPoint(const anvil::GameObject& object, anvil::Vec2 fraction) override {
        return app_.GetEngine().Ui().PointIn(object, fraction);
    }
    std::vector<anvil::AudioPlay> TakeSounds() override {
        std::vector<anvil::AudioPlay> plays = audio_.Plays();
        audio_.ClearPlays();
        return plays;
    }
    bool Screenshot(const std::string& path, std::string& error) override {
        try {
            if (!canvas_) canvas_ = std::make_unique<OffscreenCanvas>(720, 1280);
            return canvas_->Screenshot(GetScene(), path, error);
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }

private:
    GameApp& app_;
    anvil::NullAudioBackend& audio_;
    std::unique_ptr<OffscreenCanvas> canvas_;
};

}  // namespace

int RunHeadless(const Options& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    std::string name = "stdin";
    if (options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << options.script << ": cannot be opened\n";
            return 2;
        }
        script = &file;
        name = options.script;
    }
    auto audio = std::make_unique<anvil::NullAudioBackend>();
    anvil::NullAudioBackend& heard = *audio;
    GameApp app(options, std::move(audio));
    HeadlessHost host(app, heard);
    anvil::ScenarioRunner runner(host, std::cout, std::cerr);
    anvil::ScenarioResult result = runner.Run(*script, name);
    return result.exitCode;
}

}  // namespace anvil::app
