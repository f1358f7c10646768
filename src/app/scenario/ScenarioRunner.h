#pragma once
// Runs a scenario script against the game, one command a line:
//
//   wait S                 advance S seconds in 60 Hz frames
//   frames N               advance N frames
//   tap SEL [X Y]          press and release on SEL's object: its centre, or
//                          X, Y (each 0..1) from its rectangle's top-left corner
//   key K                  key K down in one frame, up in the next
//   call SEL OP [INT]      a bound operation of the component SEL names
//   get SEL                prints {"get": SEL, "value": V}
//   set SEL VALUE          writes a reflected field
//   expect SEL CMP VALUE   CMP one of == != < <= > >=
//   store get KEY | store set KEY int|float|string VALUE | store delete-all
//   log                    prints the log lines written since the last `log`
//   sounds                 prints the sounds played since the last `sounds`;
//                          Sounds.count and Sounds#n.clip (source, volume, kind,
//                          at) then read that list
//   animator SEL           prints every layer's state, normalised time and speed
//   tweens SEL             prints the progress of the object's live tweens
//   screenshot FILE        writes the current frame as PNG
//   restart                the scene restart
//
// '#' at the start of a word starts a comment. Output is one JSON object a line.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/scenario/ScenarioHost.h"
#include "app/scenario/Selector.h"

namespace anvil {

class Animator;

struct ScenarioResult {
    int exitCode = 0;  // 0 all expects held, 1 an expect failed, 2 a script error
    int expectsFailed = 0;
    int expectsPassed = 0;
};

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, std::ostream& out, std::ostream& err);
    // `name` is used in messages ("walk.scenario:12: ...").
    ScenarioResult Run(std::istream& script, const std::string& name);

    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // The most frames one `wait` or `frames` line runs: 193 simulated days.
    static constexpr long kMaxFrames = 1'000'000'000;

private:
    void RunLine(const std::string& line);
    void Frames(long n);
    Selection Find(const std::string& selector);
    void Tap(const std::vector<std::string>& words);
    const Animator& SelectAnimator(const std::string& selector);

    ScenarioHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    ScenarioResult result_;
    std::vector<AudioPlay> heard_;  // what the last `sounds` listed
    SelectorCache selectors_;
    std::vector<std::string> words_;  // the line being run, kept for its storage
};

}  // namespace anvil
