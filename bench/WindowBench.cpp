// What the game's window costs, against two floors measured in the same run
// on the same display: a bare loop that clears and presents, and the same
// loop copying one full-window texture a frame. Each runs as a process of its
// own, paced to the same frame rate, for the same number of frames; the
// figures are CPU time per frame of every thread (the graphics driver's
// included) after a short warm-up, and the peak resident memory.
//
// With --dungeon the game's frames are those of a dungeon run: the harness
// taps through the hub into the dungeon and strikes four times a second, as a
// player's pointer would (through xdotool).
//
//   anvil_window_bench [--frames N] [--rate 30|60|0] [--width W] [--height H] [--dungeon] [--game PATH] [-- GAME ARGS]
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/window/FrameCosts.h"
#include "app/window/FramePacer.h"
#include "app/window/FrameRate.h"
#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"

namespace {

using anvil::app::FrameCosts;
using anvil::app::FramePhase;

struct Settings {
    long frames = 600;
    int rate = 60;  // 0: the display's
    int width = 540, height = 960;
    std::string game = ANVIL_BINARY;
    bool dungeon = false;
    std::string floor;  // in a child: "bare" or "copy"
    std::vector<std::string> gameArgs;
};

Settings Parse(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--frames") s.frames = std::stol(value());
        else if (arg == "--rate") s.rate = std::stoi(value());
        else if (arg == "--width") s.width = std::stoi(value());
        else if (arg == "--height") s.height = std::stoi(value());
        else if (arg == "--game") s.game = value();
        else if (arg == "--floor") s.floor = value();
        else if (arg == "--dungeon") s.dungeon = true;
        else if (arg == "--") {
            for (++i; i < argc; ++i) s.gameArgs.emplace_back(argv[i]);
        } else throw std::runtime_error("unknown argument " + arg);
    }
    if (s.frames < 60) throw std::runtime_error("--frames must be at least 60");
    if (s.rate != 0 && s.rate != 30 && s.rate != 60) throw std::runtime_error("--rate must be 30, 60 or 0");
    return s;
}

// ---- The floors, run in a child process ----

int RunFloor(const Settings& s) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) throw std::runtime_error(std::string("SDL_CreateWindow: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw std::runtime_error(std::string("SDL_CreateRenderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);

    SDL_Texture* picture = nullptr;
    if (s.floor == "copy") {
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!picture) throw std::runtime_error(std::string("SDL_CreateTexture: ") + SDL_GetError());
        std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
    } else if (s.floor != "bare") {
        throw std::runtime_error("--floor is bare or copy");
    }

    SDL_DisplayMode mode{};
    const int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 ? mode.refresh_rate : 0;
    anvil::app::FramePacer pacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    FrameCosts costs;
    using Clock = std::chrono::steady_clock;
    while (costs.Frames() < s.frames) {
        const Clock::time_point start = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        {
            anvil::app::PhaseTimer timer(costs, FramePhase::Submit);
            SDL_SetRenderDrawColor(renderer, 20, 16, 12, 255);
            SDL_RenderClear(renderer);
            if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        }
        {
            anvil::app::PhaseTimer timer(costs, FramePhase::Present);
            SDL_RenderPresent(renderer);
        }
        costs.CountFrame();
        const double busy = std::chrono::duration<double>(Clock::now() - start).count();
        const double rest = pacer.SleepAfter(busy, s.rate, refresh);
        if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    std::cout << costs.Json() << std::endl;
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// ---- The parent: runs each contender and compares ----

struct Outcome {
    std::string name;
    nlohmann::json report;  // the child's own figures
    double peakRssMb = 0;
};

// Taps at a place given as fractions of the game's window, found by its title.
bool TapWindow(double x, double y, const Settings& s) {
    const std::string command = "xdotool search --limit 1 --name '^Anvilheart$' mousemove --window %1 " +
                                std::to_string(static_cast<int>(x * s.width)) + " " +
                                std::to_string(static_cast<int>(y * s.height)) + " mousedown 1 sleep 0.1 mouseup 1 >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Plays a dungeon run in the game's window until `done`: the hub's tab, its
// enter button, then strikes on the lower screen.
void PlayDungeon(const Settings& s, const std::atomic<bool>& done) {
    auto pause = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    // Taps before the first frames are up are lost.
    pause(2.0);
    int tries = 0;
    while (!done && !TapWindow(0.415, 0.953, s)) {
        if (++tries == 20) {
            std::cerr << "anvil_window_bench: xdotool could not tap the game's window (is it installed?)\n";
            return;
        }
        pause(0.25);
    }
    // The hub slides in at the frame rate's pace: the enter button is tapped
    // until it has surely been there once.
    for (int i = 0; i < 4 && !done; ++i) {
        pause(0.5);
        TapWindow(0.5, 0.393, s);
    }
    while (!done) {
        pause(0.25);
        TapWindow(0.5, 0.73, s);
    }
}

Outcome RunChild(const std::string& name, const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Outcome o;
    o.name = name;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + " did not finish cleanly (status " + std::to_string(status) + ")");
    const size_t line = text.rfind("{\"");
    if (line == std::string::npos) throw std::runtime_error(name + " printed no figures: " + text);
    o.report = nlohmann::json::parse(text.substr(line));
    o.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return o;
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::vector<std::string> FloorArgs(const Settings& s, const std::string& floor) {
    return {SelfPath(), "--floor", floor, "--frames", std::to_string(s.frames), "--rate", std::to_string(s.rate),
            "--width", std::to_string(s.width), "--height", std::to_string(s.height)};
}

std::string PrepareStore(const Settings& s) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("anvil-window-bench-" + std::to_string(getpid()) + ".sqlite")).string();
    std::filesystem::remove(path);
    anvil::Log log;
    log.SetEcho(false);
    auto store = anvil::PreferenceStore::Open(path, log);
    store->SetInt(anvil::app::kFrameRateKey, s.rate);
    // A player past the first-time tutorial, whose pointer and notes would
    // otherwise be on screen all along.
    store->SetInt("FTUESystem0isTraining", 1);
    store->Flush();
    return path;
}

