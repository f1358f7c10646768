// The store against what surrounds its file: logs left by other programs,
// a second copy of the game, another program holding the lock, a full disk.
#include "engine/store/PreferenceStore.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace anvil {
namespace {

namespace fs = std::filesystem;

// Returns an empty string when the file cannot be opened, so comparing two absent files would
// succeed. Callers that need real content check the size first.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreSurroundings : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/anvil-surroundings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Lists the database files that were moved aside. Their -wal and -shm companions are skipped,
    // so one move counts as one entry.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }

    fs::path dir_;
    std::string path_;
    Log log_;
};

// Runs `body` in a child process and expects it to exit 0; the child reports
// failures through its exit code (gtest's checks do not cross a fork).
void InChild(const std::function<int()>& body) {
    // The child works on a copy of the parent's memory, and any resource limits it sets end with
    // it.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A hung child is killed by SIGALRM. The parent then sees an abnormal end instead of
        // waiting forever.
        alarm(60);
        // Leaves without running exit handlers or destroying the fixture, so the child cannot
        // remove the directory the parent still uses. Locals of body are already destroyed by
        // then.
        _exit(body());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A failed ASSERT returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(WIFEXITED(status)) << "child died: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's check number " << WEXITSTATUS(status) << " failed";
}

// Another program's database, killed before it checkpointed: its latest rows
// are only in its write-ahead log.
TEST_F(StoreSurroundings, AForeignDatabaseIsMovedAsideWithItsLogUntouched) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = WAL; CREATE TABLE notes (t TEXT);"
                                  "INSERT INTO notes VALUES ('in the file');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The truncating checkpoint moves the table and the first row into the file and empties the
    // log. The second row is then written to the log alone.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO notes VALUES ('only in the log');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed as a crash would leave it: without the checkpoint.
    ASSERT_EQ(sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const std::string file = ReadBytes(path_), wal = ReadBytes(path_ + "-wal");
    ASSERT_GT(wal.size(), 0u);

    auto store = PreferenceStore::Open(path_, log_);
    EXPECT_EQ(store->KeyCount(), 0u);
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), file) << "the check must not checkpoint the log into the file";
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), wal);
    // The new store may have a log of its own under this name. It just must not be the other
    // program's.
    EXPECT_FALSE(fs::exists(path_ + "-wal") && ReadBytes(path_ + "-wal") == wal);

    // The program's rows are all still there in the pair moved aside.
    sqlite3* kept = nullptr;
    // SQLite finds a log by adding -wal to the database name, so the two rows appear only if both
    // files were moved under matching names.
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &kept), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(kept, "SELECT count(*) FROM notes", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 2);
    sqlite3_finalize(count);
    sqlite3_close(kept);
}

TEST_F(StoreSurroundings, ASecondCopyOnTheSameFileIsStoppedWithAMessage) {
    auto first = PreferenceStore::Open(path_, log_);
    first->SetInt("level", 3);
    first->Flush();
    try {
        // Tried within the same process first: POSIX record locks do not conflict inside one
        // process, so stopping another process would not prove that this is stopped too.
        PreferenceStore::Open(path_, log_);
        FAIL() << "a second store on the same file must not open";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Another copy of the game"), std::string::npos) << text;
        EXPECT_NE(text.find(path_), std::string::npos) << text;
    }
    // From another process too; the first copy's file is left alone.
    InChild([&] {
        Log childLog;
        try {
            PreferenceStore::Open(path_, childLog);
            return 1;
        } catch (const std::runtime_error&) {
            return 0;
        }
    });
    EXPECT_TRUE(Aside().empty());
    // The first store has to be closed before the path can be opened again.
    first.reset();
    EXPECT_EQ(PreferenceStore::Open(path_, log_)->GetInt("level"), 3);
}

// Counts the sleeps SQLite asks the system for, which is how it waits on a
// busy lock.
std::atomic<int> sleeps{0};
// Holds the system's own sleep function, which the test stores before it registers the counting
// copy.
int (*realSleep)(sqlite3_vfs*, int) = nullptr;
int CountingSleep(sqlite3_vfs* vfs, int microseconds) {
    ++sleeps;
    return realSleep(vfs, microseconds);
}

