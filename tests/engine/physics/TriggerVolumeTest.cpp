/*
 * Checks how trigger volumes meet: which shapes overlap, and when the system reports an entry to
 * the two objects concerned. The scene tests place objects, run frames so that fixed steps happen,
 * and then read the names their components wrote down. An entry is due when a pair overlaps that
 * did not overlap at the step before, so a pair must part, or be switched off, before it can be
 * heard again. One long test compares the system with a plain check of pairs under random changes,
 * and a table of cases covers the ways a shape can change between steps.
 */
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <functional>

#include "../scene/SceneFixture.h"

namespace anvil::testing {
namespace {

class Meetings : public ComponentOf<Meetings> {
public:
    static constexpr std::string_view kTypeName = "Meetings";
    std::vector<std::string> met;
    // Writes down names in the order they are told, repeats included, so a test can check both who
    // was met and how often.
    void OnTriggerEntry(TriggerVolume& other) override { met.push_back(other.Object().Name()); }
};

// Meets once, then stops meeting anything: switches its own volume off.
class MeetsOnce : public ComponentOf<MeetsOnce> {
public:
    static constexpr std::string_view kTypeName = "MeetsOnce";
    // Runs while the system is still reporting, so the volume goes off between the two halves of
    // one meeting.
    void OnTriggerEntry(TriggerVolume&) override { Object().GetComponent<TriggerVolume>()->SetEnabled(false); }
};

class TriggerTest : public ::testing::Test {
protected:
    Log log;
    Random random{42};
    Input input;
    TriggerSystem triggers;  // outlives the scene, which tells it when it ends
    // The services are handed over as pointers, so the log, the random source and the input are
    // declared before the scene and destroyed after it.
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
            // The mask has one bit per layer, and both volumes must accept the other's layer. The
            // chest refuses the fighter here even though the fighter's own mask is left at its
            // default.
            box.collidesWith = 1u << 2;  // meets only its own layer
            chest->AddComponent<Meetings>();
        });
    }
    void MoveTo(float z) {
        // Sets the position in one jump. Overlaps are looked for in fixed steps and not at the
        // move itself, so frames are run before a test reads what was met.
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
    // At 7 the capsule begins at 6.5 and the box ends at 5.5, so the pair has parted and the
    // return to 5 is a new entry.
    MoveTo(7);
    MoveTo(5);
    EXPECT_EQ(Met(mover).size(), 2u);  // left and came back
}

