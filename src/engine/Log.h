#pragma once
// Plain diagnostic lines. The game writes them to standard error; tests and
// scenarios read back what was written since they last looked.
#include <string>
#include <string_view>
#include <vector>

namespace anvil {

class Log {
public:
    void Write(std::string_view line);
    // Lines written since the previous call.
    std::vector<std::string> TakeNew();
    const std::vector<std::string>& All() const { return lines_; }
    void SetEcho(bool toStandardError) { echo_ = toStandardError; }

private:
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    bool echo_ = false;
};

}  // namespace anvil
