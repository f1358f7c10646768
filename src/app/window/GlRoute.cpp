#include "app/window/GlRoute.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_syswm.h>

#include <cstdlib>

namespace anvil::app {

namespace {

// Settings of SDL, the GL dispatcher and Mesa that can put GL on another
// device or library than the display's extensions suggest.
std::string RedirectingSetting() {
    for (const char* hint : {SDL_HINT_RENDER_DRIVER, SDL_HINT_VIDEO_X11_FORCE_EGL}) {
        const char* value = SDL_GetHint(hint);
        if (value && *value) return hint;
    }
    for (const char* name : {"SDL_OPENGL_LIBRARY", "SDL_VIDEO_GL_DRIVER", "__GLX_VENDOR_LIBRARY_NAME",
                             "__EGL_VENDOR_LIBRARY_FILENAMES", "GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE",
                             "LIBGL_ALWAYS_INDIRECT", "LD_PRELOAD"}) {
        const char* value = std::getenv(name);
        if (value && *value) return name;
    }
    return {};
}

bool HasExtension(Display* display, const char* name) {
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

}  // namespace

std::string KnownCpuGl(const GlRoute& route) {
    if (route.videoDriver != "x11" || !route.redirectedBy.empty()) return {};
    if (route.dri3 || route.dri2 || route.nvidiaGlx) return {};
    return "the display offers no direct rendering (neither DRI3, DRI2 nor NV-GLX), so GL would run on the CPU";
}

GlRoute ObserveGlRoute(SDL_Window* window) {
    GlRoute route;
    const char* driver = SDL_GetCurrentVideoDriver();
    route.videoDriver = driver ? driver : "";
    route.redirectedBy = RedirectingSetting();
    if (route.videoDriver != "x11") return route;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
        // Not known: counted as a way to a GPU, so the renderer is tried.
        route.dri3 = true;
        return route;
    }
    Display* display = info.info.x11.display;
    route.dri3 = HasExtension(display, "DRI3");
    route.dri2 = HasExtension(display, "DRI2");
    route.nvidiaGlx = HasExtension(display, "NV-GLX");
    return route;
}

}  // namespace anvil::app
