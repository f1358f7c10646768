// Camera fitting, bars in the world, the furnace's flicker and sparks, window sounds and the
// smoothed look, each on a small scene of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "engine/scene/SceneFixture.h"  // tests/engine/scene
#include "game/presentation/CameraWidth.h"
#include "game/presentation/FurnaceLightController.h"
#include "game/presentation/LookAtTarget.h"
#include "game/presentation/OnWindowAppear.h"
#include "game/presentation/SFX.h"
#include "game/presentation/WorldBar.h"

namespace anvil::game {
namespace {

using anvil::testing::SceneTest;
using anvil::testing::kFrame;

// ---- CameraWidth ----

struct FitCase {
    const char* what;
    int width, height;
    bool orthographic;
    // Blends between the two fits: 0 keeps the authored width of view, 1 keeps the authored
    // height.
    float widthOrHeight;
    // On a screen wider than the reference the authored vertical view is kept, so the sides show
    // more instead of the top and bottom being cut.
    bool expandWhenWider;
    float expected;  // vertical field of view, or orthographic size
};

TEST(CameraWidthTest, HorizontalFieldOfAnAuthoredPortraitView) {
    // The second argument is width over height turned upside down, so this treats 60 degrees as
    // the field along the longer side: 2 x atan(tan 30 / 1.778) = 35.98. At a ratio of 1 both
    // fields are equal, hence 90 below.
    EXPECT_NEAR(CameraWidth::CalcVerticalFov(60, 1 / (720.0f / 1280.0f)), 35.98f, 0.01f);
    EXPECT_NEAR(CameraWidth::CalcVerticalFov(90, 1), 90, 1e-3f);
}

class CameraWidthFitTest : public SceneTest {
protected:
    Camera* camera = nullptr;
    CameraWidth* fit = nullptr;

