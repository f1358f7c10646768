/*
 * Checks that KnownCpuGl claims a CPU renderer only for an X11 display with no sign of a GPU and
 * no override set.
 */
#include "app/window/GlRoute.h"

#include <gtest/gtest.h>

namespace anvil::app {
namespace {

TEST(GlRoute, OnlyAnX11DisplayWithoutAnyWayToAGpuSkipsTryingTheAcceleratedRenderer) {
    struct Case {
        const char* display;
        GlRoute route;
        bool knownOnTheCpu;
    };
    // Each row after the first changes one thing or more from the Xvfb row, and one such
    // difference is enough to withdraw the claim.
    for (const Case& c : {
             Case{"Xvfb", {"x11", false, false, false, ""}, true},
             Case{"Mesa on a GPU", {"x11", true, true, false, ""}, false},
             Case{"an older Mesa on a GPU", {"x11", false, true, false, ""}, false},
             Case{"NVIDIA's own driver", {"x11", false, false, true, ""}, false},
             Case{"Xvfb with another GL driver asked for", {"x11", false, false, false, "GALLIUM_DRIVER"}, false},
             Case{"Xvfb with a GL library preloaded", {"x11", false, false, false, "LD_PRELOAD"}, false},
             Case{"Wayland", {"wayland", false, false, false, ""}, false},
             Case{"KMS", {"KMSDRM", false, false, false, ""}, false},
         }) {
        // The function answers with text; empty means it cannot tell.
        EXPECT_EQ(!KnownCpuGl(c.route).empty(), c.knownOnTheCpu) << c.display;
    }
}

}  // namespace
}  // namespace anvil::app
