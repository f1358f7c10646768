#pragma once
// Draws frames without a window, into a software surface, for screenshots of
// headless runs.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"

namespace anvil {
class Scene;
}

namespace anvil::app {

// Fills `out` with the scene as the window would draw it.
void GatherFrame(const anvil::Scene& scene, float aspect, anvil::DrawList& out);

class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    // Draws the scene and writes it as PNG; false with `error` set on failure.
    bool Screenshot(const anvil::Scene& scene, const std::string& path, std::string& error);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<anvil::FontLibrary> fonts_;
    std::unique_ptr<anvil::Renderer> renderer_;
    anvil::DrawList list_;
};

}  // namespace anvil::app
