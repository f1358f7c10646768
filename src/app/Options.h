#pragma once
// What the command line asks for.
#include <cstdint>
#include <optional>
#include <string>

namespace anvil::app {

struct Options {
    bool headless = false;
    std::string script;       // scenario file, "-" for standard input
    uint64_t seed = 0;        // 0: from the clock
    bool seedGiven = false;
    std::string store;        // empty: the default location
    std::string content;      // content folder
    std::string scene = "forge";
    std::string screenshot;   // windowed: write a PNG after `screenshotAfter` seconds, then quit
    double screenshotAfter = 3;
    int width = 0, height = 0;  // 0: as the player left it, else fitted to the display
    long frames = 0;            // windowed: quit after this many frames (0: run until closed)
    bool quiet = false;       // no log echo on standard error
    bool noAnalytics = false; // record no analytics events
    // Save tools, each instead of playing.
    std::string exportFile;
    std::string importFile;
    std::optional<int> restoreBackup;  // 0: list the backups
};

}  // namespace anvil::app
