// Names bound once per class: misspellings stop the build of the scene,
// clones keep no pointer into their template, class-wide slots follow the
// life cycle, and only the calls a class has are made.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"

namespace anvil::testing {
namespace {

// A component with one bound pointer, glow, and one unbound, spark, so cloning can be tested both
// ways. The tests look members up by the strings given in Bind, so a string changed there must be
// changed in the tests too.
class Anvil : public ComponentOf<Anvil> {
public:
    static constexpr std::string_view kTypeName = "Anvil";
    // Nothing in this class assigns the slot; the class slot test expects it null while the scene
    // is being built, set once Load returns, and null again after removal.
    static inline Anvil* Instance = nullptr;
    int strikes = 0;
    int heat = 0;
    GameObject* glow = nullptr;  // bound: remapped in clones
    GameObject* spark = nullptr;  // not bound: a clone would still point at the template's
    void Strike() { ++strikes; }
    void Heat(int by) { heat += by; }
    // Lists what can be found by name. The fields heat and spark are left out, so spark is unknown
    // to cloning, while the operation "Heat" is still bound.
    static void Bind(Binder<Anvil> b) {
        b.Field("strikes", &Anvil::strikes);
        b.Field("glow", &Anvil::glow);
        b.Op("Strike", &Anvil::Strike);
        // Takes an int where Strike takes nothing; both go through the same Op call, and the
        // argument is supplied when the bound operation is called.
        b.Op("Heat", &Anvil::Heat);
    }
};

// Takes its base's table.
class BigAnvil : public Anvil {
public:
    static constexpr std::string_view kTypeName = "BigAnvil";
    // ComponentOf is instantiated for Anvil and cannot name this class, so the override picks
    // BigAnvil's table. With no Bind declared here, BigAnvil::Bind resolves to the one inherited
    // from Anvil.
    const ClassBindings& Bindings() const override { return BindingsOf<BigAnvil>(); }
};

// Overrides no life cycle call, so its mask of wanted calls must be 0.
class Quiet : public ComponentOf<Quiet> {
public:
    static constexpr std::string_view kTypeName = "Quiet";
};

// Overrides the frame call alone and counts it, so the test can compare the mask with the calls
// really made.
class Busy : public ComponentOf<Busy> {
public:
    static constexpr std::string_view kTypeName = "Busy";
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// The event's call is misspelt on purpose. Parsing must accept it, because a clip does not say
// which object will play it; the error is due when an Animator using it is built into a scene.
constexpr std::string_view kMisspeltEvent = R"({
  "clips": {"Swing": {"length": 1, "loop": true, "events": [{"time": 0.5, "call": "Strkie"}]}},
  "controllers": {"Smith": {"layers": [{"states": [{"name": "Swing", "clip": "Swing"}]}]}}
})";

// Returns the message of a BindingError thrown while loading. Another kind of exception passes
// through and fails the test by itself, and a load that succeeds gives "no error", which shows up
// readably in the failed comparison.
std::string BuildError(Scene& scene, std::function<void(Scene&)> build) {
    try {
        scene.Load(std::move(build));
    } catch (const BindingError& e) {
        return e.what();
    }
    return "no error";
}

// Covers both ways a name is bound: directly from a button, and through an animation clip's event.
TEST_F(SceneTest, AMisspeltNameStopsTheBuildNamingObjectComponentAndName) {
    EXPECT_EQ(BuildError(scene,
                         [](Scene& s) {
                             GameObject& forge = s.CreateObject("Forge");
                             Anvil& anvil = forge.AddComponent<Anvil>();
                             // The expected message names Forge, which holds the Anvil, and not
                             // the child object whose Button asked for the operation.
                             s.CreateObject("Button", &forge).AddComponent<Button>().BindOperation(anvil, "Strkie");
                         }),
              "Forge: Anvil has no operation 'Strkie'");

    AnimationLibrary library = AnimationLibrary::Parse(kMisspeltEvent, "test clips");
    auto controller = library.FindController("Smith");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(BuildError(scene,
                         [&](Scene& s) {
                             // The scene has only a template here, so the check has to cover
                             // templates and not wait for a clone of one.
                             GameObject& smith = s.CreateTemplate("Smith");
                             smith.AddComponent<Anvil>();
                             smith.AddComponent<Animator>(controller);
                         }),
              "Smith: clip 'Swing' calls 'Strkie', which no component on this object has");
}

// Presses the clone's button and checks that the clone's anvil counts the strike while the
// template's stays at 0. That fails if the copied button still calls the component it was bound to
// in the template.
TEST_F(SceneTest, BoundOperationsCallWithTheirArgumentAndFollowClones) {
    Anvil* original = nullptr;
    GameObject* templateRoot = nullptr;
    scene.Load([&](Scene& s) {
        templateRoot = &s.CreateTemplate("Anvil");
        original = &templateRoot->AddComponent<Anvil>();
        // Creation order matters: Strike becomes child 0 and Glow child 1, and the checks below
        // reach them by those indices.
        Button& button = s.CreateObject("Strike", templateRoot).AddComponent<Button>();
        button.BindOperation(*original, "Strike");
        original->glow = &s.CreateObject("Glow", templateRoot);
    });
    GameObject& copy = scene.Clone(*templateRoot);
    auto* anvil = copy.GetComponent<Anvil>();
    copy.Child(0).GetComponent<Button>()->Press();
    EXPECT_EQ(anvil->strikes, 1);
    EXPECT_EQ(original->strikes, 0);
    // The template's glow points at the template's own child, so equality with the copy's child 1
    // proves the pointer was remapped and not just copied.
    EXPECT_EQ(anvil->glow, &copy.Child(1));

    // Binding also works on a live component outside a build. Heat starts at 0, so a call with 7
    // must leave exactly 7.
    BoundOperation heat = BindOperation(*anvil, "Heat");
    heat(7);
    EXPECT_EQ(anvil->heat, 7);
    EXPECT_EQ(heat.Name(), "Heat");
}

TEST_F(SceneTest, ACloneThatStillPointsIntoItsTemplateIsCaught) {
#ifndef ANVIL_CHECKED
    // Skipping returns from the test at once, so without ANVIL_CHECKED the loop below does not
    // run.
    GTEST_SKIP() << "clone checks are built only outside Release";
#endif
    // A template of a few parts, and one of more parts than a clone's check keeps on the stack.
    for (int extraParts : {0, 40}) {
        SCOPED_TRACE(extraParts);
        GameObject* templateRoot = nullptr;
        scene.Load([&](Scene& s) {
            templateRoot = &s.CreateTemplate("Anvil");
            Anvil& anvil = templateRoot->AddComponent<Anvil>();
            // With 0 extra parts the template has two objects, the root and Spark; with 40 it has
            // 42.
            for (int i = 0; i < extraParts; ++i) s.CreateObject("Part", templateRoot);
            // Since Bind does not list spark, the clone keeps the address of the template's child,
            // which is the mistake the check must report.
            anvil.spark = &s.CreateObject("Spark", templateRoot);
        });
        try {
            scene.Clone(*templateRoot);
            // Records the failure without leaving the test, so the larger template is still tried.
            ADD_FAILURE() << "a pointer into the template went unnoticed";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("clone of Anvil: Anvil still points into its template"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(SceneTest, ClassSlotsAreSetAtCreationAndClearedAtRemoval) {
    GameObject* object = nullptr;
    scene.Load([&](Scene& s) {
        object = &s.CreateObject("Forge");
        object->AddComponent<Anvil>();
        // Runs inside the build, after the component was added: adding it must not fill the slot
        // yet.
        EXPECT_EQ(Anvil::Instance, nullptr) << "set before creation";
    });
    EXPECT_EQ(Anvil::Instance, object->GetComponent<Anvil>());
    scene.Restart();
    // The object is looked up again by path because the pointer taken during the first build
    // belongs to the scene before the restart.
    EXPECT_EQ(Anvil::Instance, scene.FindPath("Forge")->GetComponent<Anvil>()) << "the new scene's anvil holds the slot";
    scene.Remove(*scene.FindPath("Forge"));
    // The slot is checked after a frame has run, not straight after Remove.
    Frames(1);
    EXPECT_EQ(Anvil::Instance, nullptr);
}

TEST_F(SceneTest, ADerivedClassWithoutItsOwnBindTakesItsBasesTable) {
    const ClassBindings& table = BindingsOf<BigAnvil>();
    EXPECT_NE(table.FindField("strikes"), nullptr);
    EXPECT_NE(table.FindOperation("Strike"), nullptr);
    // Anvil::Bind does not list "enabled", so finding it shows that the table also holds fields
    // bound outside Anvil.
    EXPECT_NE(table.FindField("enabled"), nullptr);
}

TEST_F(SceneTest, OnlyTheCallsAClassOverridesAreWanted) {
    // These components are in no scene: the mask depends on the class, not on being attached to an
    // object.
    Quiet quiet;
    Busy busy;
    Recorder recorder;
    EXPECT_EQ(quiet.CallsWanted(), 0);
    EXPECT_EQ(busy.CallsWanted(), Component::kFrameCall);
    EXPECT_EQ(recorder.CallsWanted(), Component::kFrameCall | Component::kFixedStepCall);
    Busy* live = nullptr;
    scene.Load([&](Scene& s) { live = &s.CreateObject("Busy").AddComponent<Busy>(); });
    Frames(3);
    // Three frames must give exactly three calls, so loading may not add one of its own.
    EXPECT_EQ(live->frames, 3);
}

}  // namespace
}  // namespace anvil::testing
