// Sounds made once and read back from the cache folder: the same samples,
// or only their lengths when nothing will play them; a file from another
// recipe, or one cut short, is never used.
#include "game/presentation/SoundCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/TempPath.h"

namespace anvil::game {
namespace {

using anvil::testing_support::TempPath;

// Fills three groups and leaves anvilHits empty, so a round trip carries an empty group as well.
// The song has 22050 samples at a rate of 22050, which is 22050 / 22050 = 1 second; the length
// check below rests on that.
SoundBank SmallBank() {
    SoundBank bank;
    bank.interfaceSounds.push_back({"click", 44100, {0.1f, -0.2f, 0.3f}});
    bank.songs.push_back({"song", 22050, std::vector<float>(22050, 0.25f)});
    bank.enemySounds.push_back({"growl", 44100, {0.5f}});
    return bank;
}

class SoundCacheTest : public ::testing::Test {
protected:
    // remove_all takes a plain file as well as a folder and does nothing when the path is absent,
    // so it suits the tests that write no cache and the one that puts a file at folder_.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_ = TempPath("sound-cache", "");
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of declaration.
    std::string path_ = folder_ + "/sounds.bin";
};

TEST_F(SoundCacheTest, ReadsBackWhatWasWrittenOrOnlyTheLengths) {
    const SoundBank bank = SmallBank();
    WriteSoundCache(bank, 42, path_);

    std::optional<SoundBank> whole = ReadSoundCache(42, path_, true);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->interfaceSounds.size(), 1u);
    EXPECT_EQ(whole->interfaceSounds[0].name, "click");
    EXPECT_EQ(whole->interfaceSounds[0].samples, bank.interfaceSounds[0].samples);
    ASSERT_EQ(whole->songs.size(), 1u);
    EXPECT_EQ(whole->songs[0].sampleRate, 22050);
    EXPECT_EQ(whole->songs[0].samples, bank.songs[0].samples);
    EXPECT_EQ(whole->enemySounds[0].samples, bank.enemySounds[0].samples);
    EXPECT_TRUE(whole->anvilHits.empty());

    // With false the clips come back without samples but with their lengths, and each clip read
    // here fetches its own samples through readSamples.
    std::optional<SoundBank> lazy = ReadSoundCache(42, path_, false);
    ASSERT_TRUE(lazy);
    EXPECT_TRUE(lazy->songs[0].samples.empty());
    EXPECT_FLOAT_EQ(lazy->songs[0].Length(), 1.0f) << "the music waits a song's length";
    EXPECT_EQ(lazy->interfaceSounds[0].name, "click");
    ASSERT_TRUE(lazy->songs[0].readSamples);
    EXPECT_EQ(lazy->songs[0].readSamples(), bank.songs[0].samples);
    EXPECT_EQ(lazy->enemySounds[0].readSamples(), bank.enemySounds[0].samples);
    // This clip has not been read before, so an empty result shows that readSamples goes to the
    // file when it is called and holds neither the samples nor an open handle, which on POSIX
    // would outlive the removal.
    std::filesystem::remove(path_);
    EXPECT_TRUE(lazy->interfaceSounds[0].readSamples().empty()) << "a file gone reads as nothing";
}

TEST_F(SoundCacheTest, OldVersionsAndPartsOfKilledWritersAreRemoved) {
    std::filesystem::create_directories(folder_);
    // The part's name ends in the id of its writer. This process is certainly running, so its part
    // must stay, while 999999999 is beyond the ids Linux hands out and counts as a writer that
    // died.
    const std::string live = "sounds-b.bin.part-" + std::to_string(getpid());
    for (const char* name : {"sounds-a.bin", "sounds-b.bin", "sounds-b.bin.part-999999999", "notes.txt"})
        std::ofstream(folder_ + "/" + name) << "x";
    std::ofstream(folder_ + "/" + live) << "x";

    // The second argument is the cache to keep: sounds-a.bin goes although it is complete, and
    // sounds-b.bin stays.
    RemoveStaleSoundCaches(folder_, folder_ + "/sounds-b.bin");

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) left.push_back(entry.path().filename());
    // A directory iterator gives its entries in no fixed order. After sorting, "sounds-b.bin"
    // comes before the live part because it is a prefix of that name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.txt", "sounds-b.bin", live}))
        << "the kept cache, a part a running writer holds and files not ours stay";
}