    // Loads a fresh scene and points camera and fit at its components, so a test can call it again
    // for each case. The lens values, 60 degrees and size 10, are the authored ones that the fit
    // starts from.
    void Build(const FitCase& c) {
        scene.Load([&](Scene& s) {
            GameObject& o = s.CreateObject("Camera");
            camera = &o.AddComponent<Camera>();
            camera->orthographic = c.orthographic;
            camera->verticalFov = 60;
            camera->orthographicSize = 10;
            fit = &o.AddComponent<CameraWidth>();
            fit->WidthOrHeight = c.widthOrHeight;
            fit->expandWhenWider = c.expandWhenWider;
        });
        // The screen takes its shape before the first frame runs, so that frame already fits the
        // lens to it.
        scene.GetScreen() = {c.width, c.height};
        Frames(1);
    }
};

TEST_F(CameraWidthFitTest, TheLensFollowsTheScreensShape) {
    // At 60 degrees on the 720 x 1280 reference, half the width spans tan 30 x 0.5625 = 0.325.
    // Keeping that on a 1080 x 2340 phone gives 2 x atan(0.325 / 0.4615) = 70.26 degrees, and on a
    // 3:4 tablet 2 x atan(0.325 / 0.75) = 46.83. An orthographic size scales directly: 10 x 0.5625
    // / 0.4615 = 12.19. Widening changes only screens wider than the reference, so the tall phone
    // still gets 70.26.
    const FitCase cases[] = {
        {"reference, width kept", 720, 1280, false, 0, false, 60},
        {"reference, blend", 720, 1280, false, 0.5f, false, 60},
        {"reference, height kept", 720, 1280, false, 1, false, 60},
        {"reference, orthographic", 720, 1280, true, 0.3f, false, 10},
        {"tall phone keeps the width", 1080, 2340, false, 0, false, 70.26f},
        {"tablet keeps the width", 1536, 2048, false, 0, false, 46.83f},
        {"tall phone keeps the height", 1080, 2340, false, 1, false, 60},
        {"desktop keeps the height", 1920, 1080, false, 1, false, 60},
        {"orthographic tall phone", 1080, 2340, true, 0, false, 12.19f},
        {"desktop, widened", 1920, 1080, false, 0, true, 60},
        {"tablet, widened", 1536, 2048, false, 0, true, 60},
        {"tall phone, widened, still keeps the width", 1080, 2340, false, 0, true, 70.26f},
        {"orthographic desktop, widened", 1920, 1080, true, 0, true, 10},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c);
        // Only the value that the projection uses is compared: the size when orthographic, the
        // field of view otherwise.
        const float value = c.orthographic ? camera->orthographicSize : camera->verticalFov;
        EXPECT_NEAR(value, c.expected, 0.01f);
        EXPECT_FLOAT_EQ(fit->targetAspect, 0.5625f);
    }
}

TEST_F(CameraWidthFitTest, ASizeChangeTakesEffectOnTheNextFrameAndAnOffFitLeavesTheLensAlone) {
    Build({"", 720, 1280, false, 0, false, 60});
    scene.GetScreen() = {1080, 2340};
    Frames(1);
    EXPECT_NEAR(camera->verticalFov, 70.26f, 0.01f);
    // The workshop focus switches the fitting off while it tweens the lens.
    fit->SetEnabled(false);
    // The lens and the screen both change while the fit is off. A fit that still ran would replace
    // the 30 within the two frames below.
    camera->verticalFov = 30;
    scene.GetScreen() = {720, 1280};
    Frames(2);
    EXPECT_EQ(camera->verticalFov, 30);
    fit->SetEnabled(true);
    // Back on the reference screen the fit must give 60. Taking the current 30 as its base would
    // give 30 instead.
    Frames(1);
    EXPECT_NEAR(camera->verticalFov, 60, 1e-3f) << "the authored lens, not the tweened one, is the base";
}

TEST_F(CameraWidthFitTest, AWiderAuthoredViewTakesEffectOnTheNextFrame) {
    Build({"", 1080, 2340, false, 0, false, 70.26f});
    // The authored horizontal field is 35.98 degrees, so this makes it about 72. On the tall phone
    // that needs a vertical field of about 115 degrees, which is why the check below can ask for
    // more than 100.
    fit->horizontalFov = 2 * fit->horizontalFov;
    Frames(1);
    EXPECT_NEAR(camera->verticalFov, CameraWidth::CalcVerticalFov(fit->horizontalFov, 1080.0f / 2340.0f), 1e-4f);
    EXPECT_GT(camera->verticalFov, 100);
}

// Each change alters one input after the fit has settled. A fit that skips work while nothing
// changes must notice every one of them, including a lens value that other code overwrote.
TEST_F(CameraWidthFitTest, WhateverTheFitDependsOnShowsOnTheNextFrame) {
    struct Change {
        const char* what;
        std::function<void()> change;
        std::function<float()> read;
        float expected;
    };
    // Reads the member at each call and not a camera captured once, because Build replaces the
    // camera for every case.
    auto fov = [this] { return camera->verticalFov; };
    const Change changes[] = {
        {"the lens written from outside", [this] { camera->verticalFov = 52; }, fov, 70.26f},
        {"the blend", [this] { fit->WidthOrHeight = 1; }, fov, 60},
        {"orthographic", [this] { camera->orthographic = true; },
         [this] { return camera->orthographicSize; }, 10 * (720.0f / 1280) / (1080.0f / 2340)},
        {"the screen", [this] { scene.GetScreen() = {720, 1280}; }, fov, 60},
        {"widening on a wide screen",
         [this] {
             // The wide screen gets a frame of its own first, so the frame that is checked differs
             // only by the flag. Without widening the field there would be about 21 degrees, far
             // from the expected 60.
             scene.GetScreen() = {1920, 1080};
             Frames(1);
             fit->expandWhenWider = true;
         },
         fov, 60},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one change from carrying over into the next.
        Build({"", 1080, 2340, false, 0, false, 70.26f});
        Frames(2);
        c.change();
        Frames(1);
        EXPECT_NEAR(c.read(), c.expected, 0.05f);
    }
}

TEST_F(CameraWidthFitTest, AnotherCameraIsFittedOnTheNextFrame) {
    Build({"", 1080, 2340, false, 0, false, 70.26f});
    GameObject& other = scene.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    second.verticalFov = 60;
    Frames(1);
    // The second camera has its own authored 60 degrees. The fit has to take its base from this
    // camera and go on to write to it, giving the same 70.26 as the first one had.
    fit->componentCamera = &second;
    Frames(1);
    EXPECT_NEAR(second.verticalFov, 70.26f, 0.01f);
}

// The object has no Camera, so componentCamera stays null through both frames and the fit must not
// follow it.
TEST_F(CameraWidthFitTest, WithoutACameraItDoesNothing) {
    scene.Load([&](Scene& s) { fit = &s.CreateObject("NoLens").AddComponent<CameraWidth>(); });
    scene.GetScreen() = {1080, 2340};
    Frames(2);
    EXPECT_EQ(fit->componentCamera, nullptr);
}

// ---- WorldBar ----

class WorldBarTest : public SceneTest {
protected:
    Image* amount = nullptr;
    WorldBar* bar = nullptr;
    GameObject* fill = nullptr;

