/*
 * Drives one long-lived SelectorCache and the uncached Select over the same scene and requires
 * both to land on the same thing. Landing turns any outcome, a found object, a component, a plain
 * value or a SelectorError, into text, so that success and failure compare alike. The first test
 * walks a list of scene changes in order, each building on the scene the previous one left; the
 * second asks twice for selectors that fail.
 */
#include <functional>
#include <string>
#include <vector>

#include "app/scenario/Selector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"

namespace anvil::testing {
namespace {

// What a selection lands on, told apart by object id so that a clone never
// passes for its source.
std::string Landing(const std::function<Selection()>& select) {
    // The selection runs inside the try, so an error from parsing or from lookup becomes ordinary
    // text to compare.
    try {
        const Selection s = select();
        // Two null checks: get_if gives null when the value holds another type, and the pointer it
        // finds may itself be null. Either way control falls through to ValueToText.
        if (auto o = std::get_if<GameObject*>(&s.value); o && *o)
            return "object " + (*o)->Path() + " #" + std::to_string((*o)->Id());
        if (auto c = std::get_if<Component*>(&s.value); c && *c)
            return std::string((*c)->TypeName()) + " on " + (*c)->Object().Path() + " #" + std::to_string((*c)->Object().Id());
        return ValueToText(s.value);
    } catch (const SelectorError& e) {
        return "error: " + e.message;
    }
}

// Must keep the same " #" form as Landing, since expected texts are built from it.
std::string IdOf(const GameObject* o) { return " #" + std::to_string(o->Id()); }

struct SceneChange {
    const char* change;
    std::function<void()> apply;
    // A function rather than a string, because the expected id can depend on an object that exists
    // only after apply has run.
    std::function<std::string()> target;  // what "/Root/Target" lands on after it
};

// A selector kept from one line to the next lands where a fresh one does,
// whatever happened to the scene in between.
TEST_F(SceneTest, AKeptSelectorLandsWhereAFreshOneDoesAfterEachChange) {
    // Declared outside the Load callback because the steps below capture these variables by
    // reference.
    GameObject* root = nullptr;
    GameObject* target = nullptr;
    GameObject* other = nullptr;
    GameObject* elsewhere = nullptr;
    GameObject* clone = nullptr;
    scene.Load([&](Scene& s) {
        root = &s.CreateObject("Root");
        target = &s.CreateObject("Target", root);
        target->AddComponent<Recorder>(nullptr, "first");
        s.CreateObject("Child", target).AddComponent<Recorder>(nullptr, "child");
        other = &s.CreateObject("Other", root);
        other->AddComponent<Recorder>(nullptr, "second");
        elsewhere = &s.CreateObject("Elsewhere");
    });
    const std::vector<std::string> selectors = {
        "/Root/Target", "/Root/Target.name", "/Root/Target/Child.path", "/Root/Target.Recorder.tag",
        "Recorder[tag=first].path", "Recorder#1.path", "Recorder#2", "Recorder[tag=none]",
    };
    // The pointer variable is held by reference and read only when the text is asked for. Held by
    // value, clone would be frozen as null, since the step that fills it has not run when this
    // list is built.
    auto at = [](GameObject* const& o, const char* path) {
        return [&o, path] { return std::string("object ") + path + IdOf(o); };
    };
    auto missing = [] { return std::string("error: no scene object at '/Root/Target'"); };
    // The order matters: "renamed back" relies on the other object already being called Target,
    // and the two clone steps form a pair.
    const std::vector<SceneChange> steps = {
        {"as built", [] {}, at(target, "Root/Target")},
        {"renamed", [&] { target->SetName("Renamed"); }, missing},
        {"another takes its name", [&] { other->SetName("Target"); }, at(other, "Root/Target")},
        {"renamed back, ahead of the other", [&] {
             // Both children of Root are now named Target, so the path is ambiguous and sibling
             // order decides.
             target->SetName("Target");
             target->SetAsFirstSibling();
         }, at(target, "Root/Target")},
        {"a tag changed", [&] { target->GetComponent<Recorder>()->tag = "renamed"; }, at(target, "Root/Target")},
        {"moved to another parent", [&] { target->SetParent(elsewhere, false); }, at(other, "Root/Target")},
        {"moved back, last", [&] { target->SetParent(root, false); }, at(other, "Root/Target")},
        {"cloned ahead of both", [&] {
             // By now the original's tag is "renamed", so giving the clone "first" makes
             // Recorder[tag=first] match again, on a different object.
             clone = &scene.Clone(*target, root);
             clone->SetAsFirstSibling();
             clone->GetComponent<Recorder>()->tag = "first";
         }, at(clone, "Root/Target")},
        {"the clone removed", [&] {
             scene.Remove(*clone);
             Frames(1);
         }, at(other, "Root/Target")},
        {"the other removed", [&] {
             scene.Remove(*other);
             Frames(1);
         }, at(target, "Root/Target")},
        {"a whole tree removed", [&] {
             scene.Remove(*root);
             Frames(1);
         }, missing},
    };
    // One cache for the whole walk; a new one per step would have nothing kept from before the
    // change.
    SelectorCache cache;
    for (const SceneChange& step : steps) {
        // apply has to come before target(), which reads the pointers apply may have set.
        step.apply();
        // Checks against a known answer first; comparing cached with fresh alone would pass if
        // both were wrong in the same way.
        EXPECT_EQ(Landing([&] { return cache.Select(scene, "/Root/Target"); }), step.target()) << step.change;
        for (const std::string& selector : selectors)
            EXPECT_EQ(Landing([&] { return cache.Select(scene, selector); }),
                      Landing([&] { return Select(scene, ParseSelector(selector)); }))
                << step.change << ": " << selector;
    }
}

// A malformed selector fails each time it is asked for, with the same message.
TEST_F(SceneTest, AMalformedSelectorFailsEveryTime) {
    // Shared by both rounds, so the second request meets whatever the failed first one left in the
    // cache.
    SelectorCache cache;
    for (const std::string selector : {"Recorder[tag", "Recorder#x", "Time.nothing"})
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Landing([&] { return cache.Select(scene, selector); }),
                      Landing([&] { return Select(scene, selector); }))
                << selector;
}

}  // namespace
}  // namespace anvil::testing
