#pragma once
// Whether the GL behind SDL's accelerated renderer is known to rasterise on
// the CPU before any GL context is made. On X11, Mesa reaches a GPU only
// through the X server's DRI3 or DRI2 extension, and NVIDIA's own driver
// through its NV-GLX one; on a server offering none of them (Xvfb, most
// remote displays) GL can only be Mesa's software rasteriser. Making that
// context first loads and starts the rasteriser, a good part of the start,
// only for the window to draw in software after all.
#include <SDL2/SDL_video.h>

#include <string>

namespace anvil::app {

struct GlRoute {
    std::string videoDriver;     // SDL's current one
    bool dri3 = false, dri2 = false, nvidiaGlx = false;
    std::string redirectedBy;    // a setting that can send GL elsewhere, "" when none is set
};

// Why GL would run on the CPU, for the log; "" when that is not known
// without trying (then the renderer is made and asked).
std::string KnownCpuGl(const GlRoute& route);

// What the window's display and the environment say.
GlRoute ObserveGlRoute(SDL_Window* window);

}  // namespace anvil::app
