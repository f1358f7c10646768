#pragma once
// The analytics service, as a local stand-in: the game's events go as one
// JSON object a line into a file of the game's data folder and nowhere
// else. When the file would grow past the size cap it becomes NAME.1.jsonl
// (replacing the one before) and a new file starts. A line holds the event's
// name, the time (UTC, to the second) and the fields the game gives it;
// nothing about the player or the machine.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace anvil {

class Log;

struct AnalyticsSettings {
    std::string file;  // empty: nowhere to keep them, so nothing is recorded
    bool enabled = true;
    uintmax_t sizeCap = 1024 * 1024;  // bytes
};

class AnalyticsService {
public:
    AnalyticsService(Log& log, AnalyticsSettings settings) : log_(log), settings_(std::move(settings)) {}

    // Opens the file, making its folder when needed. Switched off or with no
    // file it records nothing and says so in the log; false with `error` set
    // when the file cannot be opened.
    bool Initialise(std::string& error);
    bool IsInitialised() const { return out_.is_open(); }
    // Records nothing more until the next Initialise (the setting switched off).
    void Stop() { out_.close(); }
    // One line for `event`; nothing before a successful start. `fields` is a
    // JSON object (or null).
    void Record(std::string_view event, const nlohmann::json& fields);

    const AnalyticsSettings& Settings() const { return settings_; }
    // NAME.jsonl -> NAME.1.jsonl
    static std::string RotatedName(const std::string& file);

private:
    bool Open(std::ios::openmode mode, std::string& error);
    void Rotate();

    Log& log_;
    AnalyticsSettings settings_;
    std::ofstream out_;
    uintmax_t size_ = 0;
};

}  // namespace anvil
