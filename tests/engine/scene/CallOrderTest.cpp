// Who a frame's each-frame and fixed-step calls reach when the calls
// themselves switch components and objects on and off, add components and
// remove objects: a component is called in a frame exactly when it can take
// the call at its turn, in creation order.
#include <functional>

#include "SceneFixture.h"

namespace anvil::testing {
namespace {

using Journal = std::vector<std::string>;

// Notes each call it takes and runs the action set for it, once.
class Caller : public ComponentOf<Caller> {
public:
    static constexpr std::string_view kTypeName = "Caller";
    // A caller made this way has no journal. OnFrame and OnFixedStep write through the pointer
    // unchecked, so one must be set before its first call.
    Caller() = default;
    Caller(Journal* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    Journal* journal = nullptr;
    std::string tag;
    std::function<void()> onFrame, onFixedStep;
    // Passing false makes the caller "resting" in the case names below: still enabled, but left
    // out of the frame calls until true is passed.
    void FrameCalls(bool wanted) { SetFrameCalls(wanted); }

    void OnFrame() override {
        journal->push_back(tag);
        // The slot is emptied before the action runs, so the action happens in one frame only,
        // though the caller goes on being called. The tag is noted first, so it stands ahead of
        // anything the action causes.
        if (auto action = std::exchange(onFrame, nullptr)) action();
    }
    void OnFixedStep() override {
        // The "~" tells a fixed step from a frame call in the one shared journal.
        journal->push_back(tag + "~");
        if (auto action = std::exchange(onFixedStep, nullptr)) action();
    }
    static void Bind(Binder<Caller>) {}
};

// Five callers a b c d e, in creation order, past their first frame.
class CallOrderTest : public SceneTest {
protected:
    // Parallel to `o`: c[i] sits on o[i], so index 3 is "d" in both. The pointers don't own
    // anything and go stale when the scene drops the object.
    std::vector<Caller*> c;
    std::vector<GameObject*> o;

