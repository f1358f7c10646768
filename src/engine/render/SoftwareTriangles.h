#pragma once
// Opaque, untextured triangles drawn straight into a surface's pixels, pixel
// for pixel as SDL's software renderer draws the same vertices given to one
// SDL_RenderGeometry call with blending off: the same pixels covered (vertex
// positions cut to whole pixels, pixel centres tested with the top-left
// rule), the same colour at each (each channel of the corners weighted by
// area, rounded down), and two triangles in a row that make an upright
// rectangle of one colour filled as that rectangle.
//
// SDL tests every pixel of a triangle's box and divides four times for each
// pixel of a shaded one; this fills a row's span at a time and steps each
// channel without dividing, several times faster on the world's shaded
// triangles.
#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include <cstddef>

namespace anvil {

// Whether the fill can write `format`: four bytes a pixel, eight bits a
// colour channel, no palette.
bool CanFillTrianglesInto(const SDL_PixelFormat& format);

// Draws `count` vertices (a whole number of triangles, every corner's alpha
// taken as 255) into `target` inside `clip`. `target` must be unlocked or
// need no lock, and of a format CanFillTrianglesInto accepts.
void FillOpaqueTriangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* vertices, size_t count);

// Fills `rect` (inside the target) with an opaque colour as SDL_FillRect
// would, but through the cache: SDL writes a large rectangle past the cache,
// and the triangles drawn over the fill next would then wait on memory for
// every line of it.
void FillOpaqueRect(SDL_Surface& target, const SDL_Rect& rect, SDL_Color color);

}  // namespace anvil
