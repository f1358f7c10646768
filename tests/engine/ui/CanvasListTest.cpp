/*
 * Compares the canvas order the interface system keeps with the order found by walking the whole
 * scene. One test builds a scene of nested, sleeping and plain objects, then applies a list of
 * changes one after another, comparing the two orders after each. Fixed lists of names at the end
 * and after a restart pin down the order itself.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/UiTree.h"

namespace anvil::testing {
namespace {

using CanvasListTest = UiTest;

// The canvas objects in the order a walk of the whole scene draws them.
std::vector<const GameObject*> WalkedOrder(const Scene& scene) {
    std::vector<const GameObject*> order;
    ForEachInDrawOrder(scene, [&](const UiNode& node) {
        if (node.object.GetComponent<Canvas>()) order.push_back(&node.object);
    });
    return order;
}

// Starts from the system's kept list instead of the scene, but filters nodes just as WalkedOrder
// does, so canvases nested in others are listed too and the two results can be compared directly.
std::vector<const GameObject*> KeptOrder(UiSystem& ui) {
    std::vector<const GameObject*> order;
    ForEachInDrawOrder(ui.Canvases().DrawOrder(), [&](const UiNode& node) {
        if (node.object.GetComponent<Canvas>()) order.push_back(&node.object);
    });
    return order;
}

// Names make a failed comparison readable, where pointers would print as addresses.
std::vector<std::string> Names(const std::vector<const GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* o : objects) names.push_back(o->Name());
    return names;
}

// Every change that can move a canvas into, out of or within the drawing
// order: the kept list answers as a walk of the scene does after each.
TEST_F(CanvasListTest, KeepsTheOrderAWalkOfTheSceneFinds) {
    GameObject* world = nullptr;
    GameObject* deep = nullptr;
    GameObject* outer = nullptr;
    GameObject* asleep = nullptr;
    GameObject* plain = nullptr;
    GameObject* hud = nullptr;
    // The function writes to the locals above by reference and runs again on Restart, so they must
    // outlive that call.
    scene.Load([&](Scene& s) {
        world = &s.CreateObject("World");
        GameObject& holder = s.CreateObject("Holder", world);
        deep = &MakeCanvas(s, "Deep", 1);
        deep->SetParent(&holder, false);
        outer = &MakeCanvas(s, "Outer", 1);
        GameObject& inner = s.CreateObject("Inner", outer);
        // Nested in Outer, so it is drawn as part of Outer and is expected right after it,
        // whatever its own sort order.
        inner.AddComponent<Canvas>().sortOrder = 9;
        MakeImage(s, inner, "InnerImage", {0, 0, 10, 10});
        asleep = &MakeCanvas(s, "Asleep", 1);
        asleep->SetActive(false);
        plain = &s.CreateObject("Plain", world);
        hud = &MakeCanvas(s, "Hud", 0);
        MakeImage(s, *hud, "HudImage", {0, 0, 720, 1280});
    });
    GameObject* clone = nullptr;
    // The steps build on each other, so their order matters: clone, for example, is null until the
    // cloning step sets it, and later steps read it through the reference.
    const std::vector<UiChange> steps = {
        {"as built", [] {}},
        {"a sleeping canvas wakes", [&] { asleep->SetActive(true); }},
        {"a canvas added to an active object", [&] { plain->AddComponent<Canvas>().sortOrder = 1; }},
        {"a canvas moved under a world object", [&] { outer->SetParent(world, false); }},
        {"its siblings reordered", [&] { outer->SetAsFirstSibling(); }},
        {"the outer canvas switched off lets the inner one out", [&] { outer->GetComponent<Canvas>()->SetEnabled(false); }},
        {"switched on again", [&] { outer->GetComponent<Canvas>()->SetEnabled(true); }},
        {"a canvas moved inside another", [&] { deep->SetParent(hud, false); }},
        {"a canvas cloned with a canvas inside it", [&] { clone = &scene.Clone(*outer); }},
        {"a sort order changed", [&] { clone->GetComponent<Canvas>()->sortOrder = -3; }},
        {"a parent deactivated", [&] { world->SetActive(false); }},
        {"reactivated", [&] { world->SetActive(true); }},
        {"a canvas removed", [&] {
             scene.Remove(*outer);
             Frames();
         }},
        {"the removed canvas's clone removed with its parent gone", [&] {
             scene.Remove(*clone);
             scene.Remove(*world);
             Frames();
         }},
    };
    for (const UiChange& step : steps) {
        step.apply();
        EXPECT_EQ(Names(KeptOrder(ui)), Names(WalkedOrder(scene))) << step.change;
    }
    // Matching orders could both be wrong, so this one is spelled out. Hud sorts at 0 and now
    // holds Deep; Asleep, awake since the first change, follows at 1.
    EXPECT_EQ(Names(KeptOrder(ui)), (std::vector<std::string>{"Hud", "Deep", "Asleep"}));

    // A restart keeps only the new scene's canvases.
    scene.Restart();
    // The rebuilt scene has Asleep inactive and Plain without a canvas again. Deep and Outer both
    // sort at 1, and Deep comes first because World, which holds it, was created before Outer.
    EXPECT_EQ(Names(KeptOrder(ui)), (std::vector<std::string>{"Hud", "Deep", "Outer", "Inner"}));
    EXPECT_EQ(Names(KeptOrder(ui)), Names(WalkedOrder(scene)));
}

}  // namespace
}  // namespace anvil::testing
