// Scenario scripts of any text, run against the forge. A script error is an
// answer (exit status 2); a crash, a hang, or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHost.h"
#include "engine/store/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // Screenshots and files are not what is fuzzed here.
    if (script.find("screenshot") != std::string::npos) return 0;
    anvil::fuzz::ForgeApp().GetEngine().Store().DeleteAll();
    const anvil::ScenarioResult result = anvil::fuzz::RunOnForge("restart\n" + script, 600);
    if (result.exitCode < 0 || result.exitCode > 2) __builtin_trap();
    return 0;
}
