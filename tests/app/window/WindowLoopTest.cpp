// The windowed game's frame driven through its real path: SDL events pushed
// into the queue, the event pump, the engine's frame, the window renderer.
// Runs on SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen).
#include "app/window/WindowLoop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <cstdio>
#include <memory>

#include "SdlEvents.h"
#include "app/GameApp.h"
#include "app/window/Window.h"
#include "app/window/WindowRun.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/services/SDKImplement.h"

namespace anvil::app {
namespace {

using namespace anvil::testing;

// A fixed step handed to each frame, so results do not depend on how fast the test runs.
constexpr float kFrame = 1.0f / 60;

// The in-memory store keeps runs from seeing each other's preferences, and the fixed seed keeps
// them repeatable.
Options ShowcaseOptions() {
    Options options;
    options.scene = "showcase";
    options.store = ":memory:";
    options.content = ANVIL_CONTENT_DIR;
    options.seed = 1;
    options.quiet = true;
    return options;
}

// A window of half the canvas's width and a little taller than its shape,
// so the canvas is drawn at half size and grows to 720 x 1440.
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            window_ = std::make_unique<Window>(WindowSettings{"Anvilheart test", 360, 720});
        } catch (const WindowUnavailable& e) {
            // Skipping leaves SetUp at once and the test body does not run, but TearDown still
            // does, with pointers that are still null.
            GTEST_SKIP() << e.what();
        }
        app_ = std::make_unique<GameApp>(ShowcaseOptions(), std::make_unique<NullAudioBackend>());
        // The loop is built from the window and the app's engine, so both have to exist first.
        loop_ = std::make_unique<WindowLoop>(*window_, Engine());
        Step();  // takes the window's own opening events and lays the interface out
        // The tests start from a visible window and a clock at normal speed; a failure here stops
        // the test before its body.
        ASSERT_FALSE(loop_->Hidden());
        ASSERT_EQ(Scene().GetTime().timeScale, 1.0f);
    }
    // Reverse order of creation: the loop goes before the engine and the window it was built on.
    void TearDown() override {
        loop_.reset();
        app_.reset();
        window_.reset();
    }

    anvil::Engine& Engine() { return app_->GetEngine(); }
    anvil::Scene& Scene() { return Engine().GetScene(); }
    // Throws instead of returning null, so a renamed showcase object fails the test with its path
    // rather than crashing it.
    GameObject& Find(const char* path) {
        GameObject* object = Scene().FindPath(path);
        if (!object) throw std::runtime_error(std::string("no ") + path + " in the showcase");
        return *object;
    }

    // One frame as the window runs it; false when the player asked to quit.
    bool Step() {
        // A quit request does not cut the frame short: it still runs and is drawn, and only the
        // return value tells.
        bool running = loop_->PumpEvents();
        loop_->RunFrame(kFrame);
        loop_->Draw();
        return running;
    }
    // The window position (in points) over a canvas point.
    SDL_Point WindowPointAt(Vec2 canvas) const {
        // The fit is read anew on each call, so the answer follows the window's current size.
        const PointerSpace space = loop_->Pointers();
        Vec2 pixels = space.fit.CanvasToOutput(canvas);
        // Goes from canvas to pixels to points and drops the fraction. At half size, canvas x 361
        // becomes 180.5 and then 180, which the pump maps back to 360.
        return {static_cast<int>(pixels.x / space.pixelsPerPoint.x), static_cast<int>(pixels.y / space.pixelsPerPoint.y)};
    }
    Vec2 CentreOf(const char* path) { return Engine().Ui().CentreOf(Find(path)).value(); }
    // Takes a copy so that it can be stamped with the time. The ASSERT leaves only this helper,
    // not the test that called it.
    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void PushMouse(Uint32 type, Vec2 canvas) {
        SDL_Point p = WindowPointAt(canvas);
        if (type == SDL_MOUSEMOTION) {
            Push(MouseMotion(p.x, p.y));
        } else {
            Push(MouseButton(type, p.x, p.y));
        }
    }
    // Press and release are queued together, so a single frame sees both and has to count them as
    // a tap.
    void Click(Vec2 canvas) {
        PushMouse(SDL_MOUSEBUTTONDOWN, canvas);
        PushMouse(SDL_MOUSEBUTTONUP, canvas);
        Step();
    }
    // Carries the real window's id, unlike the builder's default of 0.
    void PushWindowEvent(Uint8 what) { Push(WindowEvent(what, window_->Id())); }

    std::unique_ptr<Window> window_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<WindowLoop> loop_;
};