    void SetUp() override {
        scene.Load([&](Scene& s) {
            GameObject& o = s.CreateObject("Bar");
            amount = &o.AddComponent<Image>();
            fill = &s.CreateObject("Fill", &o);
            // The y scale and z position are set to uneven values so that ExpectShows can tell
            // whether the bar leaves them alone. It may change only the x scale and x position.
            fill->SetLocalScale({1, 0.1f, 0.04f});
            fill->SetLocalPosition({0, 0, -0.03f});
            bar = &o.AddComponent<WorldBar>();
            bar->source = amount;
            bar->fill = fill;
            bar->width = 2;
        });
        Frames(2);
    }
    // The fill spans `shown` of the bar from its left end.
    void ExpectShows(const GameObject& solid, float width, float shown) {
        // Scaling alone would shrink the fill about its centre, so its centre also moves left. For
        // a width of 2 and 0.25 shown the scale is 0.5 and the centre -0.75, so a solid one unit
        // wide reaches from -1 to -0.5 and its left end stays at the bar's.
        EXPECT_FLOAT_EQ(solid.LocalScale().x, width * shown);
        EXPECT_FLOAT_EQ(solid.LocalPosition().x, -width * (1 - shown) / 2);
        EXPECT_FLOAT_EQ(solid.LocalScale().y, 0.1f);
        EXPECT_FLOAT_EQ(solid.LocalPosition().z, -0.03f);
    }
};

TEST_F(WorldBarTest, WhatTheFillShowsChangesOnTheNextFrame) {
    struct Change {
        const char* what;
        std::function<void()> change;
        float width, shown;
    };
    // An amount of -3 comes out as an empty bar, scale 0 at the left end, and not as a mirrored
    // one. The last case writes three amounts after a frame at 0.5, passing through 0.5 again, and
    // only the final 0.75 may show.
    const Change changes[] = {
        {"nothing", []  {}, 2, 1},
        {"the amount", [this] { amount->fillAmount = 0.25f; }, 2, 0.25f},
        {"an amount past the ends", [this] { amount->fillAmount = -3; }, 2, 0},
        {"the width", [this] { bar->width = 3; }, 3, 1},
        {"the amount back and forth within a frame",
         [this] {
             amount->fillAmount = 0.5f;
             Frames(1);
             amount->fillAmount = 0.1f;
             amount->fillAmount = 0.5f;
             amount->fillAmount = 0.75f;
         },
         2, 0.75f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Called again by hand, as the framework runs it only once per test. Every change then
        // starts from a settled, full bar of width 2.
        SetUp();
        c.change();
        Frames(1);
        ExpectShows(*fill, c.width, c.shown);
    }
}

TEST_F(WorldBarTest, AnotherSolidIsLaidOutOnTheNextFrame) {
    amount->fillAmount = 0.5f;
    Frames(1);
    GameObject& other = scene.CreateObject("OtherFill", &bar->Object());
    other.SetLocalScale({1, 0.1f, 0.04f});
    other.SetLocalPosition({0, 0, -0.03f});
    // The amount and width stay as they were, so a bar that looked only for changes in those two
    // would leave the new solid at its full scale.
    bar->fill = &other;
    Frames(1);
    ExpectShows(other, 2, 0.5f);
}

// ---- FurnaceLightController ----

class FurnaceTest : public SceneTest {
protected:
    PointLight* light = nullptr;
    FurnaceLightController* furnace = nullptr;
    GameObject* sparksParent = nullptr;

    // The burst template is separate from the parent that receives the bursts, so the children of
    // sparksParent can be counted to see when one appears.
    void Build(std::vector<CurveKey> keys, float coefficient = 1) {
        scene.Load([&](Scene& s) {
            GameObject& o = s.CreateObject("FurnaceLight");
            light = &o.AddComponent<PointLight>();
            furnace = &o.AddComponent<FurnaceLightController>();
            furnace->lightIntensity.keys = keys;
            furnace->lightCoefficient = coefficient;
            furnace->particles = &s.CreateTemplate("Burst");
            sparksParent = furnace->particlesParent = &s.CreateObject("Sparks");
        });
    }
};

TEST_F(FurnaceTest, IntensityFollowsTheCurveAndTheCycleRestartsAtZero) {
    // The tangents of 2 at both keys match the slope (3 - 1) / 1, which makes the curve a straight
    // line.
    Build({{0, 1, 0, 2}, {1, 3, 2, 0}}, 2);  // a straight rise from 1 to 3 at the start
    // Each frame shows the curve where the cycle stood, then moves on 0.3 s.
    const float shown[] = {0, 0.3f, 0.6f, 0.9f, 0, 0.3f};
    for (float at : shown) {
        Frames(1, 0.3f);
        EXPECT_NEAR(light->intensity, furnace->lightIntensity.Evaluate(at) * 2, 1e-4f) << "at " << at;
    }
    // The cycle's length is the time of the curve's last key.
    EXPECT_FLOAT_EQ(furnace->totalTime, 1);
    // Six steps have run: the fourth restarted the cycle and two more added 0.3 each.
    EXPECT_NEAR(furnace->currentTime, 0.6f, 1e-5f) << "the overshoot past 1 s is dropped, not carried";
}

TEST_F(FurnaceTest, ACycleOfOneKeyOrOfNoLength) {
    // The length is the key's time even when there is just one key. Steps of 0.2 reach 0.2 and
    // 0.4, and the third would reach 0.6, past 0.5, so it restarts at 0.
    Build({{0.5f, 2, 0, 0}});
    Frames(1, 0.2f);
    Frames(1, 0.2f);
    EXPECT_FLOAT_EQ(furnace->totalTime, 0.5f);
    EXPECT_NEAR(furnace->currentTime, 0.4f, 1e-5f);
    Frames(1, 0.2f);
    EXPECT_EQ(furnace->currentTime, 0);
    EXPECT_FLOAT_EQ(light->intensity, 2);

    // With its one key at time 0 the cycle has no length. Every frame goes back to 0 and the light
    // keeps the key's value, so nothing may divide by the length.
    Build({{0, 1.5f, 0, 0}});
    Frames(5, 0.2f);
    EXPECT_EQ(furnace->currentTime, 0);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);
}

TEST_F(FurnaceTest, SparkBurstsComeEverySevenToNineteenWholeSeconds) {
    Build({{0, 1, 0, 0}, {1, 1, 0, 0}});
    constexpr float kStep = 0.05f;
    std::vector<double> burstTimes;
    // 60000 steps of 0.05 s make 3000 s. Even if every wait were the longest, 19 s, that leaves
    // over 150 bursts, well above the 100 asked for below.
    for (int frame = 0; frame < 60000; ++frame) {
        // Counted afresh before every frame, so the test sees a burst as a rise within one frame,
        // whatever happened to earlier ones.
        const size_t before = sparksParent->ChildCount();
        Frames(1, kStep);
        if (sparksParent->ChildCount() > before) burstTimes.push_back(scene.GetTime().time);
        ASSERT_LE(sparksParent->ChildCount(), before + 1);
    }
    ASSERT_GT(burstTimes.size(), 100u);
    std::set<long> waits;
    double previous = 0;  // the routine starts on the first frame
    for (double at : burstTimes) {
        const double wait = at - previous;
        const long whole = std::lround(wait);
        // A wait can end only on a frame, so it may miss the whole second by up to one step. The
        // extra 1e-3 allows for rounding in the summed time.
        EXPECT_NEAR(wait, static_cast<double>(whole), kStep + 1e-3) << "a whole number of seconds";
        // The set drops repeats, so its size is the number of different waits: 19 - 7 + 1 = 13
        // when both ends are included.
        waits.insert(whole);
        previous = at;
    }
    EXPECT_EQ(*waits.begin(), 7);
    EXPECT_EQ(*waits.rbegin(), 19);
    EXPECT_EQ(waits.size(), 13u) << "every whole wait from 7 to 19 comes up";
}

// ---- OnWindowAppear ----

class WindowSoundTest : public SceneTest {
protected:
    NullAudioBackend audio;
    // A scene separate from the fixture's own, so that its sounds go to the audio backend declared
    // above. It borrows the log, random source and input of SceneTest.
    Scene sounding{Services{&log, &random, nullptr, &audio, &input}};
    std::vector<AudioClip> sounds;
    GameObject* window = nullptr;

