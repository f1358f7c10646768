/*
 * Plays a scenario script against the game with no window. RunHeadless opens the script, builds
 * the app on a null audio backend and returns the exit code of the ScenarioRunner. The host
 * between the runner and the app moves the store's clock by simulated time, hands over the sounds
 * the backend recorded and draws screenshots off screen. A script that cannot be opened ends the
 * run with 2 before the game is built.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/GameApp.h"
#include "app/offscreen/OffscreenCanvas.h"
#include "app/scenario/GameAppHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/window/Visibility.h"
#include "engine/audio/NullAudioBackend.h"

namespace anvil::app {

namespace {

class HeadlessHost : public GameAppHost {
public:
    HeadlessHost(GameApp& app, anvil::NullAudioBackend& audio) : GameAppHost(app), audio_(audio) {
        // The store's wall clock starts at the real time and then follows the
        // simulated frames, so that a script's waits and the time away it
        // measures do not depend on how fast the machine ran it. The engine's
        // last commit reads it after this host is gone, hence the shared count.
        const int64_t start = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        Store().Clock().source = [start, simulated = simulated_] {
            // The cast drops the fraction: a start of 1000 and 2.9 simulated seconds read as 1002.
            return start + static_cast<int64_t>(*simulated);
        };
    }
    void Frame(float dt) override {
        *simulated_ += dt;
        GameAppHost::Frame(dt);
    }
    std::vector<anvil::AudioPlay> TakeSounds() override {
        std::vector<anvil::AudioPlay> plays(audio_.Plays().begin(), audio_.Plays().end());
        // Cleared once copied, so that a play is handed over by one call only.
        audio_.ClearPlays();
        return plays;
    }
    bool Screenshot(const std::string& path, std::string& error) override {
        try {
            const anvil::Screen& screen = GetScene().GetScreen();
            // The canvas is kept between screenshots and made anew only when the screen's size has
            // changed.
            if (!canvas_ || canvas_->Width() != screen.width || canvas_->Height() != screen.height)
                canvas_ = std::make_unique<OffscreenCanvas>(screen.width, screen.height);
            return canvas_->Screenshot(GetScene(), path, error);
        } catch (const std::exception& e) {
            // A throw while drawing ends as the same false and message as an ordinary failure.
            error = e.what();
            return false;
        }
    }

    void WindowShown(bool shown) override { ReportVisibility(App().GetEngine())(shown); }

private:
    anvil::NullAudioBackend& audio_;
    std::unique_ptr<OffscreenCanvas> canvas_;
    std::shared_ptr<double> simulated_ = std::make_shared<double>(0.0);
};

}  // namespace

int RunHeadless(const Options& options) {
    std::ifstream file;
    std::istream* script = &std::cin;
    std::string name = "stdin";
    if (options.script != "-") {
        std::error_code error;
        // A missing path counts as no folder here, and the open below then reports it.
        if (std::filesystem::is_directory(options.script, error)) {
            std::cerr << options.script << ": is a folder, not a scenario file\n";
            return 2;
        }
        file.open(options.script);
        if (!file) {
            std::cerr << options.script << ": cannot be opened\n";
            return 2;
        }
        script = &file;
        name = options.script;
    }
    auto audio = std::make_unique<anvil::NullAudioBackend>();
    // Taken before the backend is moved into the app, because the host still needs to read its
    // plays.
    anvil::NullAudioBackend& heard = *audio;
    GameApp app(options, std::move(audio));
    HeadlessHost host(app, heard);
    anvil::ScenarioRunner runner(host, std::cout, std::cerr);
    anvil::ScenarioResult result = runner.Run(*script, name);
    return result.exitCode;
}

}  // namespace anvil::app
