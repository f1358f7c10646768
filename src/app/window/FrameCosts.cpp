/*
 * Reports mean costs per frame as JSON, from the time summed for each phase and from the system's
 * CPU clocks. CountFrame is meant to run once a frame: it uses up the warm-up, clears what was
 * summed so far, and then counts the frames that the means are divided by. The time since process
 * start comes from /proc, which ties this code to Linux.
 */
#include "app/window/FrameCosts.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace anvil::app {

// Counts only time this thread spent running, so sleeping or waiting adds nothing.
double FrameCosts::ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Adds up all threads, so it can outrun the wall clock: two threads busy for 10 ms give 20 ms.
double FrameCosts::ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double FrameCosts::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start, in clock ticks after boot.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program name in parentheses and may itself contain spaces or ')', so
    // fields are counted from the last ')'.
    const size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    // Skips fields 3 to 21, which leaves field 22 as the next one to read.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    // With 100 ticks a second, a start at tick 500000 is 5000 s after boot; at 5000.25 s the
    // result is 0.25.
    return sinceBoot - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void FrameCosts::CountFrame() {
    // A negative value means not yet measured, so a failed reading is tried again at the next
    // frame.
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = SecondsSinceProcessStart();
    if (warmupLeft_ > 0) {
        // The frame that ends the warm-up clears the sums and is not counted itself: with two
        // warm-up frames, the third call makes frames_ 1.
        if (--warmupLeft_ == 0) {
            for (double& s : seconds_) s = 0;
            processCpuAtStart_ = ProcessCpuSeconds();
        }
        return;
    }
    ++frames_;
}

double FrameCosts::MeanMilliseconds(FramePhase phase) const {
    // With no counted frames the mean is 0 instead of a division by zero; 0.5 s over 100 frames
    // gives 5 ms.
    return frames_ > 0 ? seconds_[static_cast<int>(phase)] * 1000.0 / static_cast<double>(frames_) : 0.0;
}

std::string FrameCosts::Json() const {
    const double update = MeanMilliseconds(FramePhase::Update);
    const double gather = MeanMilliseconds(FramePhase::Gather);
    const double submit = MeanMilliseconds(FramePhase::Submit);
    // ownMs leaves out render and present. Process CPU is read at this moment, so work done after
    // the last counted frame is included.
    nlohmann::json out{{"frames", frames_},     {"updateMs", update},
                       {"gatherMs", gather},    {"submitMs", submit},
                       {"renderMs", MeanMilliseconds(FramePhase::Render)},
                       {"presentMs", MeanMilliseconds(FramePhase::Present)},
                       {"ownMs", update + gather + submit},
                       {"processCpuMs", frames_ > 0 ? (ProcessCpuSeconds() - processCpuAtStart_) * 1000.0 /
                                                          static_cast<double>(frames_)
                                                    : 0.0},
                       {"firstFrameMs", firstFrameSeconds_ * 1000.0}};
    return out.dump();
}

}  // namespace anvil::app
