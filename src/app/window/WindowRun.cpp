/*
 * Opens the game window, runs frames until something ends the run, and returns the exit code.
 * RunWindow starts reading content and finding fonts before the window opens, then builds the
 * GameApp, places the window and hands over to RunFrames. Each visible pass there takes events,
 * updates, draws, presents and rests, with WindowLoop doing the steps and Rest the pause. The
 * engine and the frame loop share one LateAudio: the app owns it, and the loop opens it after a
 * present.
 */
#include "app/window/WindowRun.h"

#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "app/GameApp.h"
#include "app/StartTrace.h"

#include <SDL2/SDL_clipboard.h>
#include "app/window/FramePacer.h"
#include "app/window/LateAudio.h"
#include "app/window/NoComposeTable.h"
#include "app/window/Placement.h"
#include "app/window/ReadAhead.h"
#include "app/window/Window.h"
#include "app/window/WindowLoop.h"
#include "engine/audio/SdlMixerBackend.h"
#include "game/scene/GameContent.h"

namespace anvil::app {

namespace {

using Clock = std::chrono::steady_clock;

// Upper bound on one wait while hidden; after it the loop polls again even if no event came.
constexpr int kHiddenWaitMilliseconds = 100;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Null means the window was unavailable and the reason is already printed. Other exceptions pass
// through to the caller.
std::unique_ptr<Window> OpenWindow(const Options& options, std::shared_future<anvil::DejaVuFiles> fontFiles) {
    WindowSettings settings;
    anvil::FontSources fonts;
    // The closure holds its own copy of the shared future, which can be read more than once; get()
    // waits if the font search is still going.
    fonts.match = [fontFiles] { return fontFiles.get(); };
    // Both sizes must be given; a width alone leaves the default settings.
    if (options.width > 0 && options.height > 0) {
        settings.width = options.width;
        settings.height = options.height;
    }
    try {
        return std::make_unique<Window>(settings, fonts);
    } catch (const WindowUnavailable& error) {
        std::cerr << "anvilheart: cannot open the game's window. " << error.what() << "\n"
                  << "Run it from a desktop session, or under a virtual display:\n"
                  << "    xvfb-run -a anvilheart ...\n"
                  << "To run without any window, use --headless --script FILE.\n";
        return nullptr;
    }
}

void PlaceWindow(Window& window, const anvil::PreferenceStore& store, const Options& options) {
    const std::optional<Area> usable = window.UsableArea();
    // Without a known usable area the window stays where it was opened.
    if (!usable) return;
    window.Place(ChoosePlacement(*usable, LoadPlacement(store), options.width, options.height));
}

// Sleeps after a frame as the pacer says, and says once in the log when vsync
// turned out not to pace the loop.
class Rest {
public:
    // The claim is kept apart from the pacer, so After can notice that the pacer has stopped
    // trusting a vsync the window reported.
    explicit Rest(const Window& window) : pacer_(window.HasVsync()), claimedVsync_(window.HasVsync()) {}

    void After(Clock::time_point frameStart, anvil::Engine& engine, int frameRate) {
        // The measured time runs from before the events to after Present, so it includes any wait
        // for the display inside Present.
        const double seconds = pacer_.SleepAfter(SecondsBetween(frameStart, Clock::now()), frameRate,
                                                 engine.GetScene().GetTime().displayRefreshRate);
        if (claimedVsync_ && !pacer_.TrustsVsync() && !reported_) {
            engine.GetLog().Write("Presenting does not wait for the display here; the loop sleeps between frames instead.");
            reported_ = true;
        }
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

private:
    FramePacer pacer_;
    bool claimedVsync_;
    bool reported_ = false;
};

// Runs frames until the player quits (0) or the screenshot is written (0) or
// cannot be (1).
int RunFrames(Window& window, anvil::Engine& engine, const Options& options, LateAudio& sound) {
    WindowLoop loop(window, engine);
    Rest rest(window);
    const bool wantsScreenshot = !options.screenshot.empty();
    const Clock::time_point started = Clock::now();
    Clock::time_point lastFrame = started;
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        if (!loop.PumpEvents()) return 0;
        if (loop.Hidden()) {
            loop.WaitForEvent(kHiddenWaitMilliseconds);
            lastFrame = Clock::now();  // the time away is not game time
            continue;
        }
        if (loop.Costs().Frames() == 0) TraceStart("first frame's events");
        // The step runs from the start of one frame to the start of the next, so the rest in
        // between counts. Starts at 1.000 s and 1.016 s give 0.016 s before clamping.
        loop.RunFrame(ClampedFrameTime(SecondsBetween(lastFrame, frameStart)));
        if (loop.Costs().Frames() == 0) TraceStart("first frame updated");
        lastFrame = frameStart;
        loop.Draw();
        if (loop.Costs().Frames() == 0) TraceStart("first frame drawn");
        // Checked between Draw and Present, because the picture is read from what Draw left. Even
        // a delay of 0 gets one full update and draw first. Time spent hidden counts toward the
        // delay, but the picture is taken only on a visible pass.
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
        if (loop.Costs().Frames() == 1) TraceStart("first frame presented");
        // Waits for the first Present, so opening the device does not hold back the first picture.
        if (!sound.IsOpen()) sound.Open(engine.GetLog());
        // Zero or less means no limit. Only presented frames count, so a limit of 3 prints the
        // costs after the third Present and ignores hidden passes.
        if (options.frames > 0 && loop.Costs().Frames() >= options.frames) {
            std::cout << loop.Costs().Json() << std::endl;
            return 0;
        }
        rest.After(frameStart, engine, loop.FrameRate());
    }
}

}  // namespace

int RunWindow(const Options& options) {
    auto noComposeTable = std::make_unique<NoComposeTable>();
    // What the game reads from disk is read while SDL connects to the display.
    std::future<std::unique_ptr<game::GameContent>> content = ReadAhead([&options] { return LoadContent(options); });
    std::unique_ptr<Window> window = OpenWindow(options, ReadAhead(anvil::MatchDejaVuFiles).share());
    if (!window) return 1;
    TraceStart("window ready");
    std::unique_ptr<game::GameContent> loaded = content.get();
    // Held until both the window is open and the content has arrived.
    noComposeTable.reset();

    // The sound device opens once the first frame is up (see RunFrames).
    auto audio = std::make_unique<LateAudio>(&anvil::SdlMixerBackend::Create);
    // Taken before the pointer is moved into the app. The move changes only the owner, so the
    // reference holds as long as the app keeps the object.
    LateAudio& sound = *audio;
    // Made after the window so that it goes first: the engine's end flushes the store.
    GameApp app(options, std::move(loaded), std::move(audio));
    // Save export and import go through the system's clipboard.
    app.GetEngine().GetClipboard().readSystem = [] {
        // SDL's buffer has to be released with SDL_free, so the text is copied out first; null
        // becomes an empty string.
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    };
    // SDL returns 0 on success, which becomes true here.
    app.GetEngine().GetClipboard().writeSystem = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    anvil::Engine& engine = app.GetEngine();
    // The stored placement is readable only once the app has opened the store, so the window is
    // opened first and moved afterwards.
    PlaceWindow(*window, engine.Store(), options);
    TraceStart("window placed");
    engine.GetLog().Write(window->Describe());
    const int status = RunFrames(*window, engine, options, sound);
    // A screenshot run is no player's choice of place.
    if (options.screenshot.empty()) SavePlacement(engine.Store(), window->CurrentPlacement());
    return status;
}

}  // namespace anvil::app
