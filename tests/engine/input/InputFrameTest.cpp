#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace anvil::testing {
namespace {

// A key is pressed in the frame it goes down and released in the frame it
// goes up, and only in that frame; held from the one to the other.
TEST(InputFrameTest, KeyEdgesLastOneFrame) {
    struct Frame {
        std::vector<std::pair<std::string, bool>> events;
        bool pressed, held, released;
    };
    const std::vector<Frame> frames = {
        {{}, false, false, false},
        {{{"A", true}}, true, true, false},
        {{}, false, true, false},
        {{{"A", true}}, false, true, false},  // a repeat of a held key is no new press
        {{{"A", false}}, false, false, true},
        {{}, false, false, false},
        {{{"A", true}, {"A", false}}, true, false, true},
        {{}, false, false, false},
    };
    Input input;
    for (size_t i = 0; i < frames.size(); ++i) {
        input.pendingKeys = frames[i].events;
        input.BeginFrame();
        EXPECT_EQ(input.KeyDown("A"), frames[i].pressed) << "frame " << i;
        EXPECT_EQ(input.KeyHeld("A"), frames[i].held) << "frame " << i;
        EXPECT_EQ(input.KeyReleased("A"), frames[i].released) << "frame " << i;
        EXPECT_TRUE(input.pendingKeys.empty()) << "frame " << i;
    }
}

}  // namespace
}  // namespace anvil::testing
