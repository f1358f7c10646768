// A burst's specks fly from the frame after it plays (or the same frame, when
// it comes later in the frame's calls than what played it), and end after
// their lifetime; a burst that has ended, or never played, plays again the same way.
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFixture.h"
#include "engine/world/Visuals.h"

namespace anvil::testing {
namespace {

// Runs the action set for its next frame call, once.
class Player : public ComponentOf<Player> {
public:
    static constexpr std::string_view kTypeName = "Player";
    std::function<void()> onFrame;
    void OnFrame() override {
        if (auto action = std::exchange(onFrame, nullptr)) action();
    }
    static void Bind(Binder<Player>) {}
};

std::vector<Vec3> Specks(const ParticleBurst& burst) {
    std::vector<ParticleDraw> drawn;
    burst.Gather(drawn);
    std::vector<Vec3> at;
    for (const ParticleDraw& d : drawn) at.push_back(d.position);
    return at;
}

bool AllAt(const std::vector<Vec3>& specks, Vec3 point) {
    for (Vec3 p : specks)
        if (!(p == point)) return false;
    return true;
}

class ParticleBurstTest : public SceneTest {
protected:
    const Vec3 origin{1, 2, 3};
    Player* before = nullptr;  // earlier in creation order than the burst
    ParticleBurst* burst = nullptr;
    Player* after = nullptr;

    // A new scene each time: before, the burst, after.
    void Build(std::function<void(ParticleBurst&)> setUp) {
        setUp_ = std::move(setUp);
        if (built_) return scene.Restart();
        built_ = true;
        scene.Load([this](Scene& s) {
            before = &s.CreateObject("Before").AddComponent<Player>();
            GameObject& o = s.CreateObject("Burst");
            o.SetLocalPosition(origin);
            burst = &o.AddComponent<ParticleBurst>();
            burst->count = 8;
            burst->lifetime = 0.5f;
            setUp_(*burst);
            after = &s.CreateObject("After").AddComponent<Player>();
        });
    }

    // The specks have all ended within their lifetime and the burst stays put.
    void ExpectEnds(const char* when) {
        Frames(40);
        EXPECT_FALSE(burst->IsPlaying()) << when;
        EXPECT_TRUE(Specks(*burst).empty()) << when;
        Frames(5);
        EXPECT_FALSE(burst->IsPlaying()) << when;
    }

private:
    std::function<void(ParticleBurst&)> setUp_;
    bool built_ = false;
};

TEST_F(ParticleBurstTest, SpecksFlyFromTheFrameAfterThePlayOrTheSameOneWhenTheBurstComesLater) {
    struct Case {
        const char* name;
        bool playOnCreate;
        bool playWhileBuilding;
        // Plays the burst in the frame that follows a few idle ones; empty: not played then.
        std::function<void()> play;
        bool movesInThePlayFrame;
    };
    const Case cases[] = {
        {"played on creation", true, false, nullptr, true},
        {"played while the scene is built", false, true, nullptr, true},
        {"played from outside the frame", false, false, [this] { burst->Play(); }, true},
        {"played by a frame call before the burst's", false, false,
         [this] { before->onFrame = [this] { burst->Play(); }; }, true},
        {"played by a frame call after the burst's", false, false,
         [this] { after->onFrame = [this] { burst->Play(); }; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Build([&](ParticleBurst& b) {
            b.playOnCreate = k.playOnCreate;
            if (k.playWhileBuilding) b.Play();
        });
        if (k.play) {
            Frames(5);  // resting, never played
            EXPECT_FALSE(burst->IsPlaying());
            k.play();
        }
        Frames(1);
        ASSERT_TRUE(burst->IsPlaying());
        EXPECT_EQ(burst->BurstsPlayed(), 1);
        const std::vector<Vec3> first = Specks(*burst);
        ASSERT_EQ(first.size(), 8u);
        EXPECT_EQ(!AllAt(first, origin), k.movesInThePlayFrame);
        Frames(1);
        EXPECT_NE(Specks(*burst), first) << "moving";
        ExpectEnds("after the first play");

        // Played again after resting: flies the same way.
        before->onFrame = [&] { burst->Play(); };
        Frames(1);
        EXPECT_EQ(burst->BurstsPlayed(), 2);
        const std::vector<Vec3> second = Specks(*burst);
        ASSERT_EQ(second.size(), 8u);
        EXPECT_FALSE(AllAt(second, origin));
        Frames(1);
        EXPECT_NE(Specks(*burst), second) << "moving";
        ExpectEnds("after the second play");
    }
}

TEST_F(ParticleBurstTest, ABurstThatRemovesItselfGoesOnlyOnceItsPlayedSpecksHaveEnded) {
    Build([](ParticleBurst& b) { b.removeWhenDone = true; });
    Frames(10);
    ASSERT_NE(scene.FindPath("Burst"), nullptr) << "never played: stays";
    burst->Play();
    Frames(2);
    ASSERT_NE(scene.FindPath("Burst"), nullptr) << "in flight: stays";
    Frames(40);
    EXPECT_EQ(scene.FindPath("Burst"), nullptr);
}

TEST_F(ParticleBurstTest, ADisabledBurstHoldsItsSpecksAndFliesOnOnceEnabled) {
    Build([](ParticleBurst&) {});
    Frames(2);
    burst->Play();
    Frames(1);
    burst->SetEnabled(false);
    const std::vector<Vec3> held = Specks(*burst);
    Frames(60);
    EXPECT_EQ(Specks(*burst).size(), held.size());
    EXPECT_EQ(Specks(*burst)[0].y, held[0].y);
    burst->SetEnabled(true);
    Frames(1);
    EXPECT_NE(Specks(*burst)[0].y, held[0].y);
    ExpectEnds("after flying on");
}

}  // namespace
}  // namespace anvil::testing
