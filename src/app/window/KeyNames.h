#pragma once
// The names game code asks the input for: "X", "Q", "Escape", "Space",
// "F1".."F12", "Left", "Right", "Up", "Down", "0".."9", "Return", "Tab",
// "Backspace".
#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string>

namespace anvil::app {

// None for keys the game has no name for (modifiers, media keys...).
std::optional<std::string> KeyName(SDL_Keycode key);

}  // namespace anvil::app
