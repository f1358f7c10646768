/*
 * Checks which clips the sound effect and music components send to the audio backend, and when.
 * The fixture builds one scene with an SFX object and a music object, each with an AudioSource,
 * and lists short made-up clips on them. NullAudioBackend keeps a record of plays, which the tests
 * read back by kind and clip name. Songs advance only as frames run, so those tests count frames
 * of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/presentation/QuietSFX.h"
#include "game/presentation/SFX.h"

namespace anvil::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AudioClip Clip(std::string name, float seconds) {
    // At 1000 samples a second the sample count gives the length: 0.2 s makes 200 samples.
    return AudioClip{std::move(name), 1000, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f)};
}

class AudioComponentsTest : public ::testing::Test {
protected:
    Log log;
    Random random{5};
    Input input;
    NullAudioBackend audio;
    // The scene takes the addresses of the services above, so they are declared first and
    // destroyed after it.
    Scene scene{Services{&log, &random, nullptr, &audio, &input}};
    std::vector<AudioClip> sounds, songs;
    SFX* sfx = nullptr;
    MusicHandler* music = nullptr;

    void SetUp() override {
        // Both lists are filled before the components take the addresses of their clips. A later
        // push_back could move the clips and leave those pointers dangling.
        for (int i = 0; i < 11; ++i) sounds.push_back(Clip("sound" + std::to_string(i), 0.2f));
        for (int i = 0; i < 3; ++i) songs.push_back(Clip("song" + std::to_string(i), 2.0f));
        scene.Load([&](Scene& s) {
            GameObject& a = s.CreateObject("SFX");
            a.AddComponent<AudioSource>();
            sfx = &a.AddComponent<SFX>();
            for (auto& c : sounds) sfx->soundsList.push_back(&c);
            GameObject& m = s.CreateObject("Music");
            m.AddComponent<AudioSource>().music = true;
            music = &m.AddComponent<MusicHandler>();
            for (auto& c : songs) music->songs.push_back(&c);
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    int Count(PlayKind kind) const {
        int n = 0;
        for (auto& p : audio.Plays()) n += p.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(AudioComponentsTest, EachOperationPlaysItsClipAndPlaysOverlap) {
    sfx->PlayBuy();
    sfx->PlayBuy();
    sfx->PlayQuestComplete();
    sfx->PlayChestOpen();
    ASSERT_EQ(Count(PlayKind::OneShot), 4);
    EXPECT_EQ(audio.Plays()[0].clip, "sound1");
    EXPECT_EQ(audio.Plays()[1].clip, "sound1");
    EXPECT_EQ(audio.Plays()[2].clip, "sound9");
    EXPECT_EQ(audio.Plays()[3].clip, "sound10");
    // PlayMade may pick either of two clips, so the check accepts both, from index 4 on, after the
    // four plays above.
    for (int i = 0; i < 20; ++i) sfx->PlayMade();
    for (size_t i = 4; i < audio.Plays().size(); ++i)
        EXPECT_TRUE(audio.Plays()[i].clip == "sound2" || audio.Plays()[i].clip == "sound3");
}

TEST_F(AudioComponentsTest, AClipBeyondTheListPlaysNothing) {
    // Five clips leave indices 0 to 4, while the chest sound is at index 10, so the call must skip
    // the play and not read past the list.
    sfx->soundsList.resize(5);
    sfx->PlayWindowAppear();
    sfx->PlayChestOpen();
    EXPECT_EQ(Count(PlayKind::OneShot), 0);
}

TEST_F(AudioComponentsTest, SongsFollowOneAnotherInScaledTime) {
    Frames(1);
    EXPECT_EQ(Count(PlayKind::Song), 1);
    // A 2 s song lasts 120 frames. This makes 119 in all, one short of its end, and the two frames
    // below carry it past.
    Frames(60 * 2 - 2);
    EXPECT_EQ(Count(PlayKind::Song), 1);
    Frames(2);
    EXPECT_EQ(Count(PlayKind::Song), 2);
    scene.GetTime().timeScale = 0;
    // Ten seconds of frames add no scaled time, so a song timed by the unscaled clock would have
    // given way here.
    Frames(60 * 10);
    EXPECT_EQ(Count(PlayKind::Song), 2);  // no next song while time is halted
    scene.GetTime().timeScale = 0.1f;
    Frames(60 * 19);
    EXPECT_EQ(Count(PlayKind::Song), 2);  // the 2 s song takes 20 s at a tenth of the speed
    Frames(60 * 2);
    EXPECT_EQ(Count(PlayKind::Song), 3);
}

}  // namespace
}  // namespace anvil::game
