// The analytics file a real run of the game leaves in its data folder.
#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder that holds the script, the store and the analytics file, so
// separate runs within one test share their saved state.
class AnalyticsFileTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = anvil::testing_support::TempPath("anvil_analytics", "");
        // Clears what an interrupted earlier run may have left; old analytics lines would upset
        // the counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the forge on a store in `folder`; the exit status and everything it printed.
    std::pair<int, std::string> Run(const std::string& script, const std::string& extra = "") {
        const fs::path path = folder / "run.scenario";
        std::ofstream(path) << script;
        // The real binary runs without a window or sound and with a fixed seed. The store path
        // puts the save in the test's folder, where the analytics file is looked for too, and 2>&1
        // brings error messages into the captured output.
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ANVIL_BINARY +
                                    " --headless --seed 1 --content " + ANVIL_TEST_DIR + "/../content --store " +
                                    (folder / "prefs.sqlite").string() + " --script " + path.string() + " " + extra + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        std::array<char, 512> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        // If the pipe cannot be opened, -1 becomes exit status 255, which fails the tests' check
        // for 0.
        const int status = pipe ? pclose(pipe) : -1;
        return {WEXITSTATUS(status), output};
    }
    // Reads the file afresh on each call. A missing file gives an empty list, and a line that is
    // not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

// A player past the first-time tutorial, which would otherwise wipe the row at each start.
constexpr const char* kPlayBody =
    "wait 4\n"
    "tap PanelItem#0.buyButton\n"
    "expect PanelItem#0.buysCount == 1\n"
    "set MoneyHandler.moneyCount 100000000\n"
    "call CoefficientManager ChangeCoefficient\n"  // 10x
    "tap PanelItem#0.buyButton\n"
    "tap PanelItem#0.buyButton\n"                        // 11 bought, then the 12th completes the row
    "expect PanelItem#0.currentState == 3\n"
    "restart\n"
    "frames 1\n";
// The flag is stored first and the restart lets the game start with it. This opening is kept apart
// from kPlayBody because the settings test needs a different one.
const std::string kPlay = std::string("store set FTUESystem0isTraining int 1\nrestart\n") + kPlayBody;

TEST_F(AnalyticsFileTest, OneLinePerEventWithNothingAboutThePlayer) {
    auto [status, output] = Run(kPlay);
    ASSERT_EQ(status, 0) << output;
    std::vector<std::string> events;
    for (const nlohmann::json& line : Lines()) {
        events.push_back(line.at("event"));
        // Checks the length alone, since the time itself differs from run to run.
        EXPECT_EQ(line.at("time").get<std::string>().size(), 20u) << line;
        // A closed list of keys: a new field in the events fails here until it is added on
        // purpose.
        for (const auto& [key, value] : line.items())
            EXPECT_TRUE(key == "event" || key == "time" || key == "row" || key == "levels" || key == "price") << line;
        // An empty HOME is skipped because an empty text is found in every line and would fail the
        // check.
        if (const char* home = std::getenv("HOME"); home && *home) {
            EXPECT_EQ(line.dump().find(home), std::string::npos) << "no paths of this machine";
        }
    }
    // Three taps give three purchases, the last of which also completes the row; the second
    // "start" comes from the restart that ends the script.
    const std::vector<std::string> expected{"start", "purchase", "purchase", "purchase", "row_completed", "start"};
    EXPECT_EQ(events, expected) << output;
    const nlohmann::json first = Lines().at(1);
    EXPECT_EQ(first.at("row"), 0);
    EXPECT_EQ(first.at("levels"), 1);
    EXPECT_EQ(first.at("price"), 65);
    EXPECT_EQ(Lines().at(4).at("row"), 0);
}

TEST_F(AnalyticsFileTest, TheOptionAndTheStoredSettingSwitchThemOff) {
    auto [status, output] = Run(kPlay, "--no-analytics");
    EXPECT_EQ(status, 0) << output;
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl"));
    EXPECT_NE(output.find("Analytics are off (--no-analytics)"), std::string::npos) << output;

    // Drops the save of the first run, whose row is already complete, so the same purchases can be
    // made again.
    fs::remove(folder / "prefs.sqlite");
    // The frame before the setting changes lets analytics start while still on. The file then gets
    // one start, three purchases and one completed row: 5 lines, with none from the closing
    // restart.
    std::tie(status, output) = Run("store set FTUESystem0isTraining int 1\nrestart\nframes 1\nstore set SettingsManagerAnalyticsOn int 0\n" + std::string(kPlayBody));
    EXPECT_EQ(status, 0) << output;
    // The setting is read when the scene starts: the restart records no second "start".
    ASSERT_EQ(Lines().size(), 5u);
    EXPECT_EQ(Lines().back().at("event"), "row_completed");
    // Same folder and store as the run before, so the stored setting alone must keep the file at 5
    // lines.
    std::tie(status, output) = Run("wait 4\n");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(Lines().size(), 5u) << "the setting is kept";
    EXPECT_NE(output.find("Analytics are off in the settings"), std::string::npos) << output;
}

TEST_F(AnalyticsFileTest, AFileThatCannotBeOpenedLeavesOneLineAndTheGameRunsOn) {
    // Opening a path that is a folder for writing fails, which forces the error without touching
    // permissions.
    fs::create_directories(folder / "analytics.jsonl");  // a folder where the file should be
    auto [status, output] = Run("wait 4\ntap PanelItem#0.buyButton\nexpect PanelItem#0.buysCount == 1\n");
    EXPECT_EQ(status, 0) << output;
    size_t lines = 0;
    // Counts every occurrence by searching on from one character past the last hit. Exactly one
    // shows that the purchase after the failed start does not report it again.
    for (size_t at = output.find("Analytics failed to start"); at != std::string::npos;
         at = output.find("Analytics failed to start", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << output;
}

}  // namespace
