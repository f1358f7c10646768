#pragma once
// The game's SDL window and what draws into it: a resizable portrait window,
// an accelerated renderer with vsync where there is a GPU, the fonts and the
// engine's renderer. Where the graphics driver rasterises on the CPU anyway
// (or there is no accelerated renderer at all), the game draws in software
// straight into the window's own surface, which keeps its pixels between
// frames, and shows only the rectangles that changed.
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/Placement.h"
#include "engine/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"

namespace anvil::app {

// No window could be made: no display, or no renderer for it.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SDL falls back to a video driver that shows nothing when no display
// answers; that driver is only wanted when asked for by name
// (SDL_VIDEODRIVER, `asked` here).
bool FellBackToInvisibleDriver(std::string_view current, std::string_view asked);

struct WindowSettings {
    std::string title = "Anvilheart";
    int width = 540, height = 960;  // window points
};

class Window {
public:
    // Throws WindowUnavailable with SDL's reason.
    explicit Window(const WindowSettings& settings, const anvil::FontSources& fonts = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Sdl() const { return window_; }
    anvil::Renderer& Draws() { return *renderer_; }
    uint32_t Id() const { return SDL_GetWindowID(window_); }

    // Drawable size in pixels, and output pixels per window point (above 1
    // on high-density displays).
    void OutputSize(int& width, int& height) const;
    Vec2 PixelsPerPoint() const;

    bool HasVsync() const { return vsync_; }
    // Of the display the window is on; 0 when the display does not say.
    int DisplayRefreshRate() const;

    void ToggleFullscreen();
    bool Fullscreen() const;

    // The usable area of the window's display less the window's own frame:
    // where the window's inside may go. Empty when the display does not say.
    std::optional<Area> UsableArea() const;
    // Moves and sizes the window (its inside), then enters full screen if asked.
    void Place(const Placement& placement);
    // Where the window is; in full screen, where it was before.
    Placement CurrentPlacement() const;
    // Shows the parts of the frame that changed; nothing when none did, the
    // window keeping its picture. False, with the reason, when SDL fails.
    bool Present(const std::vector<SDL_Rect>& changed, std::string& error);
    // Whether the game draws into the window's own surface in software.
    bool DrawsIntoSurface() const { return surface_; }

    // What the window came out as, for the log.
    std::string Describe() const;

private:
    void MakeRenderer();
    Area WindowedArea() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool vsync_ = false;
    bool surface_ = false;
    std::string whySurface_;  // what made the accelerated renderer a software one
    Area windowedArea_;  // before full screen
    std::string rendererName_;
    std::unique_ptr<anvil::FontLibrary> fonts_;
    std::unique_ptr<anvil::Renderer> renderer_;
};

}  // namespace anvil::app
