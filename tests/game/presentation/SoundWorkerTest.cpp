// Sounds made beside the game: known by their lengths at once, made from the
// first ask on, handed over one by one, a clip asked for made next, the cache written only once every
// clip is made, and nothing half written when the game quits first.
#include "game/presentation/SoundWorker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "game/presentation/SoundCache.h"
#include "support/TempPath.h"

namespace anvil::game {
namespace {

using anvil::testing_support::TempPath;

// Samples a test can recognise: the clip's place in the bank, at its measured length.
float Mark(SoundKey key) { return static_cast<float>(static_cast<int>(key.group) * 100 + key.index) / 1000.0f; }

// Makes clips as MeasureSoundBank says, holding the first back until let go.
class GatedMaker {
public:
    // Runs with the mutex held, except inside wait, which releases it; that is what lets the test
    // call Made and LetGo while the first clip is held. The key is recorded before the wait, so a
    // held clip already counts as made in Made().
    AudioClip Make(SoundKey key) {
        std::unique_lock lock(mutex_);
        made_.push_back(key);
        // True for the first key alone. Later calls find more keys recorded and go straight
        // through.
        if (made_.size() == 1) {
            started_ = true;
            changed_.notify_all();
            // The predicate covers a LetGo that came before the first clip: open_ is already true
            // then, and the wait returns at once instead of missing the notification.
            changed_.wait(lock, [this] { return open_; });
        }
        if (key.group == failing_.group && key.index == failing_.index) throw std::runtime_error("no such voice");
        AudioClip clip = MeasureSound(key, 7);
        // absentSamples is the measured count, so it has to be used before it is set to zero on
        // the next line. The clip then has real samples and none absent, at an unchanged length.
        clip.samples.assign(clip.absentSamples, Mark(key));
        clip.absentSamples = 0;
        return clip;
    }
    // Returns once the first clip is inside Make. started_ is never reset, so a late call does not
    // block.
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }
    void LetGo() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Hands out a copy taken under the lock, because the worker's thread may be adding keys while
    // the test looks at them.
    std::vector<SoundKey> Made() {
        std::lock_guard lock(mutex_);
        return made_;
    }
    // Takes no lock, so it must be called before the worker can start making clips.
    void FailOn(SoundKey key) { failing_ = key; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool open_ = false;
    std::vector<SoundKey> made_;
    // No clip has index -1, so nothing fails unless a test calls FailOn.
    SoundKey failing_{SoundGroup::Enemy, -1};
};

class SoundWorkerTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The worker is built but makes nothing until Begin or a first ask. Its callback uses maker_
    // through this; the tests keep the worker in a local, so it is gone before the fixture's
    // members are.
    std::unique_ptr<SoundWorker> Make() {
        std::filesystem::create_directories(folder_);
        return std::make_unique<SoundWorker>(bank_, [this](SoundKey key) { return maker_.Make(key); }, 42, path_);
    }
    std::unique_ptr<SoundWorker> Start() {
        std::unique_ptr<SoundWorker> worker = Make();
        worker->Begin();
        return worker;
    }
    // The reference points into bank_ itself, so a test can take it once and see what the worker
    // later changes in that clip.
    AudioClip& Clip(SoundGroup group, int index) { return ClipsOf(bank_, group)[static_cast<size_t>(index)]; }
    bool FolderEmpty() const { return std::filesystem::is_empty(folder_); }

