/*
 * Sorts SDL events into input for the game and signals for the window. Translate appends pointer
 * and key events to the Input's pending lists in the order they arrive, and returns what a single
 * event asks of the window. Visibility, focus and the finger being followed are remembered between
 * calls, so one pump has to see the events in order.
 */
#include "app/window/EventPump.h"

#include <SDL2/SDL_touch.h>

#include "app/window/KeyNames.h"

namespace anvil::app {

using Kind = anvil::PointerEvent::Kind;

void EventPump::Pointer(anvil::Input& input, Kind kind, Vec2 at, float wheel) {
    input.pendingPointer.push_back({kind, at, wheel});
}

// The signals start out clear at every call, so the caller has to act on each result or gather
// them itself.
WindowSignals EventPump::Translate(const SDL_Event& event, const PointerSpace& space, anvil::Input& input) {
    WindowSignals signals;
    switch (event.type) {
    case SDL_QUIT: signals.quit = true; break;
    case SDL_WINDOWEVENT: return WindowEvent(event.window);

    // SDL also reports each touch as a mouse; the finger events below count it once.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        Pointer(input, event.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release,
                space.PointToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        Pointer(input, Kind::Move, space.PointToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        float steps = event.wheel.preciseY;
        // A flipped wheel reports the opposite sign, so -1.5 becomes 1.5 and both settings scroll
        // alike.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        // A purely sideways scroll has no vertical part and is dropped.
        if (steps == 0) break;
        Pointer(input, Kind::Wheel,
                space.PointToCanvas(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)), steps);
        break;
    }

    case SDL_FINGERDOWN:
        // Touches that SDL makes up from the mouse are skipped, as the mouse cases above already
        // handled them. A second finger is ignored while one is followed.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_) break;
        finger_ = event.tfinger.fingerId;
        Pointer(input, Kind::Press, space.TouchToCanvas(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        // An empty finger_ equals no id, so movement without an accepted press is dropped as well.
        if (finger_ != event.tfinger.fingerId || event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        Pointer(input, Kind::Move, space.TouchToCanvas(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (finger_ != event.tfinger.fingerId || event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Frees the pointer so that the next finger down can press.
        finger_.reset();
        Pointer(input, Kind::Release, space.TouchToCanvas(event.tfinger.x, event.tfinger.y));
        break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key gives one down and one up.
        if (event.key.repeat) break;
        const bool down = event.type == SDL_KEYDOWN;
        // There is no break here, so F11 still goes on to the key lookup below.
        if (down && event.key.keysym.sym == SDLK_F11) signals.toggleFullscreen = true;
        if (event.key.keysym.sym == SDLK_ESCAPE && escapeLeavesFullscreen) {
            signals.leaveFullscreen = down;
            // Leaves before the key is queued, for both down and up, so the game sees neither half
            // of this Esc; only the down raises the signal.
            break;
        }
        if (auto name = KeyName(event.key.keysym.sym)) input.pendingKeys.emplace_back(*name, down);
        break;
    }
    default: break;
    }
    return signals;
}

WindowSignals EventPump::WindowEvent(const SDL_WindowEvent& event) {
    WindowSignals signals;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: signals.quit = true; break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: hidden_ = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: hidden_ = false; break;
    case SDL_WINDOWEVENT_EXPOSED:
        // A request to redraw is taken as proof that the window can be seen, even if no shown or
        // restored event came.
        hidden_ = false;
        signals.exposed = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: signals.displayChanged = true; break;
    default: break;
    }
    return signals;
}

}  // namespace anvil::app