int RunAll(const Settings& s) {
    std::vector<Outcome> runs;
    runs.push_back(RunChild("bare loop", FloorArgs(s, "bare")));
    runs.push_back(RunChild("copy loop", FloorArgs(s, "copy")));
    // Made just before the game starts: a store left a minute while the
    // floors ran would greet the player with what the forge earned meanwhile,
    // and the card would take the harness's first tap.
    const std::string store = PrepareStore(s);
    std::vector<std::string> game{s.game, "--frames", std::to_string(s.frames), "--store", store, "--quiet",
                                  "--seed", "1", "--width", std::to_string(s.width), "--height", std::to_string(s.height)};
    game.insert(game.end(), s.gameArgs.begin(), s.gameArgs.end());
    try {
        std::atomic<bool> done{false};
        std::thread player;
        if (s.dungeon) player = std::thread(PlayDungeon, std::cref(s), std::cref(done));
        try {
            runs.push_back(RunChild(s.dungeon ? "dungeon" : "game", game));
        } catch (...) {
            done = true;
            if (player.joinable()) player.join();
            throw;
        }
        done = true;
        if (player.joinable()) player.join();
    } catch (...) {
        std::filesystem::remove(store);
        throw;
    }
    std::filesystem::remove(store);

    const double bare = runs[0].report["processCpuMs"];
    const double copy = runs[1].report["processCpuMs"];
    std::printf("%ld frames at %s, window %dx%d\n", s.frames, s.rate ? (std::to_string(s.rate) + " fps").c_str() : "the display's rate",
                s.width, s.height);
    std::printf("%-10s %12s %9s %9s %10s %15s\n", "", "CPU ms/frame", "x bare", "x copy", "peak MB", "first frame ms");
    for (const Outcome& o : runs) {
        const double cpu = o.report["processCpuMs"];
        std::printf("%-10s %12.2f %9.2f %9.2f %10.1f %15.0f\n", o.name.c_str(), cpu, cpu / bare, cpu / copy,
                    o.peakRssMb, o.report["firstFrameMs"].get<double>());
    }
    const nlohmann::json& g = runs[2].report;
    std::printf("game's main thread, ms/frame: update %.3f, draw list %.3f, submit %.3f (own %.3f); "
                "SDL and driver %.3f, present %.3f\n",
                g["updateMs"].get<double>(), g["gatherMs"].get<double>(), g["submitMs"].get<double>(),
                g["ownMs"].get<double>(), g.value("renderMs", 0.0), g["presentMs"].get<double>());
    std::printf("peak memory over the bare loop: %.1f MB\n", runs[2].peakRssMb - runs[0].peakRssMb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Settings s = Parse(argc, argv);
        return s.floor.empty() ? RunAll(s) : RunFloor(s);
    } catch (const std::exception& e) {
        std::cerr << "anvil_window_bench: " << e.what() << "\n";
        return 1;
    }
}
