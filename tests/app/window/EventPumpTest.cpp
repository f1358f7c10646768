// What the window's events become: pointer events on the canvas through the
// letter-box fit, key names, and the window's own signals.
#include "app/window/EventPump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlEvents.h"
#include "app/window/KeyNames.h"

namespace anvil::app {
namespace {

using namespace anvil::testing;
using Kind = PointerEvent::Kind;

// A window wider than the canvas's shape: the canvas sits at scale 1 with
// bars 140 pixels wide at both sides.
PointerSpace LetterboxedOutput() { return {CanvasFit::For(1000, 1280), {1, 1}}; }

// Floats are printed with six decimals, so two lists compare equal as text only if they agree that
// closely.
std::string Describe(const std::vector<PointerEvent>& events) {
    std::string text;
    for (const PointerEvent& e : events) {
        const char* kind = e.kind == Kind::Press ? "Press" : e.kind == Kind::Move ? "Move" : e.kind == Kind::Release ? "Release" : "Wheel";
        text += std::string(kind) + "(" + std::to_string(e.canvas.x) + ", " + std::to_string(e.canvas.y) + ", " +
                std::to_string(e.wheel) + ") ";
    }
    return text;
}

// One event translated on its own; an empty expected list means the pump must drop it.
struct PointerCase {
    const char* what;
    SDL_Event event;
    PointerSpace space;
    std::vector<PointerEvent> expected;
};

// Worked through the letter-box: the output is 1000 pixels wide and the canvas 720, so each bar is
// (1000 - 720) / 2 = 140. A press at x 500 lands at 500 - 140 = 360, and one at x 70 on the bar
// lands at -70, passed on rather than dropped or clamped.
TEST(EventPumpTest, MouseEventsLandOnTheCanvasThroughTheFit) {
    // Mouse positions come in points and are doubled to pixels, then halved by the fit's scale of
    // 2: 180 becomes 360 and then 180 again. Touches are fractions of the output, so 0.25 of 1440
    // is 360 pixels, or 180 on the canvas, with no points step.
    const PointerSpace highDensity{CanvasFit::For(1440, 2560), {2, 2}};  // 720 x 1280 points at 2 pixels each
    const std::vector<PointerCase> cases = {
        {"left press at the canvas centre", MouseButton(SDL_MOUSEBUTTONDOWN, 500, 640), LetterboxedOutput(), {{Kind::Press, {360, 640}}}},
        {"left release at the canvas corner", MouseButton(SDL_MOUSEBUTTONUP, 140, 0), LetterboxedOutput(), {{Kind::Release, {0, 0}}}},
        {"motion at the far corner", MouseMotion(860, 1280), LetterboxedOutput(), {{Kind::Move, {720, 1280}}}},
        {"press on the left bar lands off the canvas", MouseButton(SDL_MOUSEBUTTONDOWN, 70, 640), LetterboxedOutput(), {{Kind::Press, {-70, 640}}}},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 500, 640, SDL_BUTTON_RIGHT), LetterboxedOutput(), {}},
        {"middle button release", MouseButton(SDL_MOUSEBUTTONUP, 500, 640, SDL_BUTTON_MIDDLE), LetterboxedOutput(), {}},
        {"mouse press made up from a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 500, 640, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), LetterboxedOutput(), {}},
        {"mouse motion made up from a touch", MouseMotion(500, 640, SDL_TOUCH_MOUSEID), LetterboxedOutput(), {}},
        {"wheel away from the user", MouseWheel(2, 500, 640), LetterboxedOutput(), {{Kind::Wheel, {360, 640}, 2}}},
        {"wheel on a flipped device", MouseWheel(1, 500, 640, SDL_MOUSEWHEEL_FLIPPED), LetterboxedOutput(), {{Kind::Wheel, {360, 640}, -1}}},
        {"high-density press: points are doubled into pixels", MouseButton(SDL_MOUSEBUTTONDOWN, 180, 320), highDensity, {{Kind::Press, {180, 320}}}},
        {"touch down at normalised coordinates", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), LetterboxedOutput(), {{Kind::Press, {360, 320}}}},
        {"touch on a high-density output", Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), highDensity, {{Kind::Press, {180, 640}}}},
        {"touch made up from the mouse", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), LetterboxedOutput(), {}},
    };
    for (const PointerCase& c : cases) {
        // A new pump for each case, because a pump remembers which finger is down and a finger
        // left pressed would block the next touch case.
        EventPump pump;
        Input input;
        WindowSignals signals = pump.Translate(c.event, c.space, input);
        EXPECT_FALSE(signals.quit) << c.what;
        // Asserts rather than expects, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(input.pendingPointer.size(), c.expected.size()) << c.what << ": " << Describe(input.pendingPointer);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(input.pendingPointer[i].kind, c.expected[i].kind) << c.what;
            // The position passes through float scaling, so it gets a small tolerance.
            EXPECT_NEAR(input.pendingPointer[i].canvas.x, c.expected[i].canvas.x, 1e-3) << c.what;
            EXPECT_NEAR(input.pendingPointer[i].canvas.y, c.expected[i].canvas.y, 1e-3) << c.what;
            EXPECT_FLOAT_EQ(input.pendingPointer[i].wheel, c.expected[i].wheel) << c.what;
        }
        // Pointer events must not leak into the key list.
        EXPECT_TRUE(input.pendingKeys.empty()) << c.what;
    }
}

