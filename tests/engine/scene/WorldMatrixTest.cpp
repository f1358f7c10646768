// A world matrix kept between reads must never outlive a write to any
// transform above it: after each kind of write, the child's world position is
// what the chain of local transforms gives.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/GameObject.h"

namespace anvil::testing {
namespace {

// Recurses up to the top and multiplies on the way back, parent on the left: root, then arm, then
// hand. It asks only for local matrices, never a world matrix, so a stale kept one cannot leak
// into the expected value.
Mat4 ChainOf(const GameObject& o) { return o.Parent() ? ChainOf(*o.Parent()) * o.LocalMatrix() : o.LocalMatrix(); }
// Combines local scales from the top down, with no rotation entering the result, as the expected
// value for LossyScale.
Vec3 ScaleOf(const GameObject& o) { return o.Parent() ? Scale(ScaleOf(*o.Parent()), o.LocalScale()) : o.LocalScale(); }
// Sends the local position through the parent's chain instead of reading a translation out of the
// object's own matrix. An object without a parent returns its local position with no arithmetic,
// which matters because results are compared bit for bit.
Vec3 FromTheChain(const GameObject& o) { return o.Parent() ? ChainOf(*o.Parent()).TransformPoint(o.LocalPosition()) : o.LocalPosition(); }

// Moves an object only when something reads it.
struct PoseOwed final : DeferredPose {
    // Not owned. In the second test a null here means that no pose has been handed out since the
    // last settleAll.
    GameObject* object = nullptr;
    Vec3 to{};
    void Settle() override {
        // The debt is withdrawn before the position is written, so the object no longer counts as
        // owing this pose while it is being moved.
        object->DeferPose(nullptr);
        object->SetLocalPosition(to);
    }
};

// The rows share one scene and run in order, each starting from what the previous one left. Two
// rows depend on this plainly: the arm goes under Other, and the next row brings it back to Root.
TEST_F(SceneTest, AKeptWorldMatrixFollowsEveryWriteAbove) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& arm = scene.CreateObject("Arm", &root);
    GameObject& hand = scene.CreateObject("Hand", &arm);
    GameObject& other = scene.CreateObject("Other");
    // The offset from the arm is what makes the arm's turns and scales visible. A hand at the
    // arm's origin would stay in place under both, and those rows would prove nothing.
    hand.SetLocalPosition({0, 0, 1});
    other.SetLocalPosition({5, 0, 0});

