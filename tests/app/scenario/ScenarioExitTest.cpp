// The driver's exit status and messages, through the real binary.
#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct ScriptRun {
    int exitCode;
    std::string output;  // standard output and error together
};

// Runs a script through the real binary on the showcase scene. The store is in memory, so nothing
// carries over from one script to the next.
ScriptRun RunScript(const std::string& script) {
    std::string path = anvil::testing_support::TempPath("anvil_exit_test", ".scenario");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the binary reads it.
    std::ofstream(path) << script;
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ANVIL_BINARY +
                          " --headless --quiet --scene showcase --store :memory: --seed 1 --script " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // A pipe that fails to open ends up as exit status 255, which matches none of the expected 0,
    // 1 or 2.
    int status = pipe ? pclose(pipe) : -1;
    return {WEXITSTATUS(status), output};
}

// Exit status 0 means every expectation held, 1 that one failed, and 2 that the script itself
// could not be run.
TEST(ScenarioExit, StatusTellsHeldFailedAndBrokenScriptsApart) {
    struct Case {
        const char* script;
        int exitCode;
        const char* mustSay;
    };
    for (Case c : {Case{"frames 1\nexpect TapCounter.taps == 0\n", 0, "\"ok\":true"},
                   Case{"frames 1\nexpect TapCounter.taps == 5\nexpect TapCounter.taps == 0\n", 1, "\"ok\":false"},
                   Case{"frames 1\n# a comment\njump 3\n", 2, ".scenario:3: unknown command 'jump'"},
                   Case{"get NoSuchThing.value\n", 2, ":1: no live component of type 'NoSuchThing'"},
                   Case{"get TapCounter.nothing\n", 2, ":1: TapCounter (TapCounter) has no field 'nothing'"},
                   Case{"get /Canvas.Canvas.sortOrder.deeper\n", 2, ":1: /Canvas.Canvas.sortOrder is 0, which has no field 'deeper'"},
                   Case{"wait soon\n", 2, ":1: wait's seconds must be a number, not 'soon'"},
                   Case{"expect TapCounter.taps ~ 3\n", 2, ":1: unknown comparison '~'"},
                   Case{"set TapCounter.taps \"many\"\n", 2, ":1: '\"many\"' does not fit TapCounter.taps"},
                   Case{"wait 1e20\n", 2, ":1: wait's seconds must be at most"},
                   Case{"expect TapCounter.taps == \"\x99\"\n", 1, "\"ok\":false"},
                   Case{"frames 1e20\n", 2, ":1: frames' count must be at most"},
                   Case{"set Time.timeScale 1e30\n", 2, ":1: Time.timeScale must be from 0 to 100"},
                   Case{"set Time.timeScale -1\n", 2, ":1: Time.timeScale must be from 0 to 100"},
                   Case{"set Time.fixedDeltaTime 1e-30\n", 2, ":1: Time.fixedDeltaTime must be from 0.0001 to 10"},
                   Case{"set Time.timeScale 2\nframes 1\nexpect Time.timeScale == 2\n", 0, "\"ok\":true"},
                   Case{"tap /Canvas/Button 0.5 1.5\n", 2, ":1: tap's X and Y are fractions of the rectangle"},
                   Case{"sounds\nget Sounds#99.clip\n", 2, ":2: Sounds#99: the last `sounds` listed"},
                   Case{"animator /Canvas\n", 2, ":1: /Canvas is neither an Animator nor an object that has one"},
                   // Words: runs of tabs and spaces part them, a quoted one keeps its spaces and '#',
                   // '#' opening a word starts a comment and inside one is an index.
                   Case{"\texpect  TapCounter.taps\t==   0   # none yet\n", 0, "\"ok\":true"},
                   Case{"expect TapCounter#0.taps == 0\n", 0, "\"ok\":true"},
                   Case{"set TapCounter.taps \"a # b\"\n", 2, ":1: '\"a # b\"' does not fit TapCounter.taps"},
                   Case{"get \"TapCounter.taps\n", 2, ":1: unclosed quote"},
                   Case{"   # a comment alone\n\nframes 1 #\njump\n", 2, ":4: unknown command 'jump'"}}) {
        ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.output;
        // Looks for a fragment, so the rest of the output may change without breaking the case.
        EXPECT_NE(run.output.find(c.mustSay), std::string::npos) << c.script << "\n---\n" << run.output;
    }
}

// Differs from RunScript in leaving seed and script to the caller. The arguments go through the
// shell, which splits them at spaces. Input comes from /dev/null, so a run that reads it meets the
// end of input at once instead of waiting on a terminal.
ScriptRun RunCommand(const std::string& arguments) {
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ANVIL_BINARY +
                          " --headless --quiet --scene showcase --store :memory: " + arguments + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pipe ? pclose(pipe) : -1;
    return {WEXITSTATUS(status), output};
}

TEST(ScenarioExit, CommandLinesTheDriverCannotRunAreRefused) {
    std::string script = anvil::testing_support::TempPath("anvil_exit_args", ".scenario");
    // A valid script, so a refusal in the cases that use it comes from the seed.
    std::ofstream(script) << "frames 1\n";
    struct Case {
        std::string arguments;
        int exitCode;
        const char* mustSay;
    };
    // The seed's upper limit is tested at its edge: 18446744073709551615, the largest unsigned
    // 64-bit number, runs, and one more is refused instead of wrapping to 0. A negative seed is
    // tried both as a separate word and after an equals sign, and 12abc shows that leading digits
    // are not enough.
    for (const Case& c : {Case{"--seed 1 --script /tmp", 2, "/tmp: is a folder, not a scenario file"},
                          Case{"--seed -1 --script " + script, 2, "--seed must be a whole number"},
                          Case{"--seed=-1 --script " + script, 2, "--seed must be a whole number"},
                          Case{"--seed 18446744073709551616 --script " + script, 2, "not '18446744073709551616'"},
                          Case{"--seed 12abc --script " + script, 2, "--seed must be a whole number"},
                          Case{"--seed 18446744073709551615 --script " + script, 0, ""}}) {
        ScriptRun run = RunCommand(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mustSay), std::string::npos) << c.arguments << "\n---\n" << run.output;
    }
}

}  // namespace
