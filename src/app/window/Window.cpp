/*
 * Brings up SDL video, a window, a renderer and the fonts in that order, and takes them down in
 * reverse. MakeRenderer settles once, at construction, whether drawing goes through an accelerated
 * renderer or into the window's surface, and surface_ then steers how Present shows a frame. Sizes
 * and positions are in window points, while OutputSize gives pixels. The last windowed area is
 * remembered so that CurrentPlacement can still report it in full screen.
 */
#include "app/window/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>

#include "app/StartTrace.h"
#include "app/window/GlRoute.h"

namespace anvil::app {

namespace {

constexpr int kMinimumWidth = 180, kMinimumHeight = 320;

// SDL's error text may be empty, and a later SDL call may replace it, so this is read straight
// after the failure.
std::string SdlReason() {
    const char* reason = SDL_GetError();
    return reason && *reason ? reason : "no reason given";
}

void RequireVisibleDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string driver = current ? current : "";
    if (FellBackToInvisibleDriver(driver, asked ? asked : "")) {
        // The constructor has not finished when this throws, so the destructor will not run and
        // the video system is shut down here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable("No display was found (SDL fell back to its '" + driver + "' video driver, which shows nothing).");
    }
}

// Why an accelerated renderer draws on the CPU after all; empty when it
// does not seem to. SDL's own software renderer says so by name; a GL one is
// asked which renderer its context runs on.
std::string RasterisesOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Whatever cannot be found out here gives an empty reason, which keeps the accelerated
    // renderer.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string name = info.name;
    if (name == "software") return "SDL's renderer is its software one";
    // The prefix takes in "opengl" and "opengles2" alike; other back ends have no GL string to ask
    // for.
    if (name.rfind("opengl", 0) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    // The function is looked up at run time and needs a current GL context, which the renderer
    // just made provides.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* glRenderer = getString ? getString(GL_RENDERER) : nullptr;
    if (!glRenderer) return {};
    const std::string gl = reinterpret_cast<const char*>(glRenderer);
    // The names are searched for anywhere in the text, since drivers add details around them, as
    // in "llvmpipe (LLVM ...)".
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl.find(software) != std::string::npos) return "the GL renderer is " + gl + ", on the CPU";
    return {};
}

}  // namespace

bool FellBackToInvisibleDriver(std::string_view current, std::string_view asked) {
    // "dummy" with nothing asked for is a fallback; once any driver has been asked for by name,
    // the result is accepted.
    return (current == "offscreen" || current == "dummy") && asked.empty();
}

Window::Window(const WindowSettings& settings, const anvil::FontSources& fonts) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowUnavailable("SDL could not start its video system: " + SdlReason());
    TraceStart("SDL video started");
    RequireVisibleDriver();
    // A windowed game has no reason to switch the desktop's compositor off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        // Copied before the shutdown, which could change SDL's error text.
        std::string reason = SdlReason();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowUnavailable("SDL could not make a window: " + reason);
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    TraceStart("window made");
    try {
        MakeRenderer();
        TraceStart("renderer made");
        fonts_ = std::make_unique<anvil::FontLibrary>(fonts);
        TraceStart("fonts opened");
        if (surface_) {
            // The software renderer draws into the window's own surface.
            renderer_ = std::make_unique<anvil::Renderer>(sdl_, *fonts_, anvil::Renderer::Output::Kept,
                                                          [window = window_] { return SDL_GetWindowSurface(window); });
        } else {
            renderer_ = std::make_unique<anvil::Renderer>(sdl_, *fonts_);
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made is undone here. sdl_
        // is still null when MakeRenderer found no renderer at all.
        fonts_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

// Leaves sdl_ set or throws. An empty whySurface_ means that the accelerated renderer is worth
// trying; each way of giving it up fills in the reason and leaves sdl_ null, which leads to the
// software attempt below.
void Window::MakeRenderer() {
    // Known from the display alone, the accelerated renderer is not made at all.
    whySurface_ = KnownCpuGl(ObserveGlRoute(window_));
    if (whySurface_.empty()) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        TraceStart("accelerated renderer made");
        if (!sdl_) {
            whySurface_ = "no accelerated renderer";
        } else if (std::string why = RasterisesOnTheCpu(sdl_); !why.empty()) {
            whySurface_ = std::move(why);
            // Destroyed before the software renderer is made for the same window.
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
    }
    if (!sdl_) {
        // Else SDL would show the window's surface through a texture of the
        // same software GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        surface_ = sdl_ != nullptr;
    }
    if (!sdl_) throw WindowUnavailable("SDL could not make a renderer for the window: " + SdlReason());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) {
        // The window's surface is shown without SDL's present, which is what waits.
        vsync_ = !surface_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name ? info.name : "";
    }
}

bool Window::Present(const std::vector<SDL_Rect>& changed, std::string& error) {
    // An empty list skips presenting altogether, so with vsync such a frame does not wait for the
    // display either.
    if (changed.empty()) return true;
    if (!surface_) {
        // Here the list only tells whether anything changed; the whole frame is presented.
        SDL_RenderPresent(sdl_);
        return true;
    }
    // SDL queues draw calls, so they are flushed into the surface before its rectangles are copied
    // to the window.
    if (SDL_RenderFlush(sdl_) != 0 ||
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size())) != 0) {
        error = SdlReason();
        return false;
    }
    return true;
}

Window::~Window() {
    // The engine's renderer uses both the fonts and sdl_, so it goes first, and SDL's video system
    // last.
    renderer_.reset();
    fonts_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::OutputSize(int& width, int& height) const {
    // Without an output size the window's points stand in for pixels, which makes the scale 1.
    if (SDL_GetRendererOutputSize(sdl_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

Vec2 Window::PixelsPerPoint() const {
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    OutputSize(pixelsW, pixelsH);
    // A size of zero would divide by zero or give a zero scale, so it counts as 1:1. Normally 540
    // points over 1080 pixels give 2.
    if (pointsW <= 0 || pointsH <= 0 || pixelsW <= 0 || pixelsH <= 0) return {1, 1};
    return {static_cast<float>(pixelsW) / static_cast<float>(pointsW), static_cast<float>(pixelsH) / static_cast<float>(pointsH)};
}

int Window::DisplayRefreshRate() const {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain full-screen bit, so either kind of full screen
// counts.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
    // Must come before the switch, after which SDL reports the full-screen position and size.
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
    // A failed lookup gives a negative index, which becomes the first display.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return std::nullopt;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    // With bounds of 1920x1040 at 0,0, a top border of 30 and 1 on the other sides, this gives
    // 1918x1009 at 1,30. Unknown borders count as 0.
    return Area{bounds.x + left, bounds.y + top, bounds.w - left - right, bounds.h - top - bottom};
}

void Window::Place(const Placement& placement) {
    // Full screen is left first so that the size and position apply to the ordinary window.
    if (Fullscreen()) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, placement.area.width, placement.area.height);
    SDL_SetWindowPosition(window_, placement.area.x, placement.area.y);
    // Taken from the request, so that CurrentPlacement has a windowed area to report even when the
    // window goes straight to full screen.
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
    // whySurface_ is worded as a clause that can follow "as".
    if (surface_) text += "; drawing into the window's surface, only where the picture changed, as " + whySurface_;
    const int refresh = DisplayRefreshRate();
    if (refresh > 0) text += ", display at " + std::to_string(refresh) + " Hz";
    return text;
}

}  // namespace anvil::app
