/*
 * Keeps each written line, echoes it to standard error if asked, and hands out the lines not yet
 * taken.
 */
#include "engine/Log.h"

#include <cstdio>

namespace anvil {

void Log::Write(std::string_view line) {
    lines_.emplace_back(line);
    // A string_view need not end in a zero byte, so its length is passed along.
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::TakeNew() {
    std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return out;
}

}  // namespace anvil