    // Declared outside the rows because the arm holds a pointer to it after the write has
    // returned, until a read settles it.
    PoseOwed pose;
    const struct {
        const char* what;
        std::function<void()> write;
    } writes[] = {
        {"local position above", [&] { arm.SetLocalPosition({1, 2, 3}); }},
        {"local scale two above", [&] { root.SetLocalScale({2, 2, 2}); }},
        {"local rotation above", [&] { arm.SetLocalEuler({0, 90, 0}); }},
        {"world position above", [&] { arm.SetPosition({-4, 0, 0}); }},
        {"world rotation above", [&] { root.SetRotation(Quat::Euler({30, 0, 0})); }},
        {"look above", [&] { arm.LookAt({0, 10, 0}); }},
        {"a new parent above", [&] { arm.SetParent(&other, false); }},
        {"a new parent keeping the place", [&] { arm.SetParent(&root, true); }},
        {"its own local rotation", [&] { hand.SetLocalRotation(Quat::Euler({0, 0, 45})); }},
        {"its own local position", [&] { hand.SetLocalPosition({2, 0, 1}); }},
        {"a pose owed above", [&] {
             pose.object = &arm;
             // Worked out before the pose is owed, because reading the local position is itself a
             // read that settles one.
             pose.to = arm.LocalPosition() + Vec3{0, 0, 2};
             arm.DeferPose(&pose);
         }},
        {"to the top of the scene, read there, and back", [&] {
             const Vec3 local = hand.LocalPosition();
             // At the top of the scene the hand's world position is just its local one. The read
             // that follows keeps that value, which is wrong again once the arm is back above it.
             hand.SetParent(nullptr, false);
             (void)hand.Position();
             hand.SetParent(&arm, false);
             hand.SetLocalPosition(local);
         }},
        {"a move above, read below, and back", [&] {
             // The arm ends exactly where it began, but the hand was read in between. A matrix
             // kept from that moment would put the hand where the arm no longer is.
             const Vec3 was = arm.LocalPosition();
             arm.SetLocalPosition(was + Vec3{0, 3, 0});
             (void)hand.Position();
             arm.SetLocalPosition(was);
         }},
        {"the value it holds, written above", [&] { root.SetLocalPosition(root.LocalPosition()); }},
        {"two above, one read between", [&] {
             // This write leaves both arm and hand out of date, and the read then refreshes the
             // arm alone. The write to the arm must still reach the hand, which has been out of
             // date all along.
             root.SetLocalPosition({0, 1, 0});
             (void)arm.Position();
             arm.SetLocalScale({1, 3, 1});
         }},
        {"a new parent worked out in the same step as the old", [&] {
             GameObject& left = scene.CreateObject("Left");
             GameObject& right = scene.CreateObject("Right");
             // Left and Right differ only in x, by 14, so a hand still using Left's matrix after
             // the second move is off by that much.
             left.SetLocalPosition({-7, 0, 0});
             right.SetLocalPosition({7, 0, 0});
             arm.SetParent(&left, false);
             (void)hand.Position();
             (void)right.Position();
             arm.SetParent(&right, false);
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const Vec3 before = hand.Position();  // read, and kept
        // A second read with no write between must give the same value as the first.
        EXPECT_EQ(hand.Position().x, before.x);
        w.write();
        const Vec3 now = hand.Position(), expected = FromTheChain(hand);
        // Compared as bytes, so even a last-bit difference or a zero of the other sign fails. The
        // engine therefore has to multiply in the same order as the helpers above.
        EXPECT_EQ(std::memcmp(&now, &expected, sizeof now), 0)
            << now.x << "," << now.y << "," << now.z << " against " << expected.x << "," << expected.y << "," << expected.z;
    }
}

// A write marks the written object's subtree and stops at the first object
// already marked; every way of reading part of a chain between two writes
// must leave each level reading what its chain of local transforms gives, and
// a world stamp that moved whenever its matrix did.
TEST_F(SceneTest, EveryLevelFollowsTwoWritesWithAPartialReadBetween) {
    // Turned, so that moving an object under it while keeping its place gives the object a
    // different local transform.
    GameObject& elsewhere = scene.CreateObject("Elsewhere");
    elsewhere.SetLocalEuler({0, 60, 0});
    std::vector<GameObject*> chain{&scene.CreateObject("L0")};
    // Four levels, L0 to L3, each the child of the one before.
    for (int i = 1; i < 4; ++i) chain.push_back(&scene.CreateObject("L" + std::to_string(i), chain.back()));
    PoseOwed pose;
    // Shared by the writes and never reset, so a later write brings a new value instead of
    // repeating one that would leave the matrix as it was.
    float step = 0;
    const struct {
        const char* what;
        std::function<void(GameObject&)> write;
    } writes[] = {
        {"moved", [&](GameObject& o) { o.SetLocalPosition(o.LocalPosition() + Vec3{0.5f, 0, ++step}); }},
        {"turned", [&](GameObject& o) { o.SetLocalEuler({0, 0, 10 + ++step}); }},
        {"scaled", [&](GameObject& o) { o.SetLocalScale({1, 1 + ++step * 0.125f, 2}); }},
        {"owed a pose", [&](GameObject& o) {
             // There is a single PoseOwed. Pointing it at a second object while the first still
             // owes it would make the first one's read move the wrong object, so the write is
             // skipped.
             if (pose.object && pose.object->PoseOwed()) return;  // one pose owed at a time
             pose.object = &o;
             pose.to = o.LocalPosition() + Vec3{0, ++step, 0};
             o.DeferPose(&pose);
         }},
        {"moved under another parent and back", [&](GameObject& o) {
             GameObject* was = o.Parent();
             // Going out keeps the world place and coming back keeps the local transform worked
             // out there, so the object does not return to where it was. For L0 the old parent is
             // null, which puts it back at the top.
             o.SetParent(&elsewhere, true);
             (void)o.Position();
             o.SetParent(was, false);
         }},
    };
    const struct {
        const char* what;
        std::function<void(const GameObject&)> read;
    } reads[] = {
        {"nothing read", [](const GameObject&) {}},
        {"its position", [](const GameObject& o) { (void)o.Position(); }},
        {"its world matrix", [](const GameObject& o) { (void)o.WorldMatrix(); }},
        {"its lossy scale", [](const GameObject& o) { (void)o.LossyScale(); }},
    };
    auto settleAll = [&] {
        // Reading a local position settles a pose still owed, so the next round starts with none
        // and is free to owe one again.
        for (GameObject* o : chain) (void)o->LocalPosition();
        pose.object = nullptr;
    };
    // Five first writes, five second writes, four reads and four levels for each of the three
    // places make 5 * 5 * 4 * 4 * 4 * 4 = 6400 rounds.
    for (const auto& first : writes)
        for (const auto& second : writes)
            for (const auto& between : reads)
                for (size_t w1 = 0; w1 < chain.size(); ++w1)
                    for (size_t w2 = 0; w2 < chain.size(); ++w2)
                        for (size_t r = 0; r < chain.size(); ++r) {
                            SCOPED_TRACE(std::string(first.what) + " at " + std::to_string(w1) + ", " + between.what +
                                         " at " + std::to_string(r) + ", " + second.what + " at " + std::to_string(w2));
                            // Brings the position, matrix and scale of each level up to date, so
                            // that the first write has something kept to invalidate.
                            for (GameObject* o : chain) (void)o->Position(), (void)o->WorldMatrix(), (void)o->LossyScale();
                            std::vector<Mat4> worlds;
                            std::vector<uint64_t> stamps;
                            for (GameObject* o : chain) worlds.push_back(o->WorldMatrix()), stamps.push_back(o->WorldStamp());
                            first.write(*chain[w1]);
                            between.read(*chain[r]);
                            // Also reads one level further down, if there is one, leaving a
                            // refreshed pair in the middle of the chain with the levels below it
                            // untouched.
                            if (r + 1 < chain.size()) between.read(*chain[r + 1]);
                            second.write(*chain[w2]);
                            between.read(*chain[r]);
                            for (size_t i = 0; i < chain.size(); ++i) {
                                const GameObject& o = *chain[i];
                                const Vec3 now = o.Position(), expected = FromTheChain(o);
                                EXPECT_EQ(std::memcmp(&now, &expected, sizeof now), 0) << "level " << i;
                                const Mat4 world = o.WorldMatrix(), fromChain = ChainOf(o);
                                EXPECT_EQ(std::memcmp(&world, &fromChain, sizeof world), 0) << "level " << i;
                                const Vec3 scale = o.LossyScale(), scaleFromChain = ScaleOf(o);
                                EXPECT_EQ(std::memcmp(&scale, &scaleFromChain, sizeof scale), 0) << "level " << i;
                                // The check runs one way: a changed matrix needs a new stamp, but
                                // a stamp may move while the matrix stays the same.
                                if (std::memcmp(&world, &worlds[i], sizeof world) != 0) {
                                    EXPECT_NE(o.WorldStamp(), stamps[i]) << "level " << i;
                                }
                            }
                            settleAll();
                        }
}

// Placing an object in world space works from its parent's world matrix as
// it is now, however often the same object was placed before.
TEST_F(SceneTest, APlacementInTheWorldFollowsTheParentAsItIsNow) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& arm = scene.CreateObject("Arm", &root);
    GameObject& hand = scene.CreateObject("Hand", &arm);
    GameObject& other = scene.CreateObject("Other");
    other.SetLocalEuler({0, 30, 0});
    // The same target is used throughout, so a different local position can only come from a
    // change above the hand.
    const Vec3 target{1, 2, 3};

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"the parent moved", [&] { arm.SetLocalPosition({0, 0, 4}); }},
        {"the parent turned and scaled", [&] {
             arm.SetLocalEuler({0, 45, 10});
             arm.SetLocalScale({2, 1, 0.5f});
         }},
        {"one above the parent moved", [&] { root.SetLocalPosition({-3, 1, 0}); }},
        {"a new parent", [&] { hand.SetParent(&other, false); }},
        {"back under the first parent", [&] { hand.SetParent(&arm, false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Placed once under the parent as it was, so that anything kept from that placement is
        // there to go stale.
        hand.SetPosition(target);
        c.change();
        hand.SetPosition(target);
        const Vec3 local = hand.LocalPosition();
        // The parent's chain is inverted afresh. With the arm moved to {0, 0, 4} under an
        // untouched root, the target {1, 2, 3} becomes the local position {1, 2, -1}.
        const Vec3 expected = ChainOf(*hand.Parent()).AffineInverse().TransformPoint(target);
        EXPECT_EQ(std::memcmp(&local, &expected, sizeof local), 0)
            << local.x << "," << local.y << "," << local.z << " against " << expected.x << "," << expected.y << "," << expected.z;
    }
}

}  // namespace
}  // namespace anvil::testing
