// The whole game headless, driven the way a player's taps reach it: an hour
// of the forge left alone, and a dungeon run from the hub's button to the
// reward panel. Each reports simulated seconds per wall second, and the
// store's commits and rows written per simulated hour. The idle hour on a
// save file also reports the bytes the process wrote per simulated hour
// (the store's log, its checkpoints and the hourly backup), with the commit
// stamp following the game's clock as it would in an hour of real play.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/scenario/GameAppHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/store/PreferenceStore.h"

namespace {

using anvil::app::GameApp;

std::unique_ptr<GameApp> FreshGame(const std::string& store) {
    anvil::app::Options options;
    options.store = store;
    options.noAnalytics = true;
    options.content = ANVIL_CONTENT_DIR;
    options.quiet = true;
    options.seed = 1;
    options.headless = true;
    return std::make_unique<GameApp>(options, std::make_unique<anvil::NullAudioBackend>());
}

// Bytes this process has handed to write calls so far; -1 where the kernel does not say.
int64_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string name;
    int64_t value = 0;
    while (io >> name >> value)
        if (name == "wchar:") return value;
    return -1;
}

// Runs `script` on a fresh start of the game once per iteration and counts the simulated time.
void RunScript(benchmark::State& state, const std::string& script, const std::string& store = ":memory:") {
    std::unique_ptr<GameApp> app = FreshGame(store);
    anvil::app::GameAppHost host(*app);
    anvil::Engine& engine = app->GetEngine();
    const bool onFile = store != ":memory:";
    if (onFile && BytesWritten() < 0) {
        state.SkipWithError("this system does not say how many bytes a process wrote (/proc/self/io)");
        return;
    }
    // The clock reads the scene, so it goes back to the system's before the game is torn down.
    struct GameClock {
        anvil::Engine& engine;
        explicit GameClock(anvil::Engine& e) : engine(e) {
            const int64_t start = engine.Store().Clock().Now();
            engine.Store().Clock().source = [this, start] {
                return start + static_cast<int64_t>(engine.GetScene().GetTime().unscaledTime);
            };
        }
        ~GameClock() { engine.Store().Clock().source = nullptr; }
    };
    std::optional<GameClock> clock;
    if (onFile) clock.emplace(engine);
    double simulated = 0, commits = 0, rows = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration is a new player's game, past the tutorial.
        engine.Store().DeleteAll();
        engine.Store().SetInt("FTUESystem0isTraining", 1);
        engine.Restart();
        const double start = engine.GetScene().GetTime().time;
        const anvil::PreferenceStore::CommitCounts before = engine.Store().Counts();
        const int64_t bytesBefore = BytesWritten();
        state.ResumeTiming();
        std::istringstream in(script);
        std::ostringstream out, err;
        anvil::ScenarioResult result = anvil::ScenarioRunner(host, out, err).Run(in, "bench");
        if (result.exitCode != 0) {
            state.SkipWithError(("the script did not play through: " + err.str() + out.str().substr(0, 400)).c_str());
            return;
        }
        state.PauseTiming();
        engine.Store().Flush();
        bytes += static_cast<double>(BytesWritten() - bytesBefore);
        commits += static_cast<double>(engine.Store().Counts().commits - before.commits);
        rows += static_cast<double>(engine.Store().Counts().rows - before.rows);
        simulated += engine.GetScene().GetTime().time - start;
        state.ResumeTiming();
    }
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    const double hours = simulated / 3600;
    state.counters["commits_per_h"] = commits / hours;
    state.counters["rows_per_h"] = rows / hours;
    if (onFile) state.counters["bytes_per_h"] = bytes / hours;
}

void BM_ForgeHourIdle(benchmark::State& state) { RunScript(state, "wait 3600\n"); }

void BM_ForgeHourIdleOnFile(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("anvil-play-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    RunScript(state, "wait 3600\n", (folder / "prefs.sqlite").string());
    fs::remove_all(folder);
}

void BM_DungeonRunFromTheHub(benchmark::State& state) {
    std::string script = "wait 1\ntap BottomButton#2\ntap PanelsHandler.buttonToDungeon\n";
    // Four taps a second until the panel opens; the first level falls in well under 100 s.
    for (int i = 0; i < 400; ++i) script += "tap /Interface/DungeonFog/DungeonTapArea\nwait 0.25\n";
    script += "expect DungeonRewardPanel.panel.active == true\nexpect DungeonRewardPanel.successTitle.active == true\n";
    RunScript(state, script);
}

BENCHMARK(BM_ForgeHourIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ForgeHourIdleOnFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DungeonRunFromTheHub)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