    // Measured with the seed that GatedMaker uses, so the clips it makes have the lengths the bank
    // already announces.
    SoundBank bank_ = MeasureSoundBank(7);
    GatedMaker maker_;
    std::string folder_ = TempPath("sound-worker", "");
    std::string path_ = folder_ + "/sounds.bin";
};

TEST_F(SoundWorkerTest, AClipAskedForIsMadeNextAndReadOnceMadeThenFromTheCache) {
    const float songLength = Clip(SoundGroup::Song, 1).Length();
    std::unique_ptr<SoundWorker> worker = Start();
    // The first clip must be in hand before the song is asked for. Otherwise the ask could arrive
    // before anything was picked, and the song would be made first instead of second.
    maker_.WaitUntilHeld();
    AudioClip& song = Clip(SoundGroup::Song, 1);
    EXPECT_TRUE(song.awaitSamples()) << "not made yet";
    EXPECT_FLOAT_EQ(song.Length(), songLength) << "the length is known before the samples";
    EXPECT_FALSE(std::filesystem::exists(path_)) << "no cache in place before every clip is made";
    // Must come before Wait: the worker's thread is blocked in Make until then, and Wait would not
    // return.
    maker_.LetGo();
    worker->Wait();

    const std::vector<SoundKey> made = maker_.Made();
    ASSERT_EQ(made.size(), SoundKeys().size()) << "each clip made once";
    EXPECT_EQ(made[0].group, SoundGroup::Interface);
    EXPECT_EQ(made[1].group, SoundGroup::Song) << "the clip asked for jumps the queue";
    EXPECT_EQ(made[1].index, 1);
    EXPECT_EQ(made[2].group, SoundGroup::Interface) << "then the rest in order";
    EXPECT_EQ(made[2].index, 1);

    EXPECT_FALSE(song.awaitSamples());
    const std::vector<float> samples = song.readSamples();
    ASSERT_EQ(samples.size(), song.SampleCount());
    EXPECT_EQ(samples.front(), Mark({SoundGroup::Song, 1}));
    EXPECT_TRUE(worker->TakeNotes().empty());

    std::optional<SoundBank> cached = ReadSoundCache(42, path_, true);
    ASSERT_TRUE(cached) << "the cache is written once all are made";
    // Goes through every key, so a clip stored in the wrong place or under the wrong name shows
    // up: each one carries its own mark, repeated for its whole length.
    for (SoundKey key : SoundKeys()) {
        const AudioClip& clip = ClipsOf(*cached, key.group).at(static_cast<size_t>(key.index));
        EXPECT_EQ(clip.name, Clip(key.group, key.index).name);
        EXPECT_EQ(clip.samples, std::vector<float>(Clip(key.group, key.index).SampleCount(), Mark(key)));
    }
    std::filesystem::remove(path_);
    EXPECT_TRUE(song.readSamples().empty()) << "once written, the samples are read from the file, not held";
}

TEST_F(SoundWorkerTest, NothingIsMadeUntilAPlayAsksAndThenWhatItAsksForComesFirst) {
    std::unique_ptr<SoundWorker> worker = Make();
    AudioClip& hit = Clip(SoundGroup::Anvil, 2);
    EXPECT_TRUE(maker_.Made().empty()) << "a run nobody listens to makes nothing";
    // Begin is not called in this test; asking for the hit is what sets the worker going, and it
    // answers true because the samples are still to come.
    EXPECT_TRUE(hit.awaitSamples());
    maker_.WaitUntilHeld();
    ASSERT_EQ(maker_.Made().size(), 1u);
    EXPECT_EQ(maker_.Made()[0].group, SoundGroup::Anvil);
    EXPECT_EQ(maker_.Made()[0].index, 2);
    maker_.LetGo();
    worker->Wait();
    EXPECT_EQ(hit.readSamples(), std::vector<float>(hit.SampleCount(), Mark({SoundGroup::Anvil, 2})));
    EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(SoundWorkerTest, AQuitBeforeAnythingIsAskedForWritesNothing) {
    // Destroys the worker straight away, which must return although nothing was ever started.
    Make().reset();
    EXPECT_TRUE(maker_.Made().empty());
    EXPECT_TRUE(FolderEmpty());
}

TEST_F(SoundWorkerTest, AQuitWhileMakingLeavesNoCacheAndTheFinishedClipsPlayable) {
    std::unique_ptr<SoundWorker> worker = Start();
    maker_.WaitUntilHeld();
    // The stop is requested while the first clip is held. After LetGo it would be a race, and the
    // worker could begin a second clip before it saw the request.
    worker->RequestStop();
    maker_.LetGo();
    worker.reset();
    EXPECT_EQ(maker_.Made().size(), 1u) << "stops after the clip it was making";
    EXPECT_TRUE(FolderEmpty()) << "neither a cache nor a part of one";
    // The worker is gone by now, yet its clips are still asked: what bank_ holds must work without
    // it.
    EXPECT_FALSE(Clip(SoundGroup::Interface, kClickSound).awaitSamples());
    EXPECT_EQ(Clip(SoundGroup::Interface, kClickSound).readSamples(),
              std::vector<float>(Clip(SoundGroup::Interface, kClickSound).SampleCount(), Mark({SoundGroup::Interface, 0})))
        << "what was made is kept in memory once the part file is gone";
    EXPECT_TRUE(Clip(SoundGroup::Enemy, kEnemyDeathSound).awaitSamples()) << "never made";
}

TEST_F(SoundWorkerTest, AClipThatCannotBeMadeStaysSilentIsSaidAndNoCacheIsWritten) {
    maker_.FailOn({SoundGroup::Anvil, 1});
    std::unique_ptr<SoundWorker> worker = Start();
    // May run before the worker reaches its first clip; the gate then stands open and nothing is
    // held.
    maker_.LetGo();
    worker->Wait();
    AudioClip& broken = Clip(SoundGroup::Anvil, 1);
    // False here means that waiting is over, not that there are samples; the empty read tells a
    // failed clip from a finished one.
    EXPECT_FALSE(broken.awaitSamples()) << "a play does not wait for it forever";
    EXPECT_TRUE(broken.readSamples().empty());
    EXPECT_FALSE(Clip(SoundGroup::Anvil, 2).readSamples().empty()) << "the others are made";
    const std::vector<std::string> notes = worker->TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("no such voice"), std::string::npos) << notes[0];
    EXPECT_TRUE(FolderEmpty()) << "a cache missing a sound would be read as whole";
}

}  // namespace
}  // namespace anvil::game
