/*
 * Lets render tests draw into memory and read the result back as colours. A target owns an
 * ARGB8888 surface and a software renderer bound to it, so pixels drawn through the renderer are
 * read straight from the surface. The helpers compare, describe and add up such colours, and build
 * a view matrix for a chosen camera.
 */
#pragma once
// A software SDL renderer drawing into a plain surface: no video driver needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Math.h"

namespace anvil::testing_support {

class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) throw std::runtime_error(std::string("surface: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it is destroyed while the surface still exists.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

    SDL_Color At(int x, int y) const {
        // The pitch is in bytes and may exceed 4 * width, so the row is found with byte arithmetic
        // before indexing 32-bit pixels. Coordinates are not checked against the surface size.
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Color At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Compares channel by channel and ignores alpha: 127 and 128 match.
inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

inline int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

// World -> camera matrix for a camera at `eye` looking at `target`.
inline Mat4 LookAt(Vec3 eye, Vec3 target) {
    return Mat4::TRS(eye, Quat::LookRotation(target - eye), {1, 1, 1}).AffineInverse();
}

}  // namespace anvil::testing_support
