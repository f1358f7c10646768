/*
 * Checks what the world view draws from. The first test changes a scene step by step and compares
 * the scene's kept lists of active components with a fresh walk over its live ones. The second
 * gathers a whole draw list and looks at its order and at the camera and light chosen. The third
 * follows a weapon trail's points frame by frame as it is switched on and off.
 */
#include "engine/world/Visuals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"
#include "engine/world/Camera.h"
#include "engine/world/WeaponTrail.h"

namespace anvil {
namespace {

using testing::Recorder;

// Kinds the world view draws, grouped as the draw list reads them, and one it does not.
const std::vector<std::vector<const void*>> kGroups = {
    {Solid::Tag()},     {ParticleBurst::Tag(), WeaponTrail::Tag()}, {WorldText::Tag()},
    {PointLight::Tag()}, {Camera::Tag()},                            {Recorder::Tag()},
};

// What a walk of every live component finds for a group.
std::vector<Component*> Walked(const Scene& scene, const std::vector<const void*>& tags) {
    std::vector<Component*> found;
    for (Component* c : scene.LiveComponents())
        if (c->IsActiveAndEnabled() && std::find(tags.begin(), tags.end(), c->ClassTag()) != tags.end())
            found.push_back(c);
    return found;
}

// Turns a list into text such as "Anvil.Solid Shelf.Solid ", so one comparison covers both members
// and order, and a failure shows names instead of addresses. The space after the last entry is
// part of the result.
std::string Describe(const std::vector<Component*>& components) {
    std::string out;
    for (const Component* c : components) out += c->Object().Name() + "." + std::string(c->TypeName()) + " ";
    return out;
}

class KeptClassListsTest : public testing::SceneTest {};

// Every change that can bring a component into or out of being active and
// enabled: the kept lists answer as a walk of the scene does after each, for
// the lists asked for before the scene was built and for one first asked for
// once it is running.
TEST_F(KeptClassListsTest, AnswerAsAWalkOfEveryComponentDoes) {
    // Called only to have these lists asked for before anything exists, so the results are
    // dropped. The bound leaves out the last group, Recorder, whose list is first asked for in the
    // loop over the steps.
    for (size_t g = 0; g + 1 < kGroups.size(); ++g) scene.ActiveOfClasses(kGroups[g]);
    GameObject* room = nullptr;
    GameObject* shelf = nullptr;
    GameObject* asleep = nullptr;
    GameObject* spark = nullptr;
    Solid* anvil = nullptr;
    Solid* offAtStart = nullptr;
    GameObject* pattern = nullptr;
    // The pointers are captured by reference because the steps below use them after the build. A
    // restart builds the scene again and sets them anew.
    scene.Load([&](Scene& s) {
        room = &s.CreateObject("Room");
        anvil = &s.CreateObject("Anvil", room).AddComponent<Solid>();
        s.CreateObject("Label", room).AddComponent<WorldText>().text = "hot";
        shelf = &s.CreateObject("Shelf", room);
        shelf->AddComponent<Solid>();
        shelf->AddComponent<Recorder>();
        s.CreateObject("Lamp", shelf).AddComponent<PointLight>();
        asleep = &s.CreateObject("Asleep");
        asleep->AddComponent<Solid>();
        asleep->AddComponent<ParticleBurst>();
        asleep->SetActive(false);
        spark = &s.CreateObject("Spark", room);
        spark->AddComponent<WeaponTrail>();
        offAtStart = &s.CreateObject("Off", room).AddComponent<Solid>();
        offAtStart->SetEnabled(false);
        s.CreateObject("Eye").AddComponent<Camera>();
        pattern = &s.CreateTemplate("Pattern");
        pattern->AddComponent<Solid>();
        pattern->AddComponent<ParticleBurst>();
    });
    // Set by the step that clones the template and read by the later one that removes the clone,
    // so those two must keep their order.
    GameObject* copy = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // The steps build on each other: each starts from the scene the one before it left, so moving
    // or dropping one changes what the later ones test.
    const std::vector<Step> steps = {
        {"as built", [] {}},
        {"a component switched off", [&] { anvil->SetEnabled(false); }},
        {"switched on again, now after a younger one", [&] { anvil->SetEnabled(true); }},
        {"one off from the start switched on", [&] { offAtStart->SetEnabled(true); }},
        {"a sleeping object wakes", [&] { asleep->SetActive(true); }},
        {"a parent deactivated", [&] { shelf->SetActive(false); }},
        {"a component added under the inactive parent", [&] { shelf->AddComponent<ParticleBurst>(); }},
        {"the parent reactivated", [&] { shelf->SetActive(true); }},
        {"a template cloned into the room", [&] { copy = &scene.Clone(*pattern, room); }},
        {"a subtree cloned", [&] { scene.Clone(*shelf); }},
        {"an object moved under an inactive one", [&] {
             // An earlier step woke this object. It has to sleep again first, or the move would
             // not take the spark's trail out of the active ones.
             asleep->SetActive(false);
             spark->SetParent(asleep, false);
         }},
        {"a component added to an active object", [&] { room->AddComponent<WeaponTrail>(); }},
        {"a cloned object removed", [&] {
             // The comparison comes after a further frame, and the copy is not used again.
             scene.Remove(*copy);
             Frames(1);
         }},
        {"a parent removed with what is under it", [&] {
             // Nothing may use the shelf after this until the restart has built a new one.
             scene.Remove(*shelf);
             Frames(1);
         }},
        {"the scene restarted", [&] { scene.Restart(); }},
        {"the restarted scene runs", [&] { Frames(2); }},
    };
    // All the groups are compared after each step, so a change that disturbs a list of another
    // kind is caught too.
    for (const Step& step : steps) {
        step.apply();
        for (const auto& tags : kGroups)
            EXPECT_EQ(Describe(scene.ActiveOfClasses(tags)), Describe(Walked(scene, tags))) << step.change;
    }
    // The comparisons above would also pass if both sides were wrong in the same way, so the final
    // answer is spelled out. After the restart the sleeping object and the one switched off are
    // out again, the clones are gone, and the template's own Solid does not count.
    EXPECT_EQ(Describe(scene.ActiveOfClasses(kGroups[0])), "Anvil.Solid Shelf.Solid ");
}

TEST_F(KeptClassListsTest, GatherKeepsCreationOrderAcrossKindsAndPicksOneCameraAndLight) {
    auto trail = [&](const char* name, Color color) {
        GameObject& o = scene.CreateObject(name);
        auto& t = o.AddComponent<WeaponTrail>();
        t.SetEmitting(true);
        t.color = color;
        return &o;
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    // The two trails are created on either side of the burst, so drawing one kind after the other
    // would give a different order from creation order.
    trail("First", red);
    GameObject& burstObject = scene.CreateObject("Burst");
    auto& burst = burstObject.AddComponent<ParticleBurst>();
    // With the same colour at start and end, the specks stay blue whatever their age.
    burst.color = burst.colorEnd = blue;
    burst.count = 4;
    trail("Last", green);

    auto camera = [&](const char* name, int priority, float x) {
        GameObject& o = scene.CreateObject(name);
        o.SetLocalPosition({x, 0, 0});
        o.AddComponent<Camera>().priority = priority;
    };
    // Two cameras share the highest priority to test the tie, and their x positions tell which one
    // was picked.
    camera("Low", 0, 0);
    camera("High", 2, 10);
    camera("HighToo", 2, 20);
    auto light = [&](float x) {
        GameObject& o = scene.CreateObject("Light");
        o.SetLocalPosition({x, 0, 0});
        return &o.AddComponent<PointLight>();
    };
    // From the chosen camera at x = 10 these lights are 10 and 1 away, and the one switched off is
    // 0 away. The intensities differ so that the result names its light.
    light(0)->intensity = 1;
    light(11)->intensity = 2;
    PointLight* nearest = light(10);
    nearest->intensity = 3;
    nearest->SetEnabled(false);

    // The specks and the trails' first points need a frame to appear before anything is gathered.
    burst.Play();
    Frames(1);
    DrawList list;
    GatherWorld(scene, 0.5f, list);

    // Neighbouring particles of one colour fold into a single entry, so the counts do not matter.
    // Alpha is set to 1 to compare colour alone. Drawing both trails first would give red, green,
    // blue.
    std::vector<Color> runs;
    for (const ParticleDraw& p : list.particles)
        if (runs.empty() || !(Color{p.color.r, p.color.g, p.color.b, 1} == runs.back()))
            runs.push_back({p.color.r, p.color.g, p.color.b, 1});
    EXPECT_EQ(runs, (std::vector<Color>{red, blue, green}));
    // The first camera of the highest priority, at x = 10; the nearest light switched on.
    EXPECT_FLOAT_EQ(list.camera.view.TransformPoint({10, 0, 0}).x, 0);
    // Intensity 2 belongs to the light at x = 11.
    EXPECT_EQ(list.light.pointIntensity, 2);
}

// A trail switched on, off while its points fade, and on again through its
// bound field: the points it draws follow its object's last positions.
TEST_F(KeptClassListsTest, ATrailKeepsItsObjectsRecentPathWhileEmittingAndFadesOnceOff) {
    GameObject& blade = scene.CreateObject("Blade");
    auto& trail = blade.AddComponent<WeaponTrail>();
    trail.lifetime = 0.09f;  // five and a bit frames: six points at most
    // Grows by one before each frame and is never reset, so a point's x is the number of the frame
    // that laid it.
    float x = 0;
    struct Step {
        std::function<void()> apply;
        int frames;
        size_t points;   // kept points after the frames
        float newestX;   // the newest point's x, when there is one
    };
    // Looked up before the steps because the last one switches the trail on through this field
    // instead of SetEmitting.
    const FieldBinding* emitting = trail.Bindings().FindField("emitting");
    ASSERT_NE(emitting, nullptr);
    // In the third step the trail has run for ten frames but keeps six points, x = 7 to 12. Three
    // frames after switching off, 10 to 12 are left, so the newest stays at 12 while the blade
    // moves on to 15.
    const Step steps[] = {
        {[] {}, 2, 0, 0},
        {[&] { trail.SetEmitting(true); }, 3, 3, 5},
        {[] {}, 7, 6, 12},
        {[&] { trail.SetEmitting(false); }, 3, 3, 12},
        {[] {}, 5, 0, 0},
        {[&] { ASSERT_TRUE(emitting->set(trail, Value{true})); }, 2, 2, 22},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].apply();
        for (int f = 0; f < steps[i].frames; ++f) {
            // The blade moves before the frame runs, so the point laid in that frame is at the new
            // position.
            blade.SetLocalPosition({++x, 0, 0});
            scene.Frame(testing::kFrame);
        }
        std::vector<ParticleDraw> drawn;
        trail.Gather(drawn);
        const size_t points = steps[i].points;
        // Each gap between neighbouring points gives three particles and the newest point one
        // more: 3 points draw 7, 6 draw 16. Zero needs its own case because points - 1 would wrap
        // round in an unsigned type.
        ASSERT_EQ(drawn.size(), points == 0 ? 0 : 3 * (points - 1) + 1) << "step " << i;
        if (points > 0) {
            // Particles run from the oldest point to the newest, so the last one sits on the
            // newest point.
            EXPECT_EQ(drawn.back().position.x, steps[i].newestX) << "step " << i;
        }
    }
    EXPECT_EQ(emitting->get(trail), Value{true});
}

}  // namespace
}  // namespace anvil
