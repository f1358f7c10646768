/*
 * Appends game events to a file as JSON lines, moving the file aside when the next line would pass
 * the size cap. The open stream is the only record of whether the service runs: Initialise opens
 * it, Record does nothing while it is closed, and a failed write or rotation closes it until
 * Initialise is called again. size_ tracks the file's bytes, so Record needn't ask the file
 * system.
 */
#include "engine/services/AnalyticsService.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace anvil {

namespace fs = std::filesystem;

namespace {
std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}
}  // namespace

// Only the last extension is split off: a.b.jsonl becomes a.b.1.jsonl.
std::string AnalyticsService::RotatedName(const std::string& file) {
    fs::path path(file);
    return (path.parent_path() / (path.stem().string() + ".1" + path.extension().string())).string();
}

bool AnalyticsService::Open(std::ios::openmode mode, std::string& error) {
    out_.open(settings_.file, mode);
    if (out_.is_open()) return true;
    error = "cannot open " + settings_.file + " for writing: " + std::strerror(errno);
    return false;
}

bool AnalyticsService::Initialise(std::string& error) {
    if (IsInitialised()) return true;
    if (!settings_.enabled) {
        log_.Write("Analytics are off (--no-analytics): nothing is recorded");
        return true;
    }
    if (settings_.file.empty()) {
        log_.Write("Analytics are off: the game keeps no files (the store is :memory:)");
        return true;
    }
    std::error_code ec;
    const fs::path folder = fs::path(settings_.file).parent_path();
    // A bare file name has no parent folder, so ec stays clear.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!Open(std::ios::app, error)) return false;
    // Appending keeps earlier runs' lines, so their bytes count towards the cap.
    const uintmax_t size = fs::file_size(settings_.file, ec);
    size_ = ec ? 0 : size;
    log_.Write("Analytics are recorded in " + settings_.file);
    return true;
}

void AnalyticsService::Rotate() {
    out_.close();
    std::error_code ec;
    fs::rename(settings_.file, RotatedName(settings_.file), ec);
    std::string error;
    // A failed rename skips the truncating open, which would erase the lines still there.
    if (ec || !Open(std::ios::trunc, error)) {
        out_.close();
        log_.Write("Analytics stopped: " + settings_.file + " could not be rotated" + (ec ? ": " + ec.message() : ": " + error));
        return;
    }
    size_ = 0;
}

void AnalyticsService::Record(std::string_view event, const nlohmann::json& fields) {
    if (!IsInitialised()) return;
    nlohmann::json line = {{"event", event}, {"time", UtcNow()}};
    // A field named event or time replaces the value set above.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    const std::string text = line.dump() + "\n";
    // With a cap of 100 and 90 bytes written, a 10-byte line fits and an 11-byte one rotates. An
    // empty file takes a line of any length.
    if (size_ > 0 && size_ + text.size() > settings_.sizeCap) {
        Rotate();
        if (!IsInitialised()) return;
    }
    out_ << text;
    // Flushing now makes a write error show in the check below.
    out_.flush();
    if (!out_) {
        out_.close();
        log_.Write("Analytics stopped: " + settings_.file + " could not be written");
        return;
    }
    size_ += text.size();
}

}  // namespace anvil
