// Anvilheart: a blacksmith's forge idle game.
#include <charconv>
#include <malloc.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/GameApp.h"
#include "app/HeadlessRun.h"
#include "app/SaveCommands.h"
#include "app/Options.h"
#include "app/StartTrace.h"
#include "app/window/WindowRun.h"

namespace {
// A seed is a whole number from 0 to 2^64 - 1, written in decimal.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

int main(int argc, char** argv) {
    anvil::app::TraceStart("main");
    // The heap is small, and the store's commits grow and free its top every
    // few frames; without this the freed top goes back to the kernel each
    // time and comes back as fresh pages, which costs more than the frame.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
    // Fixing those stops the allocator from raising its own threshold for
    // mapping a block apart; the software renderer's scratch buffers of a few
    // hundred kilobytes would then each be mapped, zeroed and unmapped again,
    // many times a frame and most of all in the first one.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    anvil::app::Options options;
    CLI::App cli{"Anvilheart: run a blacksmith's forge."};
    cli.add_flag("--headless", options.headless, "Run without a window (needs --script)");
    cli.add_option("--script", options.script, "Scenario file to run headless ('-' for standard input)");
    std::string seedText;
    auto* seed = cli.add_option("--seed", seedText, "Seed of the random source (0 to 18446744073709551615), for repeatable runs");
    cli.add_option("--store", options.store, "Preference store file (':memory:' keeps nothing)");
    cli.add_option("--content", options.content, "Folder of content files");
    cli.add_option("--scene", options.scene, "Scene to run: forge (the game) or showcase (engine demo)")
        ->check(CLI::IsMember({"forge", "showcase"}));
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window after --after seconds, then quit");
    cli.add_option("--after", options.screenshotAfter, "Seconds before --screenshot is taken")->check(CLI::NonNegativeNumber);
    cli.add_option("--width", options.width, "Window width in points (with --height; else as last left, or fitted to the display)")->check(CLI::Range(200, 8000));
    cli.add_option("--height", options.height, "Window height in points (with --width)")->check(CLI::Range(200, 8000));
    cli.add_option("--frames", options.frames,
                   "Quit after N frames, printing the game's own CPU per frame as JSON on standard output")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--quiet", options.quiet, "Do not echo the log on standard error");
    cli.add_flag("--no-analytics", options.noAnalytics, "Record no analytics events (they never leave this machine anyway)");
    cli.add_option("--export", options.exportFile, "Write the whole save as one line of text to FILE, then quit");
    cli.add_option("--import", options.importFile, "Replace the save with the one exported in FILE (asks first), then quit");
    int restoreChoice = 0;
    auto* restore = cli.add_option("--restore-backup", restoreChoice,
                                   "List the save's backups; with N, restore the N-th of that list, then quit")
                        ->expected(0, 1)
                        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);
    if (restore->count() > 0) options.restoreBackup = restoreChoice;
    anvil::app::TraceStart("options parsed");

    options.seedGiven = seed->count() > 0;
    if (options.seedGiven) {
        std::optional<uint64_t> parsed = ParseSeed(seedText);
        if (!parsed) {
            std::cerr << "--seed must be a whole number from 0 to 18446744073709551615, not '" << seedText << "'\n";
            return 2;
        }
        options.seed = *parsed;
    } else {
        options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    try {
        const std::string storePath = options.store.empty() ? anvil::DefaultStorePath(anvil::app::kApplicationName) : options.store;
        if (!options.exportFile.empty()) return anvil::app::ExportSave(storePath, options.exportFile, std::cout, std::cerr);
        if (!options.importFile.empty())
            return anvil::app::ImportSave(storePath, options.importFile, std::cin, std::cout, std::cerr);
        if (options.restoreBackup) return anvil::app::RestoreBackup(storePath, *options.restoreBackup, std::cout, std::cerr);
        if (options.headless) {
            if (options.script.empty()) {
                std::cerr << "--headless needs --script FILE (or --script - for standard input)\n";
                return 2;
            }
            return anvil::app::RunHeadless(options);
        }
        return anvil::app::RunWindow(options);
    } catch (const std::exception& e) {
        std::cerr << "anvilheart: " << e.what() << "\n";
        return 3;
    }
}
