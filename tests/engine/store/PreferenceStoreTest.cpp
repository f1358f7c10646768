/*
 * Checks a typed key-value store kept in an SQLite file. Setters change what the getters return at
 * once and queue the rows; CommitFrame, Flush or closing the store writes them, and reopened
 * stores or separate SQLite connections check what arrived. Further tests kill a forked writer,
 * offer damaged or foreign files, hold the write lock against the store and choose the default
 * path from the environment. Tests on real files share a fixture whose folder, path and log last
 * for one test, so several stores opened in a test report to the same log.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace anvil {
namespace {

namespace fs = std::filesystem;
using Kind = PreferenceStore::Kind;
using Value = std::variant<int32_t, float, std::string>;

// prefs.sqlite.corrupt-YYYYmmdd-HHMMSS, with -N after it when the name was taken.
bool IsAsideName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.corrupt-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // True when `count` characters starting at `from` exist and are digits. The length is tested
    // first, so a short name is refused without reading past its end.
    auto digits = [&](std::size_t from, std::size_t count) {
        if (rest.size() < from + count) return false;
        for (std::size_t i = from; i < from + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        return true;
    };
    // Eight digits, a dash at index 8 and six digits from index 9 make 15 characters, the shortest
    // form accepted.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    // With -2 at the end the rest has 17 characters: the dash is at index 15 and one digit is
    // checked from 16. A dash with nothing after it is refused.
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

// Gives each test a folder of its own. A store held in a test's local variable is closed before
// TearDown removes that folder.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the X characters.
        char pattern[] = "/tmp/anvil-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Nested, so that every test also checks that missing folders are made.
        path_ = (dir_ / "data" / "anvilheart" / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(path_, log_); }

    // The text of a key's value as a fresh reader of the file sees it, i.e.
    // what is on disk; none when the key is not there.
    std::optional<std::string> OnDisk(const std::string& key) const {
        sqlite3* db = nullptr;
        // A second, read-only connection sees only what has been committed, so writes still queued
        // in the store do not show up here.
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &statement, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        // The length of -1 binds the key up to its first NUL, so this helper suits only keys
        // without one.
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> value;
        // SQLite converts the stored value to text, so an int 2 is returned as "2". The text is
        // copied into the string here because the pointer is no longer valid once the statement is
        // finalized.
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Finalized before the close, since sqlite3_close refuses to close a connection that still
        // has a statement.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    }

    // The order of the result is whatever the directory gives, so callers must not take the first
    // entry for the oldest.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(fs::path(path_).parent_path()))
            if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    std::string path_;
    Log log_;
};

std::string ReadBytes(const fs::path& path) {
    // Binary, so that the bytes compare exactly. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
    // file closed by the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the result is asserted only after the
    // close, so a failing statement does not leave a connection open on the file.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The key holds exactly `expected`, and reading it as any other kind gives
// the absent value or the fallback.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& expected) {
    ASSERT_TRUE(store.HasKey(key));
    // Relies on Value listing its types in the same order as the enumerators of Kind. Reordering
    // either one breaks this cast.
    ASSERT_EQ(store.KindOf(key), static_cast<Kind>(expected.index()));
    if (const int32_t* i = std::get_if<int32_t>(&expected)) {
        EXPECT_EQ(store.GetInt(key), *i);
        EXPECT_EQ(store.GetInt(key, 77), *i);
    } else {
        EXPECT_EQ(store.GetInt(key), 0);
        EXPECT_EQ(store.GetInt(key, 77), 77);
    }
    if (const float* f = std::get_if<float>(&expected)) {
        // NaN never compares equal to itself, so it is only required to come back as some NaN, not
        // with the same bits.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(store.GetFloat(key)));
            EXPECT_TRUE(std::isnan(store.GetFloat(key, 7.5f)));
        } else {  // bit for bit, so that -0 and denormals count
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key)), std::bit_cast<uint32_t>(*f));
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key, 7.5f)), std::bit_cast<uint32_t>(*f));
        }
    } else {
        EXPECT_EQ(store.GetFloat(key), 0.0f);
        EXPECT_EQ(store.GetFloat(key, 7.5f), 7.5f);
    }
    if (const std::string* s = std::get_if<std::string>(&expected)) {
        EXPECT_EQ(store.GetString(key), *s);
        EXPECT_EQ(store.GetString(key, "fallback"), *s);
    } else {
        EXPECT_EQ(store.GetString(key), "");
        EXPECT_EQ(store.GetString(key, "fallback"), "fallback");
    }
}

// Picks the setter that matches the type held, so that a table of cases can mix kinds.
void Set(PreferenceStore& store, const std::string& key, const Value& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else store.SetString(key, std::get<std::string>(value));
}

TEST(PreferenceStore, AbsentKeysReadAsZeroEmptyOrTheFallback) {
    Log log;
    auto store = PreferenceStore::Open(":memory:", log);
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "false"), "false");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->KindOf("missing"), std::nullopt);
    // Asking for a missing key is ordinary use and must not be logged.
    EXPECT_TRUE(log.All().empty());
}

TEST_F(PreferenceStoreTest, EveryKindReadsBackExactlyBeforeAndAfterReopening) {
    struct Case {
        const char* name;
        std::string key;
        std::vector<Value> writes;  // the last one is what the key must hold
    };
    const std::vector<Case> cases = {
        {"int zero", "i0", {int32_t{0}}},
        {"int lowest", "imin", {std::numeric_limits<int32_t>::min()}},
        {"int highest", "imax", {std::numeric_limits<int32_t>::max()}},
        {"float fraction", "f", {0.1f}},
        {"float negative zero", "f-0", {-0.0f}},
        {"float smallest denormal", "fden", {std::numeric_limits<float>::denorm_min()}},
        {"float highest", "fmax", {std::numeric_limits<float>::max()}},
        {"float infinity", "finf", {-std::numeric_limits<float>::infinity()}},
        {"float NaN", "fnan", {std::numeric_limits<float>::quiet_NaN()}},
        {"empty string is present, not absent", "sempty", {std::string()}},
        {"string with NUL and UTF-8", "s", {std::string("smi\xc3\xb0ja\0!", 10)}},
        {"long string", "slong", {std::string(100000, 'x')}},
        {"key that looks like SQL", "'); DROP TABLE preferences; --", {int32_t{5}}},
        {"empty key", "", {std::string("blank")}},
        {"overwrite keeps the last", "over", {int32_t{1}, int32_t{2}}},
        {"int becomes string", "i->s", {int32_t{1}, std::string("true")}},
        {"string becomes float", "s->f", {std::string("x"), 3.0f}},
        {"float becomes int", "f->i", {1.5f, int32_t{-8}}},
    };

    {
        // The braces close this store before the file is opened again, so the second round of
        // checks reads from disk and not from memory.
        auto store = OpenStore();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const Value& write : c.writes) Set(*store, c.key, write);
            ExpectHolds(*store, c.key, c.writes.back());
        }
        store->CommitFrame();
        EXPECT_EQ(store->PendingWriteCount(), 0u);
    }
    auto reopened = OpenStore();
    // Holds because the keys of the cases are all different. The commit stamp is also a row of the
    // table but is not counted as a key.
    EXPECT_EQ(reopened->KeyCount(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after reopening");
        ExpectHolds(*reopened, c.key, c.writes.back());
    }
    EXPECT_TRUE(log_.All().empty());
}

TEST_F(PreferenceStoreTest, WritesReachTheFileOnlyAtCommitFrame) {
    auto store = OpenStore();
    store->SetInt("level", 1);
    store->CommitFrame();

    store->SetInt("level", 2);
    store->SetString("skin", "iron");
    // The store answers with the new value at once, while the file still holds the one from the
    // last commit.
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(OnDisk("level"), "1");
    EXPECT_EQ(OnDisk("skin"), std::nullopt);
    store->CommitFrame();
    EXPECT_EQ(OnDisk("level"), "2");
    EXPECT_EQ(OnDisk("skin"), "iron");
}

TEST_F(PreferenceStoreTest, ClosingCommitsPendingWrites) {
    // The store is a temporary, destroyed at the end of this statement without a CommitFrame, so
    // only closing it can have saved the value.
    OpenStore()->SetInt("late", 5);
    EXPECT_EQ(OpenStore()->GetInt("late"), 5);
}

TEST_F(PreferenceStoreTest, DeleteAllIsPersistedInOrderWithTheWritesAroundIt) {
    auto store = OpenStore();
    store->SetInt("old", 1);
    store->SetString("older", "x");
    store->CommitFrame();

    // Queued ahead of DeleteAll, so it must vanish with the old keys, while the write after
    // DeleteAll must survive. Replaying the two writes and the deletion in another order would
    // leave the wrong keys.
    store->SetInt("same frame, before", 2);
    store->DeleteAll();
    store->SetInt("same frame, after", 3);
    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_FALSE(store->HasKey("same frame, before"));
    store->CommitFrame();
    // Closed first, so that the count below comes from the file.
    store.reset();

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->KeyCount(), 1u);
    EXPECT_EQ(reopened->GetInt("same frame, after"), 3);
}

TEST(PreferenceStore, WritingTheValueAKeyHoldsQueuesNothing) {
    Log log;
    auto store = PreferenceStore::Open(":memory:", log);
    store->SetInt("i", 5);
    // NaN is here because a plain comparison would find it different from itself and queue a write
    // for each repeat.
    store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("z", 0.0f);
    store->SetString("s", "iron");
    store->Flush();
    ASSERT_EQ(store->PendingWriteCount(), 0u);

    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        std::size_t pending;
    };
    // A write counts as a change when either the kind or the bits differ: 5.0f over the int 5 is
    // queued, and so is -0.0f over 0.0f.
    const std::vector<Case> cases = {
        {"same int", [](PreferenceStore& s) { s.SetInt("i", 5); }, 0},
        {"same NaN", [](PreferenceStore& s) { s.SetFloat("f", std::numeric_limits<float>::quiet_NaN()); }, 0},
        {"same string", [](PreferenceStore& s) { s.SetString("s", "iron"); }, 0},
        {"other int", [](PreferenceStore& s) { s.SetInt("i", 6); }, 1},
        {"same number as another kind", [](PreferenceStore& s) { s.SetFloat("i", 5.0f); }, 1},
        {"negative zero is not zero", [](PreferenceStore& s) { s.SetFloat("z", -0.0f); }, 1},
        {"a new key", [](PreferenceStore& s) { s.SetInt("new", 0); }, 1},
        {"the same value after DeleteAll",
         [](PreferenceStore& s) {
             // Once everything is deleted the key no longer holds 5, so setting 5 is a real write.
             // The deletion and the write make the two pending entries.
             s.DeleteAll();
             s.SetInt("i", 5);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(*store);
        EXPECT_EQ(store->PendingWriteCount(), c.pending);
        store->Flush();
        // Each case must start from an empty queue, or its count would include what an earlier
        // case left.
        ASSERT_EQ(store->PendingWriteCount(), 0u);
        // Put back what the next case expects.
        store->DeleteAll();
        store->SetInt("i", 5);
        store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("z", 0.0f);
        store->SetString("s", "iron");
        store->Flush();
    }
}

// A key written several times in a frame is one row of that frame's commit,
// holding the last value; a frame that changed nothing commits nothing; and
// the stamp row counts only when its second moved on.
TEST_F(PreferenceStoreTest, EachChangedKeyIsOneRowOfItsFramesCommit) {
    auto store = OpenStore();
    int64_t now = 1'000'000;
    // The store takes its time from `now`, captured by reference. The second stands still until
    // the test moves it, so the stamp row is not rewritten in the frames below.
    store->Clock().source = [&now] { return now; };
    store->SetString("text", "short");
    store->SetInt("level", 1);
    store->CommitFrame();
    EXPECT_EQ(store->Counts().commits, 1u);
    // The rows are text, level and the commit stamp, which the first commit has to write.
    EXPECT_EQ(store->Counts().rows, 3u);

    struct Frame {
        const char* name;
        std::function<void(PreferenceStore&)> write;
        uint64_t rows;  // 0: no commit
        std::string level, text;
    };
    const std::vector<Frame> frames = {
        {"nothing changed", [](PreferenceStore& s) { s.SetInt("level", 1); }, 0, "1", "short"},
        {"one key thrice",
         [](PreferenceStore& s) {
             s.SetInt("level", 2);
             s.SetInt("level", 3);
             s.SetInt("level", 4);
         },
         1, "4", "short"},
        {"changed and changed back", [](PreferenceStore& s) {
             // Going back to 4 within the frame still costs a row: the key was changed, even
             // though its last value equals the one on disk.
             s.SetInt("level", 5);
             s.SetInt("level", 4);
         },
         1, "4", "short"},
        {"a longer text, then a shorter one in its buffer",
         [](PreferenceStore& s) {
             // The 300 characters must leave nothing behind the shorter text that replaces them.
             // Text and level together make two rows.
             s.SetString("text", std::string(300, 'y'));
             s.SetString("text", "tiny");
             s.SetInt("level", 6);
         },
         2, "6", "tiny"},
        {"another kind over a key", [](PreferenceStore& s) { s.SetString("level", "7"); }, 1, "7", "tiny"},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        // The counters run on for the life of the store, so each frame is measured by difference.
        const PreferenceStore::CommitCounts before = store->Counts();
        frame.write(*store);
        store->CommitFrame();
        EXPECT_EQ(store->Counts().commits - before.commits, frame.rows > 0 ? 1u : 0u);
        EXPECT_EQ(store->Counts().rows - before.rows, frame.rows);
        EXPECT_EQ(OnDisk("level"), frame.level);
        EXPECT_EQ(OnDisk("text"), frame.text);
    }
    // One second later the stamp is out of date, and the next commit writes it again beside the
    // changed key.
    now += 1;
    store->SetInt("level", 8);
    store->CommitFrame();
    // Three rows from the first commit, 0 + 1 + 1 + 2 + 1 = 5 from the frames, then level and the
    // stamp: ten in all.
    EXPECT_EQ(store->Counts().rows, 3u + 5u + 2u) << "a new second rewrites the stamp";
    EXPECT_EQ(OnDisk(PreferenceStore::kCommitTimeKey), "1000001");
}

// A periodic save changes one short value in a store of a few dozen rows:
// its commit adds to the log only the page of that row and the page of the
// commit stamp, each a small page with its frame header.
TEST_F(PreferenceStoreTest, ASaveOfOneShortValueLogsTwoSmallPages) {
    auto store = OpenStore();
    int64_t now = 1'000'000;
    store->Clock().source = [&now] { return now; };
    for (int i = 0; i < 60; ++i) store->SetInt("PanelItem" + std::to_string(i) + "Count", i);
    store->CommitFrame();
    const std::string wal = path_ + "-wal";
    // Measured after the first commit, so that creating the table and filling it are not counted.
    const auto before = fs::file_size(wal);
    constexpr int kSaves = 20;
    for (int i = 1; i <= kSaves; ++i) {
        // A new second for each save forces the stamp row out too, which is the costlier case the
        // limit has to cover.
        ++now;
        store->SetString("MoneyCount", std::to_string(i * 1'000'003));
        store->CommitFrame();
    }
    // SQLite's log puts a 24-byte header before each page, here a page of 512 bytes. Twenty saves
    // of two pages may add at most 20 * 2 * 536 = 21440 bytes.
    constexpr std::uintmax_t kFrame = 24 + 512;
    EXPECT_LE(fs::file_size(wal) - before, kSaves * 2 * kFrame);
    EXPECT_EQ(OnDisk("MoneyCount"), std::to_string(kSaves * 1'000'003));
}

// Another program's connection still meets the table's checks: a row the
// store could not read back is refused.
TEST_F(PreferenceStoreTest, TheTableStillRefusesRowsOfAnotherKindFromOtherPrograms) {
    auto store = OpenStore();
    store->SetInt("level", 1);
    store->CommitFrame();
    // The rows break the rules in three ways: text under the kind int, a kind the store does not
    // know, and an int too large for 32 bits.
    for (const char* sql : {"INSERT INTO preferences VALUES ('x', 'int', 'text')",
                            "UPDATE preferences SET kind = 'bool' WHERE key = 'level'",
                            "INSERT INTO preferences VALUES ('y', 'int', 4294967296)"}) {
        SCOPED_TRACE(sql);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        // The mask keeps the primary result code and drops the extended part, so the test does not
        // depend on which kind of constraint was reported.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) & 0xff, SQLITE_CONSTRAINT) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The refused statements must not get in the way of the store's own connection, which goes on
    // saving.
    store->SetInt("level", 2);
    store->CommitFrame();
    EXPECT_EQ(OnDisk("level"), "2");
    EXPECT_EQ(OnDisk("x"), std::nullopt);
}

TEST(PreferenceStore, MemoryStoreKeepsNothing) {
    Log log;
    // The store is a temporary and is gone after this line, taking its contents with it.
    PreferenceStore::Open(":memory:", log)->SetInt("k", 1);
    auto again = PreferenceStore::Open(":memory:", log);
    EXPECT_EQ(again->KeyCount(), 0u);
    again->SetInt("k", 2);
    again->Flush();
    EXPECT_EQ(again->GetInt("k"), 2);
    // The name must reach SQLite as its special in-memory name and not turn into a file in the
    // working folder.
    EXPECT_FALSE(fs::exists(":memory:"));
    EXPECT_TRUE(log.All().empty());
}

// Keys written with the same number in each frame. A commit that was only partly applied would
// show as keys that disagree.
constexpr int kBatch = 24;

// The letter repeats every 26 frames, so the number at the end tells such frames apart: 27 gives
// 9000 times 'b' followed by "27".
std::string FrameText(int32_t n) { return std::string(9000, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// Forks a writer that continues the store's count frame after frame, and
// kills it `delay` after its first commit.
void RunWriterUntilKilled(const std::string& path, std::chrono::milliseconds delay) {
    // The child sends one byte through this pipe after its first commit, so the delay starts from
    // a file known to hold a whole frame.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        alarm(60);  // never outlive a parent that failed before killing us
        Log childLog;
        auto store = PreferenceStore::Open(path, childLog);
        // Carries on from the count in the file, or starts at 1 in a new one, so the number keeps
        // growing from one killed writer to the next. The loop has no exit of its own.
        for (int32_t n = store->GetInt("n") + 1;; ++n) {
            store->SetInt("n", n);
            for (int i = 0; i < kBatch; ++i) store->SetInt("batch" + std::to_string(i), n);
            store->SetString("text", FrameText(n));  // spans several pages
            store->SetInt("copy_n", n);
            store->CommitFrame();
            if (ready[1] >= 0) {
                // _exit ends the child without running the exit handlers it inherited from the
                // test program.
                if (write(ready[1], "x", 1) != 1) _exit(2);
                close(ready[1]);
                // Marks the signal as sent, so later frames neither write to the closed descriptor
                // nor close it again.
                ready[1] = -1;
            }
        }
    }
    // The parent must give up its own writing end. Otherwise a child that died early would leave
    // the read below waiting forever instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer never committed a frame";
    close(ready[0]);
    std::this_thread::sleep_for(delay);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Waiting collects the child and makes sure it is gone before the file is opened again. The
    // status then tells our SIGKILL from the alarm or an early exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
}

// Whatever the writer was doing when it was killed, the file must open
// cleanly and hold the whole of one frame.
TEST_F(PreferenceStoreTest, StoreKilledWhileWritingReopensWithWholeFrames) {
    int32_t previous = 0;
    // Different delays let the kill land at different points of the writer's work.
    for (int delayMs : {40, 110, 70, 150, 20, 90}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after its first commit");
        RunWriterUntilKilled(path_, std::chrono::milliseconds(delayMs));
        // A failed assertion in the helper returns only from the helper, so the test has to look
        // for it and stop by itself.
        if (::testing::Test::HasFatalFailure()) return;

        auto store = OpenStore();
        ASSERT_TRUE(log_.All().empty()) << log_.All().front();
        ASSERT_TRUE(AsideFiles().empty());
        const int32_t n = store->GetInt("n");
        // Each writer commits at least one frame before it can be killed, so the count must have
        // grown since the last round.
        EXPECT_GT(n, previous);
        EXPECT_EQ(store->GetInt("copy_n"), n);
        // n is set first and copy_n last in a frame, with the batch and the long text between
        // them. Agreement across all of these means the frame arrived whole.
        for (int i = 0; i < kBatch; ++i) EXPECT_EQ(store->GetInt("batch" + std::to_string(i)), n) << i;
        EXPECT_EQ(store->GetString("text"), FrameText(n));
        previous = n;
    }
    // After the last kill the file must also take new writes, not just be readable.
    auto store = OpenStore();
    store->SetInt("n", previous + 1);
    store->Flush();
    EXPECT_EQ(store->PendingWriteCount(), 0u);
    EXPECT_TRUE(log_.All().empty());
}

TEST_F(PreferenceStoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        // A plain function pointer, so the makers capture nothing and work only from the path they
        // are given.
        void (*make)(const std::string& path);
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const std::string& path) {
             // The fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             WriteBytes(path, bytes);
         }},
        {"text", [](const std::string& path) { WriteBytes(path, "MoneyCount=12\n"); }},
        {"SQLite database of another program",
         [](const std::string& path) {
             fs::create_directories(fs::path(path).parent_path());
             // A sound SQLite file, but without the table the store needs. It must be kept aside
             // for its owner and not written into.
             RunSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         }},
        {"store whose table was dropped",
         [](const std::string& path) {
             Log scratch;
             // The temporary store closes at the end of this line, before the next one alters the
             // file through its own connection.
             PreferenceStore::Open(path, scratch)->SetInt("k", 1);
             RunSql(path, "DROP TABLE preferences");
         }},
        {"store with a damaged page",
         [](const std::string& path) {
             {
                 Log scratch;
                 auto store = PreferenceStore::Open(path, scratch);
                 // About 200000 bytes of values make the file large enough for damage well past
                 // its start.
                 for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 5u * 4096u);
             // Overwrites bytes 8192 to 16383 and leaves the beginning alone, so the file still
             // starts like a store and the damage lies further in.
             for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
             WriteBytes(path, bytes);
         }},
        {"one byte", [](const std::string& path) { WriteBytes(path, "x"); }},
        {"store marked as ours whose table has no primary key",
         [](const std::string& path) {
             fs::create_directories(fs::path(path).parent_path());
             // The marks alone are not enough: the table also has to have the shape the store
             // relies on, and here its key is not unique.
             RunSql(path, "PRAGMA application_id = 1097758288; PRAGMA user_version = 1;"
                          "CREATE TABLE preferences (key TEXT, kind TEXT, value);"
                          "INSERT INTO preferences VALUES ('k', 'int', 1);");
         }},
        {"store marked as ours whose preferences are a view",
         [](const std::string& path) {
             fs::create_directories(fs::path(path).parent_path());
             // A view can be read like the table, so a check that only selects from the name would
             // let it pass.
             RunSql(path, "PRAGMA application_id = 1097758288; PRAGMA user_version = 1;"
                          "CREATE TABLE other (key TEXT PRIMARY KEY, kind TEXT, value);"
                          "CREATE VIEW preferences AS SELECT * FROM other;");
         }},
        {"store with a trigger of another program",
         [](const std::string& path) {
             Log scratch;
             PreferenceStore::Open(path, scratch)->SetInt("k", 1);
             // Reading would work, but the trigger aborts each insert, so the store could not save
             // anything new.
             RunSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON preferences BEGIN SELECT RAISE(ABORT, 'no'); END;");
         }},
        {"store cut short",
         [](const std::string& path) {
             {
                 Log scratch;
                 auto store = PreferenceStore::Open(path, scratch);
                 for (int i = 0; i < 2000; ++i) store->SetInt("key" + std::to_string(i), i);
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Keeps the first 4196 bytes of a file asserted above to be longer than 12288, so
             // most of what its start describes is gone.
             WriteBytes(path, bytes.substr(0, 4096 + 100));
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the files of the previous case, including the one moved aside, so that exactly
        // one is expected below.
        fs::remove_all(fs::path(path_).parent_path());
        c.make(path_);
        if (::testing::Test::HasFatalFailure()) return;
        // Taken before the store opens the file, to show later that moving it aside did not change
        // a byte.
        const std::string original = ReadBytes(path_);
        // Discards earlier lines, so the single line expected below belongs to this opening.
        log_.TakeNew();

        auto store = OpenStore();
        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the file moved aside must be left as it was";
        const std::vector<std::string> lines = log_.TakeNew();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

        EXPECT_EQ(store->KeyCount(), 0u);
        store->SetInt("fresh", 1);
        store.reset();
        // The replacement must be a proper store: it keeps its value and opens again without a
        // message or a second file moved aside.
        EXPECT_EQ(OpenStore()->GetInt("fresh"), 1);
        EXPECT_TRUE(log_.TakeNew().empty());
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    // SQLite takes a file of zero length for a new database, so there is nothing to rescue and
    // nothing to log.
    WriteBytes(path_, "");
    auto store = OpenStore();
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log_.All().empty());
    store->SetInt("k", 4);
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("k"), 4);
}

TEST_F(PreferenceStoreTest, EachUnreadableFileGetsItsOwnAsideName) {
    WriteBytes(path_, "first garbage");
    OpenStore().reset();
    // The second file usually fails within the same second as the first, when the time alone would
    // give both the same name and one could replace the other.
    WriteBytes(path_, "second garbage");
    OpenStore().reset();
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // The listing has no fixed order, so the two are only compared with each other. Different
    // contents show that neither was lost.
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

// Moving a file aside is for damaged contents only; a path that cannot be
// opened at all is reported to the caller and left alone.
TEST_F(PreferenceStoreTest, APathThatCannotBeOpenedThrowsAndIsNotMovedAside) {
    // Makes a folder at the very path of the store, which no opening can read as a database.
    fs::create_directories(path_);
    try {
        OpenStore();
        FAIL() << "opening a folder as a store should throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log_.All().empty());
}

TEST_F(PreferenceStoreTest, FailedCommitKeepsValuesAndSavesThemOnceTheFileIsFree) {
    auto store = OpenStore();
    store->SetInt("money", 10);
    store->CommitFrame();

    // Another program takes the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps the store's connection from writing until it is rolled back.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("money", 20);
    EXPECT_NO_THROW(store->CommitFrame());
    // The second attempt fails for the same reason and must neither throw, queue the value again
    // nor log another line.
    EXPECT_NO_THROW(store->CommitFrame());
    EXPECT_EQ(store->GetInt("money"), 20);
    EXPECT_EQ(store->PendingWriteCount(), 1u);
    const std::vector<std::string> failure = log_.TakeNew();
    ASSERT_EQ(failure.size(), 1u) << "a failing commit logs once, not once per frame";
    EXPECT_NE(failure[0].find(path_), std::string::npos) << failure[0];

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing new was set, so this commit can only be retrying the write that was kept from the
    // failed ones.
    store->CommitFrame();
    EXPECT_EQ(store->PendingWriteCount(), 0u);
    EXPECT_EQ(log_.TakeNew().size(), 1u) << "recovery is logged";
    EXPECT_EQ(OnDisk("money"), "20");
}

// The environment belongs to the whole process, so the two variables the tests change are saved
// and put back for the tests that follow.
class DefaultStorePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Keeps an unset variable apart from an empty one, so that TearDown removes the first
            // and restores the second.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultStorePathTest, PrefersXdgDataHomeThenHomeUnderTheApplicationsFolder) {
    setenv("HOME", "/home/smith", 1);
    setenv("XDG_DATA_HOME", "/data/smith", 1);
    EXPECT_EQ(DefaultStorePath("anvilheart"), "/data/smith/anvilheart/prefs.sqlite");
    EXPECT_EQ(DefaultStorePath("quarry"), "/data/smith/quarry/prefs.sqlite");

    unsetenv("XDG_DATA_HOME");
    // With the first variable gone the path falls back to HOME, with .local/share added before the
    // application's folder.
    EXPECT_EQ(DefaultStorePath("anvilheart"), "/home/smith/.local/share/anvilheart/prefs.sqlite");

    // An empty or relative XDG_DATA_HOME is to be ignored.
    for (const char* ignored : {"", "relative/data"}) {
        setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(DefaultStorePath("anvilheart"), "/home/smith/.local/share/anvilheart/prefs.sqlite") << ignored;
    }
}

}  // namespace
}  // namespace anvil
