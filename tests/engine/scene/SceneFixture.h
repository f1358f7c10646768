/*
 * Gives scene tests a ready-made scene with a fixed random seed, and a component that logs its own
 * callbacks. A test fills the scene through Load, steps it with Frames and compares the journal
 * with the order it expects. Recorder writes each entry as tag:event, so entries from several
 * components can share one journal.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

namespace anvil::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
protected:
    Log log;
    Random random{42};
    Input input;
    std::vector<std::string> journal;  // outlives the scene, which writes to it when it ends
    // Declared last so that it is destroyed first, while the services it points to still exist.
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
};

// Records every life-cycle call into a shared journal.
class Recorder : public ComponentOf<Recorder> {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string tag = "") : journal(journal), tag(std::move(tag)) {}
    std::vector<std::string>* journal;
    std::string tag;
    int fixedSteps = 0;
    int frames = 0;

    void Note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFixedStep() override {
        ++fixedSteps;
        // Only the first step is noted, so the journal does not depend on the step count.
        if (fixedSteps == 1) Note("fixed");
    }
    void OnFrame() override {
        ++frames;
        if (frames == 1) Note("frame");
    }
    void OnDisable() override { Note("disable"); }
    void OnRemove() override { Note("remove"); }
    static void Bind(Binder<Recorder> b) {
        b.Field("tag", &Recorder::tag);
        b.Field("fixedSteps", &Recorder::fixedSteps);
    }
};

}  // namespace anvil::testing
