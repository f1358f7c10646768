// An idle forge saves on its timers every few seconds, but only what changed
// reaches the save file: the money it earns. Rows, settings and the rest are
// saved again and again with the values they hold, and write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/GameApp.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/store/PreferenceStore.h"
#include "support/TempPath.h"

namespace anvil::app {
namespace {

using anvil::testing_support::TempPath;

TEST(IdleStoreWritesTest, AnIdleForgeCommitsOnlyTheMoneyItEarnsOnItsTwoSaveTimers) {
    const std::string folder = TempPath("idle-writes", "");
    Options options;
    options.store = folder + "/prefs.sqlite";
    options.seed = 1;
    options.quiet = true;
    options.noAnalytics = true;
    options.content = ANVIL_CONTENT_DIR;
    {
        GameApp app(options, std::make_unique<NullAudioBackend>());
        Engine& engine = app.GetEngine();
        engine.Store().SetInt("FTUESystem0isTraining", 1);  // past the tutorial, which rewrites the game at start
        engine.Restart();
        constexpr float kStep = 1.0f / 60.0f;
        for (int i = 0; i < 10 * 60; ++i) engine.Frame(kStep);  // start-up saves and loads settle

        std::set<std::string> changed;
        int commits = 0;
        PreferenceStore::Values before = engine.Store().AllValues();
        constexpr int kSeconds = 120;
        for (int i = 0; i < kSeconds * 60; ++i) {
            engine.Frame(kStep);
            const PreferenceStore::Values& now = engine.Store().AllValues();
            bool any = false;
            for (const auto& [key, value] : now) {
                auto old = before.find(key);
                if (old != before.end() && old->second == value) continue;
                changed.insert(key);
                any = true;
            }
            for (const auto& [key, value] : before) any |= !now.contains(key) && changed.insert(key).second;
            commits += any ? 1 : 0;
            if (any) before = now;
            ASSERT_EQ(engine.Store().PendingWriteCount(), 0u) << "every frame's writes are committed with it";
        }
        EXPECT_EQ(changed, (std::set<std::string>{"MoneyCount", "MoneyHandler0MoneyCount"}));
        // The money handler's save and the text copy of the count, each every 3 s.
        EXPECT_LE(commits, 2 * (kSeconds / 3) + 2);
        EXPECT_GE(commits, kSeconds / 3) << "the money earned is saved";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace anvil::app