TEST_F(StoreSurroundings, ACommitNeverWaitsForAnotherProgramsLock) {
    // SQLite keeps a pointer to a registered VFS, and a failed ASSERT would leave the test before
    // it is unregistered, so the struct must outlive the function.
    static sqlite3_vfs counting;
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    ASSERT_NE(system, nullptr);
    counting = *system;
    counting.zName = "counting-sleeps";
    realSleep = system->xSleep;
    counting.xSleep = CountingSleep;
    // The 1 makes this the default VFS, so connections opened without naming one use it. That
    // includes the store's.
    ASSERT_EQ(sqlite3_vfs_register(&counting, 1), SQLITE_OK);

    {
        auto store = PreferenceStore::Open(path_, log_);
        store->SetInt("money", 1);
        store->CommitFrame();

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
        // Takes the write lock without writing anything. Until the ROLLBACK, other connections can
        // read but not write.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Opening may have slept too, so the count starts here.
        sleeps = 0;
        for (int frame = 0; frame < 5; ++frame) {
            store->SetInt("money", 2 + frame);
            store->CommitFrame();
        }
        EXPECT_EQ(sleeps.load(), 0) << "a frame's commit waited for the lock";
        // Five writes to one key wait as a single entry holding the latest value. The last frame
        // writes 2 + 4 = 6, which the reopened store must return.
        EXPECT_EQ(store->PendingWriteCount(), 1u);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        store->CommitFrame();
        EXPECT_EQ(store->PendingWriteCount(), 0u);
    }
    // Comes after the store has closed, because an open connection goes on using its VFS. The
    // system VFS becomes the default again before the copy is removed.
    sqlite3_vfs_register(system, 1);
    sqlite3_vfs_unregister(&counting);
    EXPECT_EQ(PreferenceStore::Open(path_, log_)->GetInt("money"), 6);
}

// A file-size limit of a few bytes makes every write that grows a file fail
// the way a full disk does.
void LimitFileSize(rlim_t bytes) {
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
    // error that the caller can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard limit stays, which is what lets an ordinary process
    // raise the soft one again in LiftFileSizeLimit.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void LiftFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool LogSays(const Log& log, const std::string& words) {
    for (const std::string& line : log.All())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

TEST_F(StoreSurroundings, AFullDiskAtStartRunsOnInMemoryAndSavesOnceThereIsRoom) {
    {
        auto store = PreferenceStore::Open(path_, log_);
        store->SetInt("level", 7);
        store->SetString("name", "Brann");
    }
    const std::string before = ReadBytes(path_);
    InChild([&] {
        Log log;
        // The limit covers the whole process, so it is set in a child and the test runner's own
        // output files are unaffected.
        LimitFileSize(1);
        auto store = PreferenceStore::Open(path_, log);
        // Each return value other than 0 is the number of a check, which the parent prints when it
        // fails.
        if (store->GetInt("level") != 7 || store->GetString("name") != "Brann") return 1;
        if (store->Saving() || !LogSays(log, "saving does not work")) return 2;
        store->SetInt("level", 8);
        for (int frame = 0; frame < 500; ++frame) store->CommitFrame();
        if (store->PendingWriteCount() != 1 || store->GetInt("level") != 8) return 3;
        LiftFileSizeLimit();
        // Allows up to 500 frames but stops as soon as the write is through, so the test does not
        // fix how often the store tries again.
        for (int frame = 0; frame < 500 && store->PendingWriteCount() > 0; ++frame) store->CommitFrame();
        if (store->PendingWriteCount() != 0 || !store->Saving()) return 4;
        return 0;
    });
    EXPECT_TRUE(Aside().empty());
    auto reopened = PreferenceStore::Open(path_, log_);
    EXPECT_EQ(reopened->GetInt("level"), 8);
    EXPECT_EQ(reopened->GetString("name"), "Brann");
    EXPECT_FALSE(before.empty());
}

TEST_F(StoreSurroundings, AFullDiskBeforeTheFirstStartStillStarts) {
    InChild([&] {
        Log log;
        LimitFileSize(1);
        auto store = PreferenceStore::Open(path_, log);
        if (store->Saving() || store->KeyCount() != 0 || !LogSays(log, "saving does not work")) return 1;
        store->SetInt("level", 2);
        store->CommitFrame();
        if (store->GetInt("level") != 2) return 2;
        return 0;
    });
    EXPECT_TRUE(Aside().empty());
    // The child closed its store with the limit still in force, so its level was not saved.
    // Whatever it left behind must open as an empty store and not be taken for a damaged one.
    EXPECT_EQ(PreferenceStore::Open(path_, log_)->KeyCount(), 0u);
}

}  // namespace
}  // namespace anvil