TEST_F(WindowLoopTest, AClickOnAButtonRunsItsListenerAndNotWhenItCannotBeTapped) {
    Button& button = *Find("Canvas/Button").GetComponent<Button>();
    Label& label = *Find("Canvas/Button/Text").GetComponent<Label>();
    int taps = 0;
    // Added beside the showcase's own reaction, which changes the label; the test watches both.
    button.AddListener([&taps] { ++taps; });

    const Vec2 centre = CentreOf("Canvas/Button");
    Click(centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(label.text, "Tapped 1 time");

    Click(centre + Vec2{0, 400});  // on the scene's backdrop
    Click({centre.x, -30});        // on the bar above the canvas
    EXPECT_EQ(taps, 1);

    // The same click that worked before, so only the interactable flag can explain the difference.
    button.SetInteractable(false);
    Click(centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(label.text, "Tapped 1 time");
}

TEST_F(WindowLoopTest, ATouchOnAButtonTapsItOnceThoughSdlAlsoReportsItAsAMouse) {
    int taps = 0;
    Find("Canvas/Button").GetComponent<Button>()->AddListener([&taps] { ++taps; });
    const SDL_Point at = WindowPointAt(CentreOf("Canvas/Button"));
    int width = 0, height = 0;
    SDL_GetWindowSize(window_->Sdl(), &width, &height);
    // Finger positions are fractions of the window, so the point is divided by the window size in
    // points, not by its size in pixels.
    const float x = static_cast<float>(at.x) / static_cast<float>(width), y = static_cast<float>(at.y) / static_cast<float>(height);
    // SDL sends the made-up mouse event ahead of each finger event.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, at.x, at.y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERDOWN, 1, x, y));
    Push(MouseButton(SDL_MOUSEBUTTONUP, at.x, at.y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Push(Finger(SDL_FINGERUP, 1, x, y));
    Step();
    // Four events went in; the two made-up mouse events must have been dropped before the engine's
    // input.
    EXPECT_EQ(Engine().GetInput().pointerThisFrame.size(), 2u) << "one press and one release";
    EXPECT_EQ(taps, 1);
}

// Four upward moves of 40 canvas units add up to a scroll of 160.
TEST_F(WindowLoopTest, ADragOverTheListScrollsItAndItsReleaseIsNotATap) {
    ScrollView& scroll = *Find("Canvas/Panel/Viewport").GetComponent<ScrollView>();
    GameObject& row = Find("Canvas/Panel/Viewport/List/Row1");
    int rowTaps = 0;
    // The row gets a button of its own so that a drag wrongly taken for a tap would be counted.
    row.AddComponent<Button>().AddListener([&rowTaps] { ++rowTaps; });

    Vec2 at = CentreOf("Canvas/Panel/Viewport/List/Row1");
    // Without this plain tap, a row that never reacts would pass the drag check below.
    Click(at);
    ASSERT_EQ(rowTaps, 1) << "the row takes plain taps";

    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    // Each move gets a frame of its own, so the drag is seen as a gesture in progress rather than
    // as one jump.
    Step();
    for (int step = 0; step < 4; ++step) {
        at.y -= 40;
        PushMouse(SDL_MOUSEMOTION, at);
        Step();
    }
    PushMouse(SDL_MOUSEBUTTONUP, at);
    Step();
    // Half-size drawing rounds window points to two canvas units.
    EXPECT_NEAR(scroll.ScrollPosition(), 160, 4);
    EXPECT_EQ(rowTaps, 1) << "the row stayed under the pointer, but the gesture was a drag";

    // Aimed at the viewport and not at the row, which the drag has moved.
    const SDL_Point p = WindowPointAt(CentreOf("Canvas/Panel/Viewport"));
    // A wheel step towards the user raises the scroll position by one wheelStep.
    Push(MouseWheel(-1, p.x, p.y));
    Step();
    EXPECT_NEAR(scroll.ScrollPosition(), 160 + scroll.wheelStep, 4);
}

TEST_F(WindowLoopTest, KeysReachTheGame) {
    Label& label = *Find("Canvas/Button/Text").GetComponent<Label>();
    // One press with repeats both in the same frame and in the next; if either repeat counted, the
    // label would show more than one tap.
    Push(Key(SDL_KEYDOWN, SDLK_q));
    Push(Key(SDL_KEYDOWN, SDLK_q, true));
    Step();
    Push(Key(SDL_KEYDOWN, SDLK_q, true));
    Step();
    Push(Key(SDL_KEYUP, SDLK_q));
    Step();
    EXPECT_EQ(label.text, "Tapped 1 time") << "the showcase counts Q presses as taps";
}

TEST_F(WindowLoopTest, F11SwitchesFullScreenOnAndOff) {
    ASSERT_FALSE(window_->Fullscreen());
    Push(Key(SDL_KEYDOWN, SDLK_F11));
    // The repeat shares the frame with the press: if it toggled as well, the two would cancel out
    // and the window would not be full screen.
    Push(Key(SDL_KEYDOWN, SDLK_F11, true));
    Step();
    EXPECT_TRUE(window_->Fullscreen());
    // Release and new press reach the loop in one frame, and the press still toggles.
    Push(Key(SDL_KEYUP, SDLK_F11));
    Push(Key(SDL_KEYDOWN, SDLK_F11));
    Step();
    EXPECT_FALSE(window_->Fullscreen());
}

TEST_F(WindowLoopTest, EscLeavesFullScreenAndTheWindowComesBackWhereItWas) {
    // Taken while windowed, to compare with what is reported in full screen.
    const Placement before = window_->CurrentPlacement();
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    EXPECT_FALSE(window_->Fullscreen()) << "Esc in a window changes nothing";
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDLK_F11));
    Step();
    ASSERT_TRUE(window_->Fullscreen());
    // The area stays that of the window, not of the display, so the place to return to is not
    // lost; only the flag changes.
    EXPECT_EQ(window_->CurrentPlacement(), (Placement{before.area, true})) << "full screen remembers the window";
    Push(Key(SDL_KEYUP, SDLK_F11));
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Step();
    EXPECT_FALSE(window_->Fullscreen());
}

TEST_F(WindowLoopTest, HidingStopsTheGameClockThroughTheSocialServiceAndShowingBringsBackItsScale) {
    Time& time = Scene().GetTime();
    // An unusual scale, so that restoring it can be told apart from simply resetting to 1.
    time.timeScale = 0.25f;  // slowed by the game
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Only the events are pumped, with no frame run: the clock has to stop as soon as the change
    // is noticed.
    loop_->PumpEvents();
    EXPECT_EQ(time.timeScale, 0.25f) << "the social service has not started, so nothing hears it";
    // Brings the loop back to shown first, so that the next minimise is a change it reports.
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    loop_->PumpEvents();

    Engine().Social().Initialise({}, game::PauseWhileHidden(Scene()));
    // Empties the log so that the comparison at the end holds only what follows.
    Engine().GetLog().TakeNew();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(loop_->PumpEvents());
    EXPECT_TRUE(loop_->Hidden());
    EXPECT_EQ(time.timeScale, 0.0f);

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    loop_->PumpEvents();
    EXPECT_FALSE(loop_->Hidden());
    EXPECT_EQ(time.timeScale, 0.25f);

    // Changed between two hides: the second hide must save this 1, not bring back the 0.25 saved
    // by the first.
    time.timeScale = 1;
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    loop_->PumpEvents();
    EXPECT_EQ(time.timeScale, 0.0f);
    // An expose counts as being shown, just as a restore does.
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    loop_->PumpEvents();
    EXPECT_EQ(time.timeScale, 1.0f);

    const std::vector<std::string> expected = {"Window hidden", "Window shown", "Window hidden", "Window shown"};
    EXPECT_EQ(Engine().GetLog().TakeNew(), expected);
}

// Traced: the expose finds the window already shown, HIDDEN reports false, MINIMIZED finds it
// hidden already, SHOWN followed by HIDDEN in one pump ends where it began, and the last SHOWN
// reports true. That leaves false and true.
TEST_F(WindowLoopTest, AnotherVisibilityCallbackReplacesThePauseAndHearsOnlyChanges) {
    std::vector<bool> heard;
    loop_->onVisibility = [&heard](bool shown) { heard.push_back(shown); };
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);  // already shown: no change
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    loop_->PumpEvents();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Pumped separately, so staying hidden across two pumps is tested as well as within one.
    loop_->PumpEvents();
    // Hidden and shown again before the loop looked: nothing to tell.
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    loop_->PumpEvents();
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    loop_->PumpEvents();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(Scene().GetTime().timeScale, 1.0f);
}

// A quit is reported once, by the step that reads the event, and is not remembered: the last step,
// with nothing new queued, returns true again.
TEST_F(WindowLoopTest, ClosingTheWindowOrQuittingEndsTheLoop) {
    EXPECT_TRUE(Step());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Step());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Step());
    EXPECT_TRUE(Step());
}

