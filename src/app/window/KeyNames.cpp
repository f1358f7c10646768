/*
 * Turns SDL key codes into the game's key names: letters, digits and function keys come from their
 * offset within a run of consecutive codes, the rest from a switch.
 */
#include "app/window/KeyNames.h"

namespace anvil::app {

std::optional<std::string> KeyName(SDL_Keycode key) {
    // SDLK_c has offset 2 from SDLK_a, so it gives "C", upper case with or without Shift.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        std::string name = "F";
        name += std::to_string(1 + (key - SDLK_F1));
        return name;
    }
    switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_RETURN: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    default: return std::nullopt;
    }
}

}  // namespace anvil::app
