// Backups beside the store, and a damaged store replaced by the newest good one.
#include "engine/store/StoreBackups.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace anvil {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and log. Stores are opened and closed inside the tests, and
// the whole directory goes in TearDown.
class StoreBackups : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/anvil-backups-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Backup(int level) {
        auto store = PreferenceStore::Open(path_, log_);
        store->SetInt("level", level);
        // value() throws if no backup was made, which fails the test here. The store closes on
        // return, so the next Open on the path finds no other holder.
        return MakeBackup(*store).value();
    }

    fs::path dir_;
    std::string path_;
    Log log_;
};

TEST_F(StoreBackups, KeepsTheNewestFive) {
    std::vector<std::string> made;
    for (int i = 0; i < 7; ++i) made.push_back(Backup(i));
    const std::vector<std::string> kept = ListBackups(path_);
    // Seven backups hold levels 0 to 6, and the five kept hold 2 to 6. The list runs from newest
    // to oldest, so its front is made[6] and its back is made[2].
    ASSERT_EQ(kept.size(), kKeptBackups);
    EXPECT_EQ(kept.front(), made.back());
    EXPECT_EQ(kept.back(), made[2]);
    EXPECT_FALSE(fs::exists(made[0]));
    Log log;
    // Each is a whole store, readable without the original.
    fs::copy_file(kept.front(), dir_ / "copy.sqlite");
    EXPECT_EQ(PreferenceStore::Open((dir_ / "copy.sqlite").string(), log)->GetInt("level"), 6);
}

TEST_F(StoreBackups, ADamagedStoreComesBackFromTheNewestGoodBackup) {
    Backup(1);
    const std::string newest = Backup(2);
    // The newest backup is damaged too: the one before it serves.
    { std::ofstream(newest, std::ios::trunc) << "not a database"; }
    { std::ofstream(path_, std::ios::trunc) << "garbage that is not a store at all"; }
    // With the log and its index gone, nothing beside the damaged file can supply the old level 2.
    // A level of 1 can then come only from the older backup.
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
    auto store = PreferenceStore::Open(path_, log_);
    EXPECT_EQ(store->GetInt("level"), 1);
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(dir_))
        keptAside |= entry.path().filename().string().starts_with("prefs.sqlite.corrupt-");
    EXPECT_TRUE(keptAside);
    // Looks at the last line alone, so the message about the backup must be the final thing that
    // opening logs.
    EXPECT_NE(log_.All().back().find("went back to the backup"), std::string::npos) << log_.All().back();
    // It saves on as usual.
    store->SetInt("level", 5);
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(path_, log_)->GetInt("level"), 5);
}

TEST_F(StoreBackups, CommitsCarryTheWallClockOutOfSightOfTheKeys) {
    {
        auto store = PreferenceStore::Open(path_, log_);
        // A fixed clock makes the stamp predictable and keeps both commits in this block within
        // one second.
        store->Clock().source = [] { return int64_t{1'700'000'000}; };
        store->SetInt("level", 3);
        store->Flush();
        EXPECT_EQ(store->LastCommitTime(), 1'700'000'000);
        // A wipe within the same second must not take the stamp with it.
        store->DeleteAll();
        store->SetInt("level", 4);
    }
    {
        auto reopened = PreferenceStore::Open(path_, log_);
        EXPECT_EQ(reopened->LastCommitTime(), 1'700'000'000);
        reopened->Clock().source = [] { return int64_t{1'700'000'000}; };
        // The offset is added to the source, so the stamp becomes 1'700'000'000 + 50. The wipe and
        // the write that follow must still leave it readable after the reopen.
        reopened->Clock().offsetSeconds = 50;
        reopened->DeleteAll();
        reopened->SetInt("level", 5);
    }
    {
        auto reopened = PreferenceStore::Open(path_, log_);
        EXPECT_EQ(reopened->LastCommitTime(), 1'700'000'050);
        // Only "level" counts. The stamp has a key of its own, but neither KeyCount nor HasKey may
        // show it to callers.
        EXPECT_EQ(reopened->KeyCount(), 1u);
        EXPECT_FALSE(reopened->HasKey(PreferenceStore::kCommitTimeKey));
        // Commits in later seconds move the stamp on.
        reopened->Clock().source = [] { return int64_t{1'700'000'100}; };
        reopened->SetInt("level", 6);
    }
    // The offset of 50 was set on an earlier store object and must not carry over, so the stamp is
    // exactly the last source time.
    EXPECT_EQ(PreferenceStore::Open(path_, log_)->LastCommitTime(), 1'700'000'100);
}

}  // namespace
}  // namespace anvil
