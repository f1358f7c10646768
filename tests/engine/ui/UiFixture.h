#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace anvil::testing {

inline constexpr float kUiFrame = 1.0f / 60.0f;

// The scene fixture with the interface's frame system. The system is made
// before the scene (it only keeps the reference) so that it outlives the
// scene, which tells its systems when it ends.
class UiTest : public ::testing::Test {
protected:
    Log log;
    Random random{42};
    Input input;
    UiSystem ui{scene};
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};

    UiTest() { scene.AddSystem(&ui); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(kUiFrame);
    }
    void Pointer(PointerEvent::Kind kind, Vec2 at, float wheel = 0) { input.pendingPointer.push_back({kind, at, wheel}); }
    void Tap(Vec2 at) {
        Pointer(PointerEvent::Kind::Press, at);
        Pointer(PointerEvent::Kind::Release, at);
        Frames();
    }
    // Press, move straight to `to` in `steps` moves, release there, one frame each.
    void Drag(Vec2 from, Vec2 to, int steps = 4) {
        Pointer(PointerEvent::Kind::Press, from);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            Pointer(PointerEvent::Kind::Move, from + (to - from) * t);
            Frames();
        }
        Pointer(PointerEvent::Kind::Release, to);
        Frames();
    }
};

// One step of a table of changes, named for the failure message.
struct UiChange {
    const char* change;
    std::function<void()> apply;
};

inline GameObject& MakeCanvas(Scene& s, std::string name = "Canvas", int sortOrder = 0) {
    GameObject& o = s.CreateObject(std::move(name));
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

// A rect anchored and pivoted at its top-left corner, `at` from the parent's top-left.
inline GameObject& MakeBox(Scene& s, GameObject& parent, std::string name, CanvasRect r) {
    GameObject& o = s.CreateObject(std::move(name), &parent);
    o.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{r.w, r.h});
    o.SetLocalPosition({r.x, r.y, 0});
    return o;
}

inline Image& MakeImage(Scene& s, GameObject& parent, std::string name, CanvasRect r, Color c = {}) {
    return MakeBox(s, parent, std::move(name), r).AddComponent<Image>(c);
}

}  // namespace anvil::testing
