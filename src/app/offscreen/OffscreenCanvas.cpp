/*
 * Renders a scene into an in-memory SDL surface and saves it as PNG. Screenshot gathers the world
 * and then the interface into one draw list, lets the renderer draw it at the surface's size, and
 * saves only if that drawing succeeded. The Renderer works on the SDL renderer, the surface and
 * the fonts, so it is built last and released first.
 */
#include "app/offscreen/OffscreenCanvas.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/ui/UiDraw.h"
#include "engine/world/Visuals.h"

namespace anvil::app {

void GatherFrame(const anvil::Scene& scene, float aspect, anvil::DrawList& out) {
    out.Clear();
    GatherWorld(scene, aspect, out);
    GatherUi(scene, out);
}

OffscreenCanvas::OffscreenCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        // A throwing constructor never reaches the destructor, so the surface has to be released
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    fonts_ = std::make_unique<anvil::FontLibrary>();
    // The surface keeps what was drawn from one shot to the next.
    renderer_ = std::make_unique<anvil::Renderer>(sdl_, *fonts_, anvil::Renderer::Output::Kept,
                                                  [surface = surface_] { return surface; });
}

OffscreenCanvas::~OffscreenCanvas() {
    // Members are destroyed only after this body ends, so without the reset the Renderer would
    // outlive the SDL objects it uses.
    renderer_.reset();
    fonts_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::Screenshot(const anvil::Scene& scene, const std::string& path, std::string& error) {
    GatherFrame(scene, anvil::Screen{surface_->w, surface_->h}.Aspect(), list_);
    if (!renderer_->Draw(list_, surface_->w, surface_->h)) {
        error = renderer_->LastError();
        return false;
    }
    if (!renderer_->SavePng(path)) {
        error = renderer_->LastError();
        return false;
    }
    return true;
}

}  // namespace anvil::app
