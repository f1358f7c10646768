// The whole game headless, driven the way a player's taps reach it: an hour
// of the forge left alone, and a dungeon run from the hub's button to the
// reward panel. Each reports simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/scenario/GameAppHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/store/PreferenceStore.h"

namespace {

using anvil::app::GameApp;

std::unique_ptr<GameApp> FreshGame() {
    anvil::app::Options options;
    options.store = ":memory:";
    options.content = ANVIL_CONTENT_DIR;
    options.quiet = true;
    options.seed = 1;
    options.headless = true;
    return std::make_unique<GameApp>(options, std::make_unique<anvil::NullAudioBackend>());
}

// Runs `script` on a fresh start of the game once per iteration and counts the simulated time.
void RunScript(benchmark::State& state, const std::string& script) {
    std::unique_ptr<GameApp> app = FreshGame();
    anvil::app::GameAppHost host(*app);
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration is a new player's game, past the tutorial.
        app->GetEngine().Store().DeleteAll();
        app->GetEngine().Store().SetInt("FTUESystem0isTraining", 1);
        app->GetEngine().Restart();
        const double start = app->GetEngine().GetScene().GetTime().time;
        state.ResumeTiming();
        std::istringstream in(script);
        std::ostringstream out, err;
        anvil::ScenarioResult result = anvil::ScenarioRunner(host, out, err).Run(in, "bench");
        if (result.exitCode != 0) {
            state.SkipWithError(("the script did not play through: " + err.str() + out.str().substr(0, 400)).c_str());
            return;
        }
        simulated += app->GetEngine().GetScene().GetTime().time - start;
    }
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_ForgeHourIdle(benchmark::State& state) { RunScript(state, "wait 3600\n"); }

void BM_DungeonRunFromTheHub(benchmark::State& state) {
    std::string script = "wait 1\ntap BottomButton#2\ntap PanelsHandler.buttonToDungeon\n";
    // Four taps a second until the panel opens; the first level falls in well under 100 s.
    for (int i = 0; i < 400; ++i) script += "tap /Interface/DungeonFog/DungeonTapArea\nwait 0.25\n";
    script += "expect DungeonRewardPanel.panel.active == true\nexpect DungeonRewardPanel.successTitle.active == true\n";
    RunScript(state, script);
}

BENCHMARK(BM_ForgeHourIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DungeonRunFromTheHub)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
