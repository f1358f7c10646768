/*
 * Drives the SDL_mixer back end on SDL's dummy driver, so no speaker is needed. The first tests go
 * through Create, which yields a back end even when the mixer cannot be opened; the later ones go
 * through Open and are skipped when it throws. They play clips and then read the counters for
 * channels in use, converted clips and waiting plays. SetClock matters here as well: it is what
 * starts or drops plays whose samples were not ready when they were asked for.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/NullAudioBackend.h"

namespace anvil {
namespace {

// Builds a square wave that changes sign every 20 samples, about 551 Hz at the default rate. The
// length is cut to whole samples: 0.05 s at 22050 gives 1102.
AudioClip Tone(std::string name, float seconds, int sampleRate = 22050) {
    AudioClip clip{std::move(name), sampleRate, {}};
    clip.samples.resize(static_cast<size_t>(seconds * static_cast<float>(sampleRate)));
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 20) % 2 ? 0.2f : -0.2f;
    return clip;
}

class SdlMixerBackendTest : public ::testing::Test {
protected:
    // Has to run before a back end is opened, because SDL reads the variable when it starts its
    // audio. The final 1 overwrites a driver already set in the environment.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlMixerBackendTest, CreateOnSilentDriverFallsBackWithOneLineOrOpens) {
    Log log;
    std::unique_ptr<AudioBackend> backend = SdlMixerBackend::Create(log);
    ASSERT_NE(backend, nullptr);
    const std::vector<std::string> lines = log.TakeNew();
    // Both outcomes are accepted, as they depend on the machine: real output with nothing logged,
    // or the null back end with one line that says why.
    if (backend->HasOutput()) {
        EXPECT_TRUE(lines.empty());
    } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Sound is off"), std::string::npos) << lines[0];
        EXPECT_NE(dynamic_cast<NullAudioBackend*>(backend.get()), nullptr);
    }
    const AudioClip click = Tone("click", 0.05f);
    backend->PlayOneShot(click, 1.0f);
    backend->PlaySong(click, 0.5f);
    // TakeNew above emptied the log, so this sees just what the two plays wrote. Playing must stay
    // quiet whichever back end came out.
    EXPECT_TRUE(log.TakeNew().empty());
}

TEST_F(SdlMixerBackendTest, CreatingTwiceInARowWorks) {
    Log log;
    for (int round = 0; round < 2; ++round) {
        // The back end of the first round is destroyed at the end of the loop body, so the second
        // round opens the mixer after a full shutdown.
        std::unique_ptr<AudioBackend> backend = SdlMixerBackend::Create(log);
        ASSERT_NE(backend, nullptr);
        EXPECT_LE(log.TakeNew().size(), 1u);
    }
}

class SdlMixerOpened : public SdlMixerBackendTest {
protected:
    void SetUp() override {
        SdlMixerBackendTest::SetUp();
        try {
            // Open throws where Create would fall back. Skipping in SetUp also keeps the test body
            // from running with a null backend_.
            backend_ = SdlMixerBackend::Open();
        } catch (const std::runtime_error& error) {
            GTEST_SKIP() << "no mixer on this machine: " << error.what();
        }
    }
    std::unique_ptr<SdlMixerBackend> backend_;
};

TEST_F(SdlMixerOpened, OneShotsOverlapAndReuseTheOldestWhenThePoolIsFull) {
    EXPECT_FALSE(backend_->HasOutput()) << "the dummy driver reaches no speaker";
    // Five seconds is long enough that no hit should end by itself while the test counts channels.
    const AudioClip hit = Tone("hit", 5.0f);
    backend_->PlayOneShot(hit, 1.0f);
    backend_->PlayOneShot(hit, 1.0f);
    EXPECT_EQ(backend_->OneShotsPlaying(), 2);
    // With the two hits already playing this asks for ten more than the pool holds, so old plays
    // must give up their channels.
    for (int i = 0; i < SdlMixerBackend::kOneShotChannels + 8; ++i) backend_->PlayOneShot(hit, 0.5f);
    EXPECT_EQ(backend_->OneShotsPlaying(), SdlMixerBackend::kOneShotChannels);
    EXPECT_FALSE(backend_->SongPlaying()) << "one-shots never take the song channel";
    EXPECT_EQ(backend_->ConvertedClips(), 1u) << "a clip is converted once, however often it plays";
}

TEST_F(SdlMixerOpened, SongsHaveTheirOwnChannelAndReplaceEachOther) {
    const AudioClip first = Tone("first", 5.0f);
    // The second song has another sample rate than the first, so the replacement also goes through
    // a conversion from 44100.
    const AudioClip second = Tone("second", 5.0f, 44100);
    const AudioClip click = Tone("click", 5.0f);
    backend_->PlaySong(first, 0.6f);
    backend_->PlayOneShot(click, 1.0f);
    EXPECT_TRUE(backend_->SongPlaying());
    EXPECT_EQ(backend_->OneShotsPlaying(), 1);
    backend_->PlaySong(second, 0.6f);
    EXPECT_TRUE(backend_->SongPlaying());
    EXPECT_EQ(backend_->OneShotsPlaying(), 1) << "a new song does not spill onto the one-shot channels";
}

TEST_F(SdlMixerOpened, ClipWhoseSamplesWereReplacedIsConvertedAgain) {
    AudioClip clip = Tone("changing", 1.0f);
    backend_->PlayOneShot(clip, 1.0f);
    // The same clip object now holds other samples, 44100 in place of 22050. The converted copy
    // made for the first play no longer matches and must be replaced, not added to.
    clip.samples = std::vector<float>(44100, 0.1f);
    backend_->PlayOneShot(clip, 1.0f);
    EXPECT_EQ(backend_->ConvertedClips(), 1u);
    EXPECT_EQ(backend_->OneShotsPlaying(), 1) << "the play of the stale conversion was stopped";
}

TEST_F(SdlMixerOpened, SamplesNotHeldAreReadOnceAndOnlyThePlayingSongStaysConverted) {
    int reads = 0;
    auto Lazy = [&reads](std::string name, bool readable) {
        AudioClip clip{std::move(name), 22050, {}};
        // The samples are declared by count and left out of the clip, so the back end has to call
        // readSamples to get them. An unreadable clip answers with an empty vector.
        clip.absentSamples = 22050;
        clip.readSamples = [&reads, readable] {
            ++reads;
            return readable ? std::vector<float>(22050, 0.2f) : std::vector<float>();
        };
        return clip;
    };
    const AudioClip hit = Lazy("hit", true), first = Lazy("first", true), second = Lazy("second", true);
    backend_->PlayOneShot(hit, 1.0f);
    backend_->PlayOneShot(hit, 1.0f);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(backend_->OneShotsPlaying(), 2);
    backend_->PlaySong(first, 1.0f);
    backend_->PlaySong(second, 1.0f);
    EXPECT_TRUE(backend_->SongPlaying());
    EXPECT_EQ(backend_->ConvertedClips(), 2u) << "the hit and the song playing, not the song before";
    backend_->PlaySong(first, 1.0f);
    // The reads so far are hit, first, second and first again, which makes four. The second play
    // of hit used its converted copy.
    EXPECT_EQ(reads, 4) << "a song dropped is read again when it comes round";

    const AudioClip lost = Lazy("lost", false);
    backend_->PlayOneShot(lost, 1.0f);
    backend_->PlayOneShot(lost, 1.0f);
    EXPECT_EQ(reads, 5) << "a clip that cannot be read is not tried at every play";
    EXPECT_EQ(backend_->OneShotsPlaying(), 2);
}

TEST_F(SdlMixerOpened, APlayAskedForBeforeItsSamplesAreMadeStartsWhenTheyAre) {
    // Stands for a clip whose samples are made elsewhere: made is switched by the test, and asked
    // counts how often the back end inquired.
    struct Coming {
        AudioClip clip;
        bool made = false;
        int asked = 0;
    };
    auto Make = [](std::string name) {
        auto coming = std::make_unique<Coming>();
        coming->clip = Tone(std::move(name), 1.0f);
        std::vector<float> samples = std::move(coming->clip.samples);
        coming->clip.samples.clear();
        coming->clip.absentSamples = samples.size();
        // The callbacks keep this pointer, so the object lives on the heap and stays in place when
        // the unique_ptr is returned.
        Coming* self = coming.get();
        coming->clip.awaitSamples = [self] {
            ++self->asked;
            return !self->made;
        };
        coming->clip.readSamples = [self, samples] { return self->made ? samples : std::vector<float>(); };
        return coming;
    };
    auto tap = Make("tap"), late = Make("late"), song = Make("song"), next = Make("next");

    backend_->SetClock(10.0);
    backend_->PlayOneShot(tap->clip, 1.0f);
    backend_->PlayOneShot(late->clip, 1.0f);
    backend_->PlaySong(song->clip, 1.0f);
    EXPECT_EQ(backend_->OneShotsPlaying(), 0);
    EXPECT_FALSE(backend_->SongPlaying());
    EXPECT_GT(tap->asked, 0) << "asking is what puts it first in line";
    tap->made = true;
    backend_->SetClock(10.1);
    EXPECT_EQ(backend_->OneShotsPlaying(), 1) << "the tap's sound plays as soon as it is made";
    EXPECT_EQ(backend_->WaitingPlays(), 2u);

    // The clock passes the limit before late is made, so the play is dropped at this call. Making
    // it afterwards must not bring it back at 11.0.
    backend_->SetClock(10.0 + SdlMixerBackend::kOneShotPatience + 0.1);
    late->made = true;
    backend_->SetClock(11.0);
    EXPECT_EQ(backend_->OneShotsPlaying(), 1) << "a one-shot made too late for its moment is let go";
    EXPECT_FALSE(backend_->SongPlaying()) << "a song waits however long it takes";
    EXPECT_EQ(backend_->WaitingPlays(), 1u);

    backend_->PlaySong(next->clip, 1.0f);
    EXPECT_EQ(backend_->WaitingPlays(), 1u) << "the newer song replaces the one waiting";
    song->made = true;
    next->made = true;
    backend_->SetClock(30.0);
    EXPECT_TRUE(backend_->SongPlaying());
    EXPECT_EQ(backend_->WaitingPlays(), 0u);
    EXPECT_EQ(backend_->ConvertedClips(), 2u) << "the tap and the newer song, never the replaced one";
}

TEST_F(SdlMixerOpened, EmptyClipPlaysNothing) {
    const AudioClip empty{"empty", 44100, {}};
    backend_->PlayOneShot(empty, 1.0f);
    backend_->PlaySong(empty, 1.0f);
    EXPECT_EQ(backend_->OneShotsPlaying(), 0);
    EXPECT_FALSE(backend_->SongPlaying());
}

}  // namespace
}  // namespace anvil