TEST_F(TriggerTest, LayersAndDisabledVolumesDoNotMeet) {
    // The jump from 0 to 10 passes the enemy at 5 without meeting it, since overlaps are tested
    // where a volume stands and not along its way. The empty list checked further down relies on
    // this.
    MoveTo(10);
    EXPECT_TRUE(Met(chest).empty());  // the chest meets only its own layer
    MoveTo(2);
    wall->GetComponent<TriggerVolume>()->SetEnabled(false);
    MoveTo(5);
    EXPECT_TRUE(Met(mover).empty());
    // Nothing moves here: the fighter already stands in the wall, and switching the volume on is
    // enough to make an entry.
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
    // No trigger system is added and no frame is run; the scene just provides objects with
    // positions, and VolumesOverlap is called directly.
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
    // The pairs sit just inside and just outside touching distance. Default boxes and capsules
    // part between 0.9 and 1.1 sideways, and stacked capsules between 1.9 and 2.1. In the last
    // case the box hangs above and diagonally off the rounded top of the capsule.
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

// Writes every entry it hears of into a log shared by all volumes.
class EntryLog : public ComponentOf<EntryLog> {
public:
    static constexpr std::string_view kTypeName = "EntryLog";
    // The list belongs to the test. The pointer must be set before the first entry arrives,
    // because the callback writes through it.
    explicit EntryLog(std::vector<std::string>* log = nullptr) : log(log) {}
    std::vector<std::string>* log;
    void OnTriggerEntry(TriggerVolume& other) override { log->push_back(Object().Name() + ">" + other.Object().Name()); }
};

// Volumes wander, turn, grow, change layers and switch on and off, some under
// a moving parent and some standing still; the entries heard are exactly
// those that testing every pair at every step gives.
TEST(TriggerSystemMeetings, AreThoseOfEveryPairTestedAtEveryStep) {
    Log log;
    Random random{7};
    Input input;
    TriggerSystem triggers;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
    scene.AddSystem(&triggers);
    std::vector<std::string> heard;
    std::vector<TriggerVolume*> volumes;
    GameObject* carrier = nullptr;
    scene.Load([&](Scene& s) {
        carrier = &s.CreateObject("Carrier");
        for (int i = 0; i < 14; ++i) {
            // Volumes 3, 7 and 11 hang under the carrier and move with it. The grid is five wide:
            // volume 7 starts in column 2 of row 1, at (3, 0, 2).
            GameObject& o = s.CreateObject("V" + std::to_string(i), i % 4 == 3 ? carrier : nullptr);
            o.SetPosition({static_cast<float>(i % 5) * 1.5f, 0, static_cast<float>(i / 5) * 2.0f});
            auto& v = o.AddComponent<TriggerVolume>();
            v.shape = i % 3 == 0 ? TriggerVolume::Shape::Capsule : TriggerVolume::Shape::Box;
            // Kept off during the load so that the order of switching on is set by the loop below
            // and not by the load.
            v.SetEnabled(false);
            o.AddComponent<EntryLog>(&heard);
            volumes.push_back(&v);
        }
    });
    // Switched on after the load, so they are met in this order.
    std::vector<TriggerVolume*> order;
    for (TriggerVolume* v : volumes) {
        v->SetEnabled(true);
        order.push_back(v);
    }

    // A generator apart from the scene's, so the sequence of changes does not depend on what the
    // scene draws.
    Random moves{11};
    // The pairs that overlapped at the last step. An entry is expected for a pair that is in the
    // new list and not in this one.
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> was;
    std::vector<std::string> expected;
    int entries = 0;
    for (int frame = 0; frame < 900; ++frame) {
        auto pick = [&]() -> TriggerVolume& { return *volumes[static_cast<size_t>(moves.RandInt(0, 14))]; };
        // The roll picks one kind of change per frame. From 0.85 up nothing is touched, so the
        // system also has to get frames without a change right.
        float roll = moves.RandFloat(0, 1);
        TriggerVolume& v = pick();
        GameObject& o = v.Object();
        if (roll < 0.35f) {
            o.SetPosition(o.Position() + Vec3{moves.RandFloat(-0.6f, 0.6f), moves.RandFloat(-0.3f, 0.3f), moves.RandFloat(-0.6f, 0.6f)});
        } else if (roll < 0.45f) {
            carrier->SetPosition(carrier->Position() + Vec3{moves.RandFloat(-0.5f, 0.5f), 0, moves.RandFloat(-0.5f, 0.5f)});
        } else if (roll < 0.5f) {
            carrier->SetLocalEuler({0, moves.RandFloat(-90, 90), 0});
        } else if (roll < 0.55f) {
            o.SetLocalEuler({moves.RandFloat(-40, 40), moves.RandFloat(-90, 90), 0});
        } else if (roll < 0.6f) {
            o.SetLocalScale(Vec3{1, 1, 1} * moves.RandFloat(0.5f, 1.8f));
        } else if (roll < 0.65f) {
            v.radius = moves.RandFloat(0.2f, 0.9f);
            v.size = {moves.RandFloat(0.5f, 2), 1, moves.RandFloat(0.5f, 2)};
        } else if (roll < 0.68f) {
            v.centre = {0, 0, moves.RandFloat(-1, 1)};
        } else if (roll < 0.72f) {
            v.layer = moves.RandInt(0, 3);
            // The narrow mask accepts layers 0 and 2 and refuses layer 1.
            v.collidesWith = moves.RandInt(0, 2) ? ~0u : 0b101u;
        } else if (roll < 0.8f) {
            v.SetEnabled(!v.Enabled());
            // A volume switched on again goes to the end of the order, and its pairs are
            // forgotten. Both are needed: an overlap that is still there counts as a new entry,
            // and the pair may now stand the other way round, which the search in was would not
            // recognise.
            std::erase(order, &v);
            if (v.Enabled()) order.push_back(&v);
            std::erase_if(was, [&](auto& p) { return p.first == &v || p.second == &v; });
        } else if (roll < 0.85f) {
            // Writes the position it already has, which must not be taken for a meeting or a
            // parting.
            o.SetPosition(o.Position());
        }
        // A frame may take a number of fixed steps other than one, so the expected entries are
        // worked out once per step taken. Objects do not move between the steps of one frame, so a
        // second step adds nothing new.
        const uint64_t steps = scene.GetTime().fixedStepCount;
        scene.Frame(kFrame);
        for (uint64_t k = steps; k < scene.GetTime().fixedStepCount; ++k) {
            std::vector<std::pair<TriggerVolume*, TriggerVolume*>> now;
            for (size_t i = 0; i < order.size(); ++i)
                for (size_t j = i + 1; j < order.size(); ++j) {
                    TriggerVolume* a = order[i];
                    TriggerVolume* b = order[j];
                    // Both masks must agree. With a on layer 1 and b accepting 0b101, the test
                    // gives 0b101 & 0b010 = 0 and the pair is passed over.
                    if (!(a->collidesWith & (1u << b->layer)) || !(b->collidesWith & (1u << a->layer))) continue;
                    if (VolumesOverlap(*a, *b)) now.emplace_back(a, b);
                }
            for (auto& p : now)
                if (std::find(was.begin(), was.end(), p) == was.end()) {
                    // The volume switched on earlier hears of the meeting first. The order matters
                    // because the lists are compared as sequences.
                    expected.push_back(p.first->Object().Name() + ">" + p.second->Object().Name());
                    expected.push_back(p.second->Object().Name() + ">" + p.first->Object().Name());
                    ++entries;
                }
            was = std::move(now);
        }
        // Compares the whole history after each frame and stops at the first difference, so the
        // frame named is the one where the two went apart.
        ASSERT_EQ(heard, expected) << "at frame " << frame;
    }
    EXPECT_GT(entries, 40) << "the wandering should make and break many overlaps";
}

// A volume whose shape is kept from the last step must still be seen to
// move, grow or come back however that happens. The target is a unit box at
// the origin; the volume "V" sits under a parent; "Other" is a second parent.
// Each case counts the entries the target has heard before and after a change.
TEST(TriggerSystemKeptShapes, ChangesFromEveryDirectionAreSeen) {
    // What a case may change. The pointers belong to the scene of the current case, and frames
    // lets a change run steps in the middle of its work.
    struct Rig {
        GameObject* parent;
        GameObject* object;
        TriggerVolume* volume;
        GameObject* other;
        std::function<void()> frames;
    };
    using S = TriggerVolume::Shape;
    struct Case {
        const char* name;
        S shape;
        Vec3 parentAt, localAt;
        std::function<void(Rig&)> change;
        // Totals heard by the target, not differences: 1 and 2 mean one entry before the change
        // and one more after it.
        size_t before, after;
    };
    // V starts at parentAt plus localAt, and the target's face is at 0.5. In the second case V is
    // at 1.5 + 1.5 = 3, and half a turn of the parent brings it to 1.5 - 1.5 = 0. Shrinking the
    // parent to a tenth brings a local 3 to 0.3.
    const Case cases[] = {
        {"the parent moves it onto the target", S::Box, {0, 0, 3}, {}, [](Rig& r) { r.parent->SetPosition({0, 0, 0.5f}); }, 0, 1},
        {"the parent turns it onto the target", S::Box, {0, 0, 1.5f}, {0, 0, 1.5f},
         [](Rig& r) { r.parent->SetLocalEuler({0, 180, 0}); }, 0, 1},
        {"the parent shrinks it onto the target", S::Box, {}, {0, 0, 3}, [](Rig& r) { r.parent->SetLocalScale({0.1f, 0.1f, 0.1f}); }, 0, 1},
        {"the parent's scale widens a capsule", S::Capsule, {0, 0, 1.5f}, {}, [](Rig& r) { r.parent->SetLocalScale({3, 1, 3}); }, 0, 1},
        {"its box grows", S::Box, {}, {0, 0, 3}, [](Rig& r) { r.volume->size = {1, 1, 6}; }, 0, 1},
        {"its centre moves", S::Box, {}, {0, 0, 3}, [](Rig& r) { r.volume->centre = {0, 0, -3}; }, 0, 1},
        {"its capsule's radius grows", S::Capsule, {}, {0, 0, 1.5f}, [](Rig& r) { r.volume->radius = 1.2f; }, 0, 1},
        {"it turns into a capsule", S::Box, {}, {0, 0, 1.2f}, [](Rig& r) {
             // As a box at 1.2 it began at 0.7, short of the target. With a radius of 0.8 the
             // capsule reaches 0.4, inside the face at 0.5.
             r.volume->shape = S::Capsule;
             r.volume->radius = 0.8f;
         }, 0, 1},
        {"it moves while switched off and is switched on", S::Box, {}, {0, 0, 3},
         [](Rig& r) {
             r.volume->SetEnabled(false);
             r.object->SetPosition({});
             // Steps pass while V stands on the target switched off, and must report nothing.
             // Switching it on then has to use the new place, not the one it was last seen at.
             r.frames();
             r.volume->SetEnabled(true);
         }, 0, 1},
        {"it is switched off and on again on the target", S::Box, {}, {},
         [](Rig& r) {
             r.volume->SetEnabled(false);
             // Without steps in between, the system would have no step at which the volume was
             // off.
             r.frames();
             r.volume->SetEnabled(true);
         }, 1, 2},
        {"its object is deactivated and activated on the target", S::Box, {}, {},
         [](Rig& r) {
             // The volume's own switch stays on here; it is the object that goes out of play and
             // returns.
             r.object->SetActive(false);
             r.frames();
             r.object->SetActive(true);
         }, 1, 2},
        {"it leaves for a step and comes back", S::Box, {}, {},
         [](Rig& r) {
             r.object->SetPosition({0, 0, 5});
             r.frames();
             r.object->SetPosition({});
         }, 1, 2},
        {"it leaves and comes back between two steps", S::Box, {}, {},
         [](Rig& r) {
             r.object->SetPosition({0, 0, 5});
             // Back before a step has run, so no step saw the pair apart and the count stays at 1.
             r.object->SetPosition({});
         }, 1, 1},
        {"its layers part it from the target for a step", S::Box, {}, {},
         [](Rig& r) {
             // The shapes stay where they are. An empty mask alone has to end the overlap, so that
             // restoring it makes a new entry.
             r.volume->collidesWith = 0;
             r.frames();
             r.volume->collidesWith = ~0u;
         }, 1, 2},
        {"it moves under a parent that keeps its place", S::Box, {}, {0, 0, 3},
         [](Rig& r) { r.object->SetParent(r.other, true); }, 0, 0},
        {"it moves under a parent that does not keep its place", S::Box, {}, {0, 0, 3},
         [](Rig& r) { r.object->SetParent(r.other, false); }, 0, 1},
        {"its new parent moves it onto the target", S::Box, {}, {0, 0, 3},
         [](Rig& r) {
             // V stays at 3 in the world, which is 6 from its new parent at -3. Moving that parent
             // to -6 brings V to 0, onto the target.
             r.object->SetParent(r.other, true);
             r.frames();
             r.other->SetPosition({0, 0, -6});
         }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a list of entries starts empty and no shape is carried over
        // from the case before.
        Log log;
        Random random{3};
        Input input;
        TriggerSystem triggers;
        Scene scene{Services{&log, &random, nullptr, nullptr, &input}};
        scene.AddSystem(&triggers);
        Rig rig{};
        GameObject* target = nullptr;
        scene.Load([&](Scene& s) {
            target = &s.CreateObject("Target");
            target->AddComponent<TriggerVolume>();
            target->AddComponent<Meetings>();
            rig.parent = &s.CreateObject("Parent");
            rig.parent->SetPosition(c.parentAt);
            rig.object = &s.CreateObject("V", rig.parent);
            rig.object->SetLocalPosition(c.localAt);
            rig.volume = &rig.object->AddComponent<TriggerVolume>();
            rig.volume->shape = c.shape;
            rig.other = &s.CreateObject("Other");
            // At -3 the second parent tells the two ways of reparenting apart: V with its local 3
            // kept lands at 0 on the target, while V with its world place kept stays at 3. Neither
            // parent has a volume, so they cannot be met themselves.
            rig.other->SetPosition({0, 0, -3});
        });
        rig.frames = [&] {
            for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
        };
        rig.frames();
        // A reference to the live list, read once before the change and again after it.
        auto& met = target->GetComponent<Meetings>()->met;
        ASSERT_EQ(met.size(), c.before);
        c.change(rig);
        rig.frames();
        // Compares names as well as the count: two entries must read V, V.
        EXPECT_EQ(met, std::vector<std::string>(c.after, "V"));
    }
}

}  // namespace
}  // namespace anvil::testing
