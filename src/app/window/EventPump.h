#pragma once
// Turns SDL events into what the engine's input reads (pointer events on the
// canvas, key names) and into what the window itself must do (quit, switch
// full screen), and keeps track of whether the window is hidden.
#include <SDL2/SDL_events.h>

#include <optional>

#include "engine/Math.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasFit.h"

namespace anvil::app {

// Where pointer positions land. Mouse positions come in window points, touch
// positions as 0..1 of the window; both are taken to output pixels (more
// than points on a high-density display), then through the canvas fit.
struct PointerSpace {
    anvil::CanvasFit fit;
    Vec2 pixelsPerPoint{1, 1};

    Vec2 PointToCanvas(float x, float y) const {
        return fit.OutputToCanvas({x * pixelsPerPoint.x, y * pixelsPerPoint.y});
    }
    Vec2 TouchToCanvas(float x, float y) const {
        return fit.OutputToCanvas({x * static_cast<float>(fit.outputWidth), y * static_cast<float>(fit.outputHeight)});
    }
};

struct WindowSignals {
    bool quit = false;
    bool toggleFullscreen = false;
    bool leaveFullscreen = false;     // Esc
    bool displayChanged = false;      // the window moved to another display
    bool exposed = false;             // the system asks for the window's picture again
};

class EventPump {
public:
    // Appends the event's meaning for the game to `input`'s pending events
    // and returns what the window has to act on.
    WindowSignals Translate(const SDL_Event& event, const PointerSpace& space, anvil::Input& input);

    // While true (the window is in full screen), Esc only leaves full screen
    // and the game does not see it.
    bool escapeLeavesFullscreen = false;

    // Minimised or hidden, until shown, restored or exposed again.
    bool Hidden() const { return hidden_; }
    // Whether the window has the keyboard focus; taken as focused until told otherwise.
    bool Focused() const { return focused_; }

private:
    void Pointer(anvil::Input& input, anvil::PointerEvent::Kind kind, Vec2 at, float wheel = 0);
    WindowSignals WindowEvent(const SDL_WindowEvent& event);

    bool hidden_ = false;
    bool focused_ = true;
    // One touch at a time drives the pointer; other fingers are ignored until it lifts.
    std::optional<SDL_FingerID> finger_;
};

}  // namespace anvil::app
