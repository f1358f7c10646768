#include "app/window/FrameCosts.h"

#include <nlohmann/json.hpp>

namespace anvil::app {

double FrameCosts::ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double FrameCosts::ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void FrameCosts::CountFrame() {
    if (warmupLeft_ > 0) {
        if (--warmupLeft_ == 0) {
            for (double& s : seconds_) s = 0;
            processCpuAtStart_ = ProcessCpuSeconds();
        }
        return;
    }
    ++frames_;
}

double FrameCosts::MeanMilliseconds(FramePhase phase) const {
    return frames_ > 0 ? seconds_[static_cast<int>(phase)] * 1000.0 / static_cast<double>(frames_) : 0.0;
}

std::string FrameCosts::Json() const {
    const double update = MeanMilliseconds(FramePhase::Update);
    const double gather = MeanMilliseconds(FramePhase::Gather);
    const double submit = MeanMilliseconds(FramePhase::Submit);
    nlohmann::json out{{"frames", frames_},     {"updateMs", update},
                       {"gatherMs", gather},    {"submitMs", submit},
                       {"presentMs", MeanMilliseconds(FramePhase::Present)},
                       {"ownMs", update + gather + submit},
                       {"processCpuMs", frames_ > 0 ? (ProcessCpuSeconds() - processCpuAtStart_) * 1000.0 /
                                                          static_cast<double>(frames_)
                                                    : 0.0}};
    return out.dump();
}

}  // namespace anvil::app
