// Content files as a modder might write them: the first byte picks the craft
// rows or the animation file, the rest is the file's text. Every refusal must
// be a ContentError naming the file;
// anything else escaping, or a sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/animation/AnimationData.h"
#include "engine/content/ContentReader.h"
#include "game/panels/CraftContent.h"
#include "game/presentation/Pictures.h"

namespace {

const std::string& ScratchPath() {
    static const std::string path = "/tmp/anvil-fuzz-content-" + std::to_string(::getpid()) + ".json";
    return path;
}

void ExpectNamesTheFile(const std::exception& error) {
    if (std::string_view(error.what()).find(ScratchPath()) == std::string_view::npos) {
        fprintf(stderr, "content error without the file's name: %s\n", error.what());
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const anvil::game::PictureBook pictures;
    const bool animation = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::ofstream(ScratchPath(), std::ios::binary | std::ios::trunc) << text;
    try {
        if (animation) {
            anvil::AnimationLibrary::LoadFile(ScratchPath());
        } else {
            for (const auto& era : anvil::game::LoadCraftRows(ScratchPath(), pictures))
                for (const auto& row : era) {
                    // Every price a row can show must be a real one.
                    for (int n = 0; n <= static_cast<int>(row.costCurve.LastTime()); ++n)
                        if (row.costCurve.PriceAt(n) < 1) __builtin_trap();
                }
        }
    } catch (const anvil::ContentError& error) {
        ExpectNamesTheFile(error);
    }
    return 0;
}
