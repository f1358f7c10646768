#include "app/window/WindowRun.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "app/GameApp.h"
#include "app/window/FramePacer.h"
#include "app/window/Window.h"
#include "app/window/WindowLoop.h"
#include "engine/audio/SdlMixerBackend.h"

namespace anvil::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHiddenWaitMilliseconds = 100;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void ExplainNoWindow(const WindowUnavailable& error) {
    std::cerr << "anvilheart: cannot open the game's window. " << error.what() << "\n"
              << "Run it from a desktop session, or under a virtual display:\n"
              << "    xvfb-run -a anvilheart ...\n"
              << "To run without any window, use --headless --script FILE.\n";
}

}  // namespace

int RunWindow(const Options& options) {
    std::unique_ptr<Window> window;
    try {
        WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        window = std::make_unique<Window>(settings);
    } catch (const WindowUnavailable& error) {
        ExplainNoWindow(error);
        return 1;
    }

    // Sound starts before the engine, whose log does not exist yet.
    anvil::Log audioLog;
    std::unique_ptr<anvil::AudioBackend> audio = anvil::SdlMixerBackend::Create(audioLog);
    GameApp app(options, std::move(audio));
    anvil::Engine& engine = app.GetEngine();
    for (const std::string& line : audioLog.All()) engine.GetLog().Write(line);
    engine.GetLog().Write(window->Describe());

    WindowLoop loop(*window, engine);
    const FramePacer pacer{window->HasVsync()};
    const bool wantsScreenshot = !options.screenshot.empty();
    const Clock::time_point started = Clock::now();
    Clock::time_point lastFrame = started;

    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        if (!loop.PumpEvents()) break;
        if (loop.Hidden()) {
            loop.WaitForEvent(kHiddenWaitMilliseconds);
            lastFrame = Clock::now();  // the time away is not game time
            continue;
        }
        loop.RunFrame(ClampedFrameTime(SecondsBetween(lastFrame, frameStart)));
        lastFrame = frameStart;
        loop.Draw();
        if (wantsScreenshot && SecondsBetween(started, Clock::now()) >= options.screenshotAfter) {
            std::string error;
            if (!loop.SaveScreenshot(options.screenshot, error)) {
                std::cerr << "anvilheart: the screenshot could not be saved: " << error << "\n";
                return 1;
            }
            engine.GetLog().Write("Screenshot written to " + options.screenshot);
            return 0;
        }
        loop.Present();

        const anvil::Time& time = engine.GetScene().GetTime();
        const double rest = pacer.SleepAfter(SecondsBetween(frameStart, Clock::now()), time.targetFrameRate,
                                             time.displayRefreshRate);
        if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    return 0;
}

}  // namespace anvil::app