TEST_F(SoundCacheTest, AnotherRecipeOrACutFileIsNotUsed) {
    WriteSoundCache(SmallBank(), 42, path_);
    EXPECT_FALSE(ReadSoundCache(43, path_, true)) << "made from other parameters";
    EXPECT_FALSE(ReadSoundCache(42, folder_ + "/absent.bin", true));
    // Four bytes are the size of one float. The start of the file is unchanged, so the loss shows
    // only at the end, and both ways of reading must notice it.
    std::filesystem::resize_file(path_, std::filesystem::file_size(path_) - 4);
    EXPECT_FALSE(ReadSoundCache(42, path_, true));
    EXPECT_FALSE(ReadSoundCache(42, path_, false)) << "a cut file is caught without reading the samples";
    std::ofstream(path_, std::ios::trunc) << "not sounds at all";
    EXPECT_FALSE(ReadSoundCache(42, path_, false));
}

TEST_F(SoundCacheTest, MadeOnceBesideTheGameThenReadWithTheSameSamples) {
    // The reference is made directly from the same seed. The exact comparisons below need
    // synthesis to give identical samples whenever the seed is the same.
    const SoundBank made = SynthesiseSoundBank(7);
    PreparedSounds first = PrepareSounds({true, folder_, 7});
    EXPECT_TRUE(first.synthesised);
    ASSERT_TRUE(first.worker) << "made on a thread, not before the first frame";
    ASSERT_EQ(first.bank.songs.size(), made.songs.size());
    for (size_t i = 0; i < made.songs.size(); ++i)
        EXPECT_EQ(first.bank.songs[i].SampleCount(), made.songs[i].samples.size()) << "lengths known at once";
    // Wait comes before the notes, the file and the samples are looked at, since until the worker
    // is done they may still be changing.
    first.worker->Wait();
    EXPECT_TRUE(first.worker->TakeNotes().empty());
    EXPECT_TRUE(std::filesystem::exists(SoundCachePath(folder_, 7)));
    // False means there is nothing left to wait for; readSamples can be called at once.
    EXPECT_FALSE(first.bank.songs[0].awaitSamples());
    EXPECT_EQ(first.bank.songs[0].readSamples(), made.songs[0].samples);

    // The same folder and seed lead to the file the first call left, so this call starts no
    // worker.
    const PreparedSounds again = PrepareSounds({true, folder_, 7});
    EXPECT_FALSE(again.synthesised);
    EXPECT_FALSE(again.worker);
    for (size_t i = 0; i < made.songs.size(); ++i) {
        EXPECT_TRUE(again.bank.songs[i].samples.empty()) << "songs are read as they play, not held";
        EXPECT_EQ(again.bank.songs[i].readSamples(), made.songs[i].samples);
    }
    ASSERT_EQ(again.bank.interfaceSounds.size(), static_cast<size_t>(kInterfaceSoundCount));
    EXPECT_EQ(again.bank.interfaceSounds[kClickSound].readSamples(), made.interfaceSounds[kClickSound].samples);

    EXPECT_NE(SoundCachePath(folder_, 7), SoundCachePath(folder_, 8)) << "another seed is another recipe";
}

TEST_F(SoundCacheTest, AFolderThatCannotBeWrittenIsSaidAndTheSoundsStillCome) {
    // A plain file at folder_ means that no folder "sub" can be created beneath it, so writing the
    // cache fails whatever rights the test runs with.
    std::ofstream(folder_) << "a file where the folder should be";
    PreparedSounds sounds = PrepareSounds({true, folder_ + "/sub", 7});
    ASSERT_TRUE(sounds.worker);
    sounds.worker->Wait();
    const std::vector<std::string> notes = sounds.worker->TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    // The note has to name the place that failed; looking for folder_ also matches the longer path
    // under it.
    EXPECT_NE(notes[0].find(folder_), std::string::npos) << notes[0];
    ASSERT_FALSE(sounds.bank.songs.empty());
    EXPECT_EQ(sounds.bank.songs[0].readSamples().size(), sounds.bank.songs[0].SampleCount())
        << "held in memory when there is no cache";

    // With sounds off the bank still knows its lengths, and they equal those of the bank that was
    // really made, so whatever waits for a song to end waits equally long.
    const PreparedSounds silent = PrepareSounds({false, folder_ + "/sub", 7});
    EXPECT_FALSE(silent.worker) << "nothing plays them: nothing is made";
    EXPECT_TRUE(silent.bank.songs[0].samples.empty());
    EXPECT_FLOAT_EQ(silent.bank.songs[0].Length(), sounds.bank.songs[0].Length());
}

}  // namespace
}  // namespace anvil::game
