#include "app/window/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace anvil::app {

namespace {

constexpr int kMinimumWidth = 180, kMinimumHeight = 320;

std::string SdlReason() {
    const char* reason = SDL_GetError();
    return reason && *reason ? reason : "no reason given";
}

void RequireVisibleDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string driver = current ? current : "";
    if (FellBackToInvisibleDriver(driver, asked ? asked : "")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable("No display was found (SDL fell back to its '" + driver + "' video driver, which shows nothing).");
    }
}

}  // namespace

bool FellBackToInvisibleDriver(std::string_view current, std::string_view asked) {
    return (current == "offscreen" || current == "dummy") && asked.empty();
}

Window::Window(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowUnavailable("SDL could not start its video system: " + SdlReason());
    RequireVisibleDriver();
    // A windowed game has no reason to switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        std::string reason = SdlReason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable("SDL could not make a window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    try {
        MakeRenderer();
        fonts_ = std::make_unique<anvil::FontLibrary>();
        renderer_ = std::make_unique<anvil::Renderer>(sdl_, *fonts_);
    } catch (...) {
        fonts_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

void Window::MakeRenderer() {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) throw WindowUnavailable("SDL could not make a renderer for the window: " + SdlReason());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name ? info.name : "";
    }
}

Window::~Window() {
    renderer_.reset();
    fonts_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

Vec2 Window::PixelsPerPoint() const {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    OutputSize(pixelsW, pixelsH);
    if (pointsW <= 0 || pointsH <= 0 || pixelsW <= 0 || pixelsH <= 0) return {1, 1};
    return {static_cast<float>(pixelsW) / static_cast<float>(pointsW), static_cast<float>(pixelsH) / static_cast<float>(pointsH)};
}

int Window::DisplayRefreshRate() const {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
    if (!Fullscreen()) windowedArea_ = WindowedArea();
    SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Area Window::WindowedArea() const {
    Area area;
    SDL_GetWindowPosition(window_, &area.x, &area.y);
    SDL_GetWindowSize(window_, &area.width, &area.height);
    return area;
}

std::optional<Area> Window::UsableArea() const {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return std::nullopt;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    return Area{bounds.x + left, bounds.y + top, bounds.w - left - right, bounds.h - top - bottom};
}

void Window::Place(const Placement& placement) {
    if (Fullscreen()) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, placement.area.width, placement.area.height);
    SDL_SetWindowPosition(window_, placement.area.x, placement.area.y);
    windowedArea_ = placement.area;
    if (placement.fullscreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Placement Window::CurrentPlacement() const {
    if (Fullscreen()) return {windowedArea_, true};
    return {WindowedArea(), false};
}

std::string Window::Describe() const {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    OutputSize(pixelsW, pixelsH);
    std::string text = "Window " + std::to_string(pointsW) + "x" + std::to_string(pointsH);
    if (pixelsW != pointsW || pixelsH != pointsH) text += " (" + std::to_string(pixelsW) + "x" + std::to_string(pixelsH) + " pixels)";
    text += " on the '" + std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + "' video driver, '" +
            rendererName_ + "' renderer, " + (vsync_ ? "vsync" : "no vsync");
    const int refresh = DisplayRefreshRate();
    if (refresh > 0) text += ", display at " + std::to_string(refresh) + " Hz";
    return text;
}

}  // namespace anvil::app
