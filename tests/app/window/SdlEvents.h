/*
 * Builder functions that fill in SDL event structs by hand, so tests can pass them straight to the
 * pump or push them into SDL's queue.
 */
#pragma once
// Builds the SDL events the window receives, for feeding the event pump.
#include <SDL2/SDL.h>

namespace anvil::testing {

// Pass SDL_TOUCH_MOUSEID as which to imitate the mouse event SDL makes up from a touch.
inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event MouseWheel(float steps, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole-step field loses fractions: 0.5 steps gives 0 here, while preciseY keeps 0.5.
    e.wheel.y = static_cast<Sint32>(steps);
    e.wheel.preciseY = steps;
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// Coordinates are fractions of the window from 0 to 1, not points. SDL_MOUSE_TOUCHID as touch
// marks a finger made up from the mouse.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    // Looked up in the current keyboard layout, so it can differ between layouts; sym does not.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

// An event for a real window needs that window's id; the default 0 names none.
inline SDL_Event WindowEvent(Uint8 what, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = windowId;
    return e;
}

}  // namespace anvil::testing
