#pragma once
// Converting the engine's float colours for SDL.
#include <SDL2/SDL_pixels.h>

#include "engine/Math.h"

namespace anvil {

inline Uint8 ColorChannelByte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

inline SDL_Color ToSdlColor(Color c) { return {ColorChannelByte(c.r), ColorChannelByte(c.g), ColorChannelByte(c.b), ColorChannelByte(c.a)}; }

inline Color MultiplyColors(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace anvil