// SDL reports a touch twice, as fingers and as a made-up mouse; with a
// second finger on the glass only the first drives the pointer.
TEST(EventPumpTest, ATouchCountsOnceAndOnlyTheFirstFingerDrives) {
    EventPump pump;
    Input input;
    const PointerSpace space = LetterboxedOutput();
    // Finger 1 gives the press at (360, 320), the move to (360, 640) and the release there. Finger
    // 2 goes down, moves and lifts in between without a trace, and its lift must not release
    // finger 1. Finger 3 then drives, at 0.75 * 1280 = 960.
    const std::vector<SDL_Event> events = {
        Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f),
        MouseButton(SDL_MOUSEBUTTONDOWN, 500, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
        Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
        Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
        MouseMotion(500, 640, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
        Finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
        MouseButton(SDL_MOUSEBUTTONUP, 500, 640, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Finger(SDL_FINGERDOWN, 3, 0.5f, 0.75f),  // a new touch after the first lifted
    };
    for (const SDL_Event& e : events) pump.Translate(e, space, input);
    // Comparing the whole list as text checks order and count as well as positions.
    EXPECT_EQ(Describe(input.pendingPointer),
              Describe({{Kind::Press, {360, 320}}, {Kind::Move, {360, 640}}, {Kind::Release, {360, 640}}, {Kind::Press, {360, 960}}}));
}

TEST(EventPumpTest, KeysBecomeNamedPendingKeysWithoutRepeats) {
    // SDL's letter keycodes stand for the lower-case characters, while the names are upper case.
    const std::vector<std::pair<SDL_Keycode, std::string>> names = {
        {SDLK_x, "X"}, {SDLK_q, "Q"}, {SDLK_a, "A"}, {SDLK_z, "Z"}, {SDLK_0, "0"}, {SDLK_9, "9"},
        {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_F1, "F1"}, {SDLK_F10, "F10"}, {SDLK_F12, "F12"},
        {SDLK_LEFT, "Left"}, {SDLK_RIGHT, "Right"}, {SDLK_UP, "Up"}, {SDLK_DOWN, "Down"}, {SDLK_RETURN, "Return"},
    };
    for (const auto& [key, name] : names) EXPECT_EQ(KeyName(key).value_or("(none)"), name) << SDL_GetKeyName(key);
    // A key without a name gives an empty optional, which is what keeps it out of the pending list
    // below.
    EXPECT_FALSE(KeyName(SDLK_LSHIFT));
    EXPECT_FALSE(KeyName(SDLK_F13));

    EventPump pump;
    Input input;
    const PointerSpace space = LetterboxedOutput();
    // Six events leave two entries: both repeats are dropped, and left Shift has no name, so
    // neither its press nor its release is queued.
    for (const SDL_Event& e : {Key(SDL_KEYDOWN, SDLK_x), Key(SDL_KEYDOWN, SDLK_x, true), Key(SDL_KEYDOWN, SDLK_x, true),
                               Key(SDL_KEYDOWN, SDLK_LSHIFT), Key(SDL_KEYUP, SDLK_x), Key(SDL_KEYUP, SDLK_LSHIFT)})
        EXPECT_FALSE(pump.Translate(e, space, input).toggleFullscreen);
    const std::vector<std::pair<std::string, bool>> expected = {{"X", true}, {"X", false}};
    EXPECT_EQ(input.pendingKeys, expected);
    EXPECT_TRUE(input.pendingPointer.empty());
}

TEST(EventPumpTest, WindowSignals) {
    EventPump pump;
    Input input;
    const PointerSpace space = LetterboxedOutput();
    EXPECT_TRUE(pump.Translate(Key(SDL_KEYDOWN, SDLK_F11), space, input).toggleFullscreen);
    // If a repeat toggled too, holding F11 would flip the window back and forth.
    EXPECT_FALSE(pump.Translate(Key(SDL_KEYDOWN, SDLK_F11, true), space, input).toggleFullscreen);
    EXPECT_FALSE(pump.Translate(Key(SDL_KEYUP, SDLK_F11), space, input).toggleFullscreen);
    // The toggle signal does not consume the key: its press and release are still queued, without
    // the repeat.
    const std::vector<std::pair<std::string, bool>> keys = {{"F11", true}, {"F11", false}};
    EXPECT_EQ(input.pendingKeys, keys) << "the game sees F11 too";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Both the application-wide quit and a close of the window itself end the game.
    EXPECT_TRUE(pump.Translate(quit, space, input).quit);
    EXPECT_TRUE(pump.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE), space, input).quit);
    EXPECT_FALSE(pump.Translate(WindowEvent(SDL_WINDOWEVENT_RESIZED), space, input).quit);
    EXPECT_TRUE(pump.Translate(WindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED), space, input).displayChanged);
}