    void SetUp() override {
        // The restart in the case loop relies on this build running again to refill `c` and `o`.
        // It therefore touches only members, which outlive SetUp, and no locals of it.
        scene.Load([&](Scene& s) {
            for (const char* tag : {"a", "b", "c", "d", "e"}) {
                o.push_back(&s.CreateObject(tag));
                c.push_back(&o.back()->AddComponent<Caller>(&journal, tag));
            }
        });
        scene.GetTime().fixedDeltaTime = 0;  // frame calls only, unless a test asks
        Frames(2);
        journal.clear();
    }
};

TEST_F(CallOrderTest, ACallSwitchingOthersReachesThemAtTheirTurn) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // What the journal must hold after each of the two frames that follow `arrange`.
        Journal thisFrame, nextFrame;
    };
    const Case cases[] = {
        {"an earlier one turns a later one back on: called this frame",
         [&] {
             c[3]->SetEnabled(false);
             c[0]->onFrame = [&] { c[3]->SetEnabled(true); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"a later one turns an earlier one back on: called from the next frame",
         [&] {
             // By the time d switches b on, b's turn has passed, so b is missing from this frame
             // and back in its old place, not at the end, in the next.
             c[1]->SetEnabled(false);
             c[3]->onFrame = [&] { c[1]->SetEnabled(true); };
         },
         {"a", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"an earlier one turns a later one off: skipped this frame",
         [&] { c[1]->onFrame = [&] { c[3]->SetEnabled(false); }; },
         {"a", "b", "c", "e"}, {"a", "b", "c", "e"}},
        {"one deactivates its own object and a later one reactivates it",
         [&] {
             // b has already been called when it goes, and is back before the frame ends, so
             // neither frame shows a gap.
             c[1]->onFrame = [&] { o[1]->SetActive(false); };
             c[3]->onFrame = [&] { o[1]->SetActive(true); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"one deactivates a later object, the next reactivates it before its turn",
         [&] {
             c[0]->onFrame = [&] { o[3]->SetActive(false); };
             c[1]->onFrame = [&] { o[3]->SetActive(true); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"one switches itself off and back on within its own call",
         [&] {
             // Leaving and rejoining during its own turn must neither call c a second time nor
             // cost it its place before d.
             c[2]->onFrame = [&] {
                 c[2]->SetEnabled(false);
                 c[2]->SetEnabled(true);
             };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"a component added during the calls waits for its first frame",
         [&] {
             // The new component sits on the first object yet is called after e: the order follows
             // the creation of components, not of their objects.
             c[1]->onFrame = [&] { o[0]->AddComponent<Caller>(&journal, "new"); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e", "new"}},
        {"a removed object is still called this frame, then never",
         [&] { c[1]->onFrame = [&] { scene.Remove(*o[3]); }; },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "e"}},
        {"one leaves the frame calls in its own call: called this frame, then not",
         [&] { c[2]->onFrame = [&] { c[2]->FrameCalls(false); }; },
         {"a", "b", "c", "d", "e"}, {"a", "b", "d", "e"}},
        {"an earlier one brings a resting later one back: called this frame",
         [&] {
             c[3]->FrameCalls(false);
             c[0]->onFrame = [&] { c[3]->FrameCalls(true); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"a later one brings a resting earlier one back: called from the next frame",
         [&] {
             c[1]->FrameCalls(false);
             c[3]->onFrame = [&] { c[1]->FrameCalls(true); };
         },
         {"a", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"a resting one switched off and on again keeps resting",
         [&] {
             // Switching on restores only the enabled state; the wish for no frame calls survives
             // it.
             c[2]->FrameCalls(false);
             c[2]->SetEnabled(false);
             c[2]->SetEnabled(true);
         },
         {"a", "b", "d", "e"}, {"a", "b", "d", "e"}},
        {"one brought back while switched off, and asked twice, is called once it is on, once a frame",
         [&] {
             // Asking for calls while disabled doesn't start them; a's action does, just before
             // c's turn. The second request must not enter c twice, which would show as "c", "c".
             c[2]->FrameCalls(false);
             c[2]->SetEnabled(false);
             c[2]->FrameCalls(true);
             c[2]->FrameCalls(true);
             c[0]->onFrame = [&] { c[2]->SetEnabled(true); };
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"a clone of a resting one starts with its calls on",
         [&] {
             // The "c" at the end is the clone's, as the original rests. Made before the frame
             // rather than during its calls, the clone is already called in this frame.
             c[2]->FrameCalls(false);
             scene.Clone(*o[2]);
         },
         {"a", "b", "d", "e", "c"}, {"a", "b", "d", "e", "c"}},
        {"a disabled component switched on again from outside the frame",
         [&] {
             c[4]->SetEnabled(false);
             // These frames note a to d, hence the clearing before the measured frame.
             Frames(3);
             journal.clear();
             c[4]->SetEnabled(true);
         },
         {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case on a fresh scene.
        c.clear();
        // The build appends, so without emptying both lists c[0] and o[0] would still point into
        // the scene before the restart.
        o.clear();
        journal.clear();
        scene.Restart();
        scene.GetTime().fixedDeltaTime = 0;
        Frames(2);
        journal.clear();
        k.arrange();
        Frames(1);
        EXPECT_EQ(std::exchange(journal, {}), k.thisFrame);
        Frames(1);
        EXPECT_EQ(std::exchange(journal, {}), k.nextFrame);
    }
}

TEST_F(CallOrderTest, AFixedStepSwitchingOthersReachesThemAtTheirTurnInEveryStep) {
    // Step one calls all five: a switches c on ahead of its turn, while b and a are switched off
    // only after theirs. Step two and the frame call then reach just c, d and e.
    scene.GetTime().fixedDeltaTime = 0.5f * kFrame;  // two steps a frame
    c[2]->SetEnabled(false);
    c[0]->onFixedStep = [&] { c[2]->SetEnabled(true); };
    c[3]->onFixedStep = [&] { c[1]->SetEnabled(false); };
    c[4]->onFixedStep = [&] { c[0]->SetEnabled(false); };
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a~", "b~", "c~", "d~", "e~", "c~", "d~", "e~", "c", "d", "e"}));
}

// The calls go to every member of the call lists without asking it again, so
// whatever switches a running component off must take it out at once, also
// from inside a build of the scene.
TEST_F(CallOrderTest, ABuildThatSwitchesRunningComponentsOffEndsTheirCalls) {
    scene.GetTime().fixedDeltaTime = kFrame;  // one step a frame
    // A second load without a restart adds to the running scene: a, c and e carry on, and "late"
    // joins them from the next frame's fixed step.
    scene.Load([&](Scene& s) {
        c[1]->SetEnabled(false);
        o[3]->SetActive(false);
        s.CreateObject("late").AddComponent<Caller>(&journal, "late");
    });
    Frames(1);
    EXPECT_EQ(std::exchange(journal, {}), (Journal{"a~", "c~", "e~", "late~", "a", "c", "e", "late"}));
    // Both return to their places by creation, ahead of "late", although they rejoin after it.
    c[1]->SetEnabled(true);
    o[3]->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a~", "b~", "c~", "d~", "e~", "late~", "a", "b", "c", "d", "e", "late"}));
}

}  // namespace
}  // namespace anvil::testing