// The surface must have four bytes per pixel and the point must lie inside it; neither is checked
// here.
SDL_Color PixelOf(SDL_Surface* surface, SDL_Point p) {
    // pitch is in bytes, so the row is reached through a byte pointer before the cast; the x index
    // then counts whole pixels.
    Uint32 value = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + p.y * surface->pitch)[p.x];
    SDL_Color c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

std::string Text(SDL_Color c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

// Colours are given from 0 to 1 and rounded to bytes, so 0.95 becomes 242. Alpha is not compared.
bool Near(SDL_Color c, Color expected, int tolerance) {
    auto channel = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    return std::abs(c.r - channel(expected.r)) <= tolerance && std::abs(c.g - channel(expected.g)) <= tolerance &&
           std::abs(c.b - channel(expected.b)) <= tolerance;
}

TEST_F(WindowLoopTest, AScreenshotHoldsTheFrameAsDrawnInTheWindow) {
    // A temporary path, removed again at the end of the test.
    const std::string path = anvil::testing_support::TempPath("anvil_window_loop_shot", ".png");
    std::string error;
    ASSERT_TRUE(loop_->SaveScreenshot(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // PixelOf reads 32-bit pixels, while a loaded PNG may have another layout. The conversion
    // makes a new surface, so the loaded one can be freed right after it.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 720);
    auto at = [&](Vec2 canvas) {
        SDL_Point p = WindowPointAt(canvas);
        // The canvas's right edge, 720, maps to column 360, one past the last column, 359.
        p.x = std::clamp(p.x, 0, shot->w - 1);
        p.y = std::clamp(p.y, 0, shot->h - 1);
        return PixelOf(shot, p);
    };

    EXPECT_FLOAT_EQ(loop_->Pointers().fit.canvasHeight, 1440) << "the canvas grows to the window's shape";
    SDL_Color button = at(CentreOf("Canvas/Button") + Vec2{-160, 0});  // left of the button's text
    EXPECT_TRUE(Near(button, {0.95f, 0.62f, 0.18f, 1}, 3)) << "button image " << Text(button);
    // The spinning cube sits at the middle of the view, above the button.
    SDL_Color cube = at({360, 600});
    EXPECT_GT(cube.r, 60) << "cube " << Text(cube);
    // Tests that red dominates rather than an exact shade.
    EXPECT_GT(cube.r, 2 * cube.g) << "cube " << Text(cube);
    EXPECT_GT(cube.r, 2 * cube.b) << "cube " << Text(cube);
    // The title's letters are drawn in their light colour over the dark backdrop.
    int letterPixels = 0;
    // Two canvas units make one window pixel, so this looks at 300 by 30 pixels of the title. The
    // wide tolerance also takes in letter edges that are partly blended.
    for (float x = 60; x < 660; x += 2)
        for (float y = 50; y < 110; y += 2)
            if (Near(at({x, y}), {1, 0.9f, 0.7f, 1}, 24)) ++letterPixels;
    EXPECT_GT(letterPixels, 100);
    int backdropLetters = 0;
    // A control: the same colour test along a row with no title must find nothing, or the count
    // above would prove little.
    for (float x = 60; x < 660; x += 2)
        if (Near(at({x, 250}), {1, 0.9f, 0.7f, 1}, 24)) ++backdropLetters;
    EXPECT_EQ(backdropLetters, 0);

    SDL_FreeSurface(shot);
    std::remove(path.c_str());
    // A folder that does not exist has to give false and an error naming the path.
    EXPECT_FALSE(loop_->SaveScreenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// Runs the real entry point with a driver SDL cannot have, and checks that the message names that
// driver and both ways to run without a display.
TEST(WindowRunTest, WithoutADisplayItSaysHowToRunAndExitsWithOne) {
    // Override priority is needed to win over an SDL_VIDEODRIVER set in the environment, as it is
    // when these tests run offscreen.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-video-driver", SDL_HINT_OVERRIDE);
    ::testing::internal::CaptureStderr();
    const int code = RunWindow(ShowcaseOptions());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The hint is global to the process, so it is reset before the checks and later tests get
    // their usual driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("no-such-video-driver"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run -a"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless --script"), std::string::npos) << said;
}

// The first argument is the driver in use and the second the one asked for, empty if none was. An
// offscreen driver that was asked for is accepted; the same one picked by SDL itself means there
// is no display.
TEST(WindowRunTest, OnlyAnInvisibleDriverSdlFellBackToCountsAsNoDisplay) {
    EXPECT_TRUE(FellBackToInvisibleDriver("offscreen", ""));
    EXPECT_TRUE(FellBackToInvisibleDriver("dummy", ""));
    EXPECT_FALSE(FellBackToInvisibleDriver("offscreen", "offscreen"));
    EXPECT_FALSE(FellBackToInvisibleDriver("x11", ""));
    EXPECT_FALSE(FellBackToInvisibleDriver("wayland", ""));
}

}  // namespace
}  // namespace anvil::app
