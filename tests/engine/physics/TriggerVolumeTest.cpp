#include "engine/physics/TriggerVolume.h"

#include "../scene/SceneFixture.h"

namespace anvil::testing {
namespace {

class Meetings : public ComponentOf<Meetings> {
public:
    static constexpr std::string_view kTypeName = "Meetings";
    std::vector<std::string> met;
    void OnTriggerEntry(TriggerVolume& other) override { met.push_back(other.Object().Name()); }
};

// Meets once, then stops meeting anything: switches its own volume off.
class MeetsOnce : public ComponentOf<MeetsOnce> {
public:
    static constexpr std::string_view kTypeName = "MeetsOnce";
    void OnTriggerEntry(TriggerVolume&) override { Object().GetComponent<TriggerVolume>()->SetEnabled(false); }
};

class TriggerTest : public ::testing::Test {
protected:
    Log log;
    Random random{42};
    Input input;
    TriggerSystem triggers;  // outlives the scene, which tells it when it ends
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    GameObject* mover = nullptr;
    GameObject* wall = nullptr;
    GameObject* chest = nullptr;

    void SetUp() override {
        scene.AddSystem(&triggers);
        scene.Load([&](Scene& s) {
            mover = &s.CreateObject("Fighter");
            auto& capsule = mover->AddComponent<TriggerVolume>();
            capsule.shape = TriggerVolume::Shape::Capsule;
            capsule.radius = 0.5f;
            capsule.height = 2;
            mover->AddComponent<Meetings>();
            wall = &s.CreateObject("Enemy");
            wall->SetPosition({0, 0, 5});
            wall->AddComponent<TriggerVolume>();
            wall->AddComponent<Meetings>();
            chest = &s.CreateObject("Chest");
            chest->SetPosition({0, 0, 10});
            auto& box = chest->AddComponent<TriggerVolume>();
            box.layer = 2;
            box.collidesWith = 1u << 2;  // meets only its own layer
            chest->AddComponent<Meetings>();
        });
    }
    void MoveTo(float z) {
        mover->SetPosition({0, 0, z});
        Frames(2);
    }
    std::vector<std::string>& Met(GameObject* o) { return o->GetComponent<Meetings>()->met; }
};

TEST_F(TriggerTest, EntryIsReportedOnceOnBothSidesPerOverlap) {
    MoveTo(2);
    EXPECT_TRUE(Met(mover).empty());
    MoveTo(4.2f);  // capsule reaches 4.7, the box starts at 4.5
    EXPECT_EQ(Met(mover), std::vector<std::string>{"Enemy"});
    EXPECT_EQ(Met(wall), std::vector<std::string>{"Fighter"});
    MoveTo(4.6f);
    MoveTo(5.0f);
    EXPECT_EQ(Met(mover).size(), 1u);  // still overlapping: no new entry
    MoveTo(7);
    MoveTo(5);
    EXPECT_EQ(Met(mover).size(), 2u);  // left and came back
}

TEST_F(TriggerTest, LayersAndDisabledVolumesDoNotMeet) {
    MoveTo(10);
    EXPECT_TRUE(Met(chest).empty());  // the chest meets only its own layer
    MoveTo(2);
    wall->GetComponent<TriggerVolume>()->SetEnabled(false);
    MoveTo(5);
    EXPECT_TRUE(Met(mover).empty());
    wall->GetComponent<TriggerVolume>()->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(Met(mover), std::vector<std::string>{"Enemy"});
}

TEST_F(TriggerTest, BothSidesHearAnEntryWhenTheFirstSwitchesItsVolumeOff) {
    // Both quit at their first meeting, so whichever is told first switches off before the other is told.
    mover->AddComponent<MeetsOnce>();
    wall->AddComponent<MeetsOnce>();
    MoveTo(4.2f);
    EXPECT_EQ(Met(mover), std::vector<std::string>{"Enemy"});
    EXPECT_EQ(Met(wall), std::vector<std::string>{"Fighter"});
}

TEST(TriggerShapes, OverlapTests) {
    Log log;
    Random random;
    Input input;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    TriggerVolume *a = nullptr, *b = nullptr;
    scene.Load([&](Scene& s) {
        a = &s.CreateObject("A").AddComponent<TriggerVolume>();
        b = &s.CreateObject("B").AddComponent<TriggerVolume>();
    });
    struct Case {
        TriggerVolume::Shape sa, sb;
        Vec3 offset;
        bool overlap;
    };
    using S = TriggerVolume::Shape;
    for (Case c : {Case{S::Box, S::Box, {0.9f, 0, 0}, true}, Case{S::Box, S::Box, {1.1f, 0, 0}, false},
                   Case{S::Capsule, S::Capsule, {0.9f, 0, 0}, true}, Case{S::Capsule, S::Capsule, {1.1f, 0, 0}, false},
                   Case{S::Capsule, S::Capsule, {0, 1.9f, 0}, true}, Case{S::Capsule, S::Capsule, {0, 2.1f, 0}, false}, Case{S::Capsule, S::Box, {0.95f, 0, 0}, true},
                   Case{S::Capsule, S::Box, {0.75f, 1.8f, 0.75f}, false}}) {
        a->shape = c.sa;
        b->shape = c.sb;
        b->Object().SetPosition(c.offset);
        EXPECT_EQ(VolumesOverlap(*a, *b), c.overlap) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
    }
}

}  // namespace
}  // namespace anvil::testing
