#pragma once
// The CPU time the drawing spends inside SDL and its libraries (rasterising,
// copying, rendering text), as against working out what to draw.
#include <ctime>

namespace anvil {

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Adds the CPU time of a stretch of SDL calls to a total.
class SdlTime {
public:
    explicit SdlTime(double& total) : total_(total), start_(ThreadCpuSeconds()) {}
    ~SdlTime() { total_ += ThreadCpuSeconds() - start_; }
    SdlTime(const SdlTime&) = delete;
    SdlTime& operator=(const SdlTime&) = delete;

private:
    double& total_;
    double start_;
};

}  // namespace anvil