// Hidden and focused are tracked apart, and neither changes the other. A window can be shown
// without focus after an expose, or hidden while it still holds focus.
TEST(EventPumpTest, HiddenFromMinimiseOrHideUntilShownRestoredOrExposedFocusedUntilLost) {
    struct Step {
        Uint8 event;
        bool hidden, focused;
    };
    // Each row gives the state expected after its event, carried on from the row before. MOVED
    // changes nothing, and FOCUS_GAINED while hidden sets focus but leaves the window hidden until
    // RESTORED.
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT_EXPOSED, false, true},    {SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, false},  {SDL_WINDOWEVENT_MOVED, true, false},
        {SDL_WINDOWEVENT_EXPOSED, false, false},   {SDL_WINDOWEVENT_HIDDEN, true, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, true}, {SDL_WINDOWEVENT_RESTORED, false, true},
        {SDL_WINDOWEVENT_HIDDEN, true, true},      {SDL_WINDOWEVENT_SHOWN, false, true},
    };
    // One pump for the whole walk, since the state under test lives in it.
    EventPump pump;
    Input input;
    EXPECT_TRUE(pump.Focused()) << "a new window counts as focused";
    int step = 0;
    for (const Step& s : steps) {
        pump.Translate(WindowEvent(s.event), LetterboxedOutput(), input);
        EXPECT_EQ(pump.Hidden(), s.hidden) << "step " << step;
        EXPECT_EQ(pump.Focused(), s.focused) << "step " << step;
        ++step;
    }
}

}  // namespace
}  // namespace anvil::app
