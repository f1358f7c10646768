// One frame's commit of the preference store as the forge makes it: one
// money key changed, then the end-of-frame commit, on the in-memory store the
// headless game uses and on a file. Reports the time per commit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace {

void CommitOneChangedKey(benchmark::State& state, const std::string& path) {
    anvil::Log log;
    {
        std::unique_ptr<anvil::PreferenceStore> store = anvil::PreferenceStore::Open(path, log);
        // A save of a few dozen rows, as the game keeps.
        for (int i = 0; i < 40; ++i) store->SetInt("Row" + std::to_string(i) + "buysCount", i);
        store->Flush();
        int32_t value = 0;
        for (auto _ : state) {
            // The money's two keys, each saved at its own moment.
            if (++value & 1) store->SetInt("MoneyHandler0MoneyCount", value);
            else store->SetString("MoneyCount", std::to_string(value) + "000000000");
            store->CommitFrame();
        }
        if (store->PendingWriteCount() != 0) state.SkipWithError("a commit did not land");
    }
    if (!log.All().empty()) state.SkipWithError(log.All().front().c_str());
}

void BM_StoreCommitInMemory(benchmark::State& state) { CommitOneChangedKey(state, ":memory:"); }

void BM_StoreCommitToFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("anvil-store-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    CommitOneChangedKey(state, (folder / "prefs.sqlite").string());
    fs::remove_all(folder);
}

BENCHMARK(BM_StoreCommitInMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreCommitToFile)->Unit(benchmark::kMicrosecond);

}  // namespace