    void Build(bool onEnable, bool onStart, bool withSfx = true) {
        // All the clips are in place before their addresses are taken below, since growing the
        // vector could move them.
        for (int i = 0; i < 11; ++i) sounds.push_back({"sound" + std::to_string(i), 1000, std::vector<float>(100, 0.1f)});
        sounding.Load([&](Scene& s) {
            if (withSfx) {
                GameObject& player = s.CreateObject("SFX");
                player.AddComponent<AudioSource>();
                auto& sfx = player.AddComponent<SFX>();
                for (auto& c : sounds) sfx.soundsList.push_back(&c);
            }
            window = &s.CreateObject("Window");
            auto& appear = window->AddComponent<OnWindowAppear>();
            // Both flags are set while the scene loads, so they already hold when the window shows
            // for the first time in the frame below.
            appear.activateOnEnable = onEnable;
            appear.activateOnStart = onStart;
        });
        sounding.Frame(kFrame);
    }
    int WindowSounds() const {
        int n = 0;
        // Only the window's clip is counted, by name, so a play of another clip would not change
        // the number.
        for (const AudioPlay& p : audio.Plays()) n += p.clip == "sound7" ? 1 : 0;
        return n;
    }
    // A whole frame runs hidden and another runs shown, so the window has gone through both states
    // before the sounds are counted.
    void HideAndShow() {
        window->SetActive(false);
        sounding.Frame(kFrame);
        window->SetActive(true);
        sounding.Frame(kFrame);
    }
};

TEST_F(WindowSoundTest, BothFlagsPlayTwiceOnTheFirstShowingAndOnceOnEachLaterOne) {
    Build(true, true);
    // The first showing is both an enabling and a start, and the two flags act independently,
    // giving two plays. A later showing only enables the window again, so it adds one.
    EXPECT_EQ(WindowSounds(), 2);
    HideAndShow();
    EXPECT_EQ(WindowSounds(), 3);
}

TEST_F(WindowSoundTest, EachFlagOnItsOwn) {
    Build(false, true);
    EXPECT_EQ(WindowSounds(), 1);
    HideAndShow();
    EXPECT_EQ(WindowSounds(), 1) << "the first frame comes once";
}

TEST_F(WindowSoundTest, OnEnableOnlyPlaysOnEveryShowing) {
    Build(true, false);
    EXPECT_EQ(WindowSounds(), 1);
    // One play from Build and one for each of two later showings make three.
    HideAndShow();
    HideAndShow();
    EXPECT_EQ(WindowSounds(), 3);
}

TEST_F(WindowSoundTest, WithoutASoundPlayerNothingPlays) {
    // The windows still ask for their sound on both occasions, so the lookup has to cope with
    // finding no SFX in the scene.
    Build(true, true, false);
    HideAndShow();
    EXPECT_TRUE(audio.Plays().empty());
}

// ---- LookAtTarget ----

TEST_F(SceneTest, TheLookPointSwingsFromTheOriginTowardTheTarget) {
    LookAtTarget* look = nullptr;
    GameObject* target = nullptr;
    scene.Load([&](Scene& s) {
        target = &s.CreateObject("Target");
        target->SetLocalPosition({10, 0, 10});
        GameObject& eye = s.CreateObject("Eye");
        eye.SetLocalPosition({0, 0, -10});
        look = &eye.AddComponent<LookAtTarget>();
        look->_target = target;
        look->_speed = 0.5f;
    });
    // The share closed is speed x time = 0.5 x 0.2 = 0.1, which takes the look point from the
    // origin to 1 on x and z. The eye aims at this lagging point and not at the target itself.
    Frames(1, 0.2f);  // closes a tenth of the way
    EXPECT_NEAR(look->_lookAtTarget.x, 1, 1e-4f);
    EXPECT_NEAR(look->_lookAtTarget.z, 1, 1e-4f);
    // An unturned object looks along +z, so rotating that axis gives the direction the eye faces.
    Vec3 forward = look->Object().Rotation() * Vec3{0, 0, 1};
    Vec3 wanted = Normalized(look->_lookAtTarget - look->Object().Position());
    EXPECT_NEAR(forward.x, wanted.x, 1e-4f);
    EXPECT_NEAR(forward.z, wanted.z, 1e-4f);
    // Speed x time is now 2.5. Without a limit of 1 the point would shoot past the target, to 1 +
    // 2.5 x 9 = 23.5.
    Frames(1, 5);  // a long frame closes the whole distance, never more
    EXPECT_NEAR(look->_lookAtTarget.x, 10, 1e-4f);
    EXPECT_NEAR(look->_lookAtTarget.z, 10, 1e-4f);
}

// Once the look point has arrived it no longer moves, but the aim also depends on where the eye is
// and how it is turned. An update that stopped when the point came to rest would fail all three
// cases.
TEST_F(SceneTest, ALookPointAtRestStillAimsWhateverMovesTheEye) {
    struct Case {
        const char* what;
        std::function<void(GameObject& eye, GameObject& holder)> change;
    };
    const Case cases[] = {
        {"the eye moves", [](GameObject& eye, GameObject&) { eye.SetLocalPosition({-5, 2, -10}); }},
        {"something else turns the eye", [](GameObject& eye, GameObject&) { eye.SetEuler({0, 90, 0}); }},
        {"the eye's holder turns", [](GameObject&, GameObject& holder) { holder.SetEuler({0, 45, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        GameObject* eye = nullptr;
        GameObject* holder = nullptr;
        LookAtTarget* look = nullptr;
        s.Load([&](Scene& sc) {
            GameObject& target = sc.CreateObject("Target");
            target.SetLocalPosition({10, 0, 10});
            holder = &sc.CreateObject("Holder");
            eye = &sc.CreateObject("Eye", holder);
            eye->SetLocalPosition({0, 0, -10});
            look = &eye->AddComponent<LookAtTarget>();
            look->_target = &target;
        });
        s.Frame(5);  // the look point reaches the target
        // One more frame with nothing moving gives any skipping of idle work a chance to set in
        // before the change.
        s.Frame(kFrame);
        // The turned holder also carries the eye along, because the eye sits 10 units from the
        // holder's centre. Its aim therefore has to be worked out from its position in the world
        // and not from its local one.
        c.change(*eye, *holder);
        s.Frame(kFrame);
        const Vec3 forward = eye->Rotation() * Vec3{0, 0, 1};
        // The y part matters in the first case: from (-5, 2, -10) to (10, 0, 10) the eye must look
        // down by 2 over 25 units of ground.
        const Vec3 wanted = Normalized(look->_lookAtTarget - eye->Position());
        EXPECT_NEAR(forward.x, wanted.x, 1e-4f);
        EXPECT_NEAR(forward.y, wanted.y, 1e-4f);
        EXPECT_NEAR(forward.z, wanted.z, 1e-4f);
    }
}

}  // namespace
}  // namespace anvil::game
