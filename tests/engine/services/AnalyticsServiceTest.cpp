/*
 * Records events into files in a temporary folder and reads them back as one JSON value per line.
 * The first test fills a tiny file until it rotates more than once, then appends from a second
 * service; the other checks that being switched off or stopped leaves nothing behind. Each test
 * clears its folder before and after, so leftovers cannot change the counts.
 */
#include "engine/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace anvil {
namespace {

namespace fs = std::filesystem;

// A line cut in two makes the parser throw, so reading a file this way also checks that its lines
// are whole. A missing file gives an empty list.
std::vector<nlohmann::json> LinesOf(const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsServiceTest, TheFileIsRotatedAtItsCapKeepingWholeLinesAndTheNewestEvents) {
    const fs::path folder = testing_support::TempPath("anvil_analytics_rotation", "");
    fs::remove_all(folder);
    const std::string file = (folder / "nested" / "analytics.jsonl").string();
    Log log;
    AnalyticsService analytics(log, {file, true, 400});
    std::string error;
    ASSERT_TRUE(analytics.Initialise(error)) << error;
    // Forty events are more than two files of 400 bytes can hold, so an earlier rotation has to be
    // replaced.
    for (int i = 0; i < 40; ++i) analytics.Record("purchase", {{"row", i}});
    ASSERT_TRUE(fs::exists(AnalyticsService::RotatedName(file)));
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_LE(fs::file_size(AnalyticsService::RotatedName(file)), 400u);
    std::vector<nlohmann::json> older = LinesOf(AnalyticsService::RotatedName(file)), newer = LinesOf(file);
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back().at("row"), 39);
    EXPECT_EQ(older.back().at("row").get<int>() + 1, newer.front().at("row").get<int>()) << "no event lost between the two";
    EXPECT_GT(older.front().at("row").get<int>(), 0) << "the oldest rotation was replaced";

    // A later start appends to the file it finds.
    const size_t kept = newer.size();
    // The cap is raised so that this one append cannot cause a rotation and upset the line count.
    AnalyticsService again(log, {file, true, 100000});
    ASSERT_TRUE(again.Initialise(error));
    again.Record("start", nullptr);
    EXPECT_EQ(LinesOf(file).size(), kept + 1);
    fs::remove_all(folder);
}

TEST(AnalyticsServiceTest, NothingIsRecordedBeforeAStartOrWhenSwitchedOff) {
    const fs::path folder = testing_support::TempPath("anvil_analytics_off", "");
    fs::remove_all(folder);
    const std::string file = (folder / "analytics.jsonl").string();
    Log log;
    AnalyticsService off(log, {file, false, 1000});
    off.Record("start", nullptr);
    std::string error;
    // Being switched off is not an error: the start succeeds, yet the service does not count as
    // initialised.
    EXPECT_TRUE(off.Initialise(error));
    off.Record("start", nullptr);
    EXPECT_FALSE(off.IsInitialised());
    EXPECT_FALSE(fs::exists(file));

    AnalyticsService stopped(log, {file, true, 1000});
    ASSERT_TRUE(stopped.Initialise(error));
    stopped.Record("start", nullptr);
    stopped.Stop();
    stopped.Record("purchase", nullptr);
    EXPECT_EQ(LinesOf(file).size(), 1u);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace anvil
