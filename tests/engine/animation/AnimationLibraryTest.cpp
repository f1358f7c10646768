/*
 * Checks how animation files become clips and controllers, what a track yields between and beyond
 * its keys, and how loading fails. The first test reads the sample file and looks its entries up
 * by name. The error test feeds small broken JSON texts to Parse under a made-up file name, then
 * searches the exception's message for that name and for the path down to the faulty entry. The
 * last test expects a missing file to be named in the same kind of exception. The tests share
 * nothing but the constant path of the sample file.
 */
#include "engine/animation/AnimationData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace anvil {
namespace {

const std::string kSampleFile = std::string(ANVIL_TEST_DIR) + "/engine/animation/sample_animations.json";

TEST(AnimationLibrary, LoadsClipsAndControllersByName) {
    AnimationLibrary library = AnimationLibrary::LoadFile(kSampleFile);
    // The vectors are compared in order, so the names must come back as Fighter, then Pop.
    EXPECT_EQ(library.ControllerNames(), (std::vector<std::string>{"Fighter", "Pop"}));
    // An unknown name yields a null result and no exception. That is why the lookups below are
    // followed by ASSERT_NE, which ends the test before a missing entry is dereferenced.
    EXPECT_EQ(library.FindController("Missing"), nullptr);

    auto jump = library.FindClip("PopJump");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->length, 0.25f);
    EXPECT_FALSE(jump->loop);
    ASSERT_EQ(jump->tracks.size(), 1u);
    EXPECT_EQ(jump->tracks[0].property, TrackProperty::Scale);
    // An empty target stands for the animated object itself; a child is named by its path, as
    // "Arm/Hammer" is further down.
    EXPECT_EQ(jump->tracks[0].target, "");
    EXPECT_EQ(jump->tracks[0].keys[1].value, (Vec3{1.25f, 1.25f, 1.25f}));

    auto swing = library.FindClip("Swing");
    ASSERT_NE(swing, nullptr);
    ASSERT_EQ(swing->events.size(), 3u);  // kept in time order whatever the file's order
    EXPECT_EQ(swing->events[0].call, "EnableWeaponEmit");
    EXPECT_EQ(swing->events[2].call, "DisableWeaponEmit");

    auto fighter = library.FindController("Fighter");
    ASSERT_NE(fighter, nullptr);
    ASSERT_EQ(fighter->layers.size(), 2u);
    // defaultState is an index into the states of its own layer, so it has to be resolved through
    // that same layer's list.
    EXPECT_EQ(fighter->layers[0].states[fighter->layers[0].defaultState].name, "Idle");
    EXPECT_EQ(fighter->layers[1].states[fighter->layers[1].defaultState].name, "Empty");
    EXPECT_EQ(fighter->targets, (std::vector<std::string>{"", "Arm/Hammer"}));
}

TEST(AnimationLibrary, TracksInterpolateLinearlyAndHoldTheirEnds) {
    // The keys lie at 0.5 s and 1.5 s. Time 1.0 is halfway between them, which gives x = (0 + 2) /
    // 2 = 1 and y = (1 + 3) / 2 = 2. Time 0 comes before the first key and 9 after the last, so
    // those samples take the nearest key's value unchanged and do not extrapolate.
    AnimationTrack track{"", TrackProperty::Position, {{0.5f, {0, 1, 0}}, {1.5f, {2, 3, 0}}}};
    EXPECT_EQ(SampleTrack(track, 0.0f), (Vec3{0, 1, 0}));
    EXPECT_EQ(SampleTrack(track, 1.0f), (Vec3{1, 2, 0}));
    EXPECT_EQ(SampleTrack(track, 9.0f), (Vec3{2, 3, 0}));
}

TEST(AnimationLibrary, ErrorsNameTheFileAndTheEntry) {
    const std::string goodClip = R"("K": {"length": 0.25})";
    // Returns the "controllers" member without the braces of the outer object, so that a case can
    // put a "clips" member in front of it. The cases add those braces themselves.
    auto controller = [](const std::string& layer, const std::string& parameters = "[]") {
        return R"("controllers": {"C": {"parameters": )" + parameters + R"(, "layers": [)" + layer + "]}}";
    };
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> expected;  // pieces of the message
    };
    // A case has to break just the rule it names, or another error could be reported first. The
    // transitions to a missing state therefore carry "exitTime": without it they would also break
    // the rule that a transition needs something to wait for, which has a case of its own below.
    const std::vector<Case> cases = {
        {"unknown clip",
         "{\"clips\": {" + goodClip + "}, " + controller(R"({"states": [{"name": "A", "clip": "Nope"}]})") + "}",
         {"controller 'C'", "layer 0", "state 0 'A'", "unknown clip 'Nope'"}},
        {"bad track kind",
         R"({"clips": {"K": {"length": 1, "tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}}})",
         {"clip 'K'", "track 0", "'property' is 'colour'"}},
        {"negative length", R"({"clips": {"K": {"length": -1}}})", {"clip 'K'", "length must be greater than 0"}},
        {"missing length", R"({"clips": {"K": {"loop": true}}})", {"clip 'K'", "'length' is missing"}},
        {"transition to a missing state",
         "{" + controller(R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": true}]}]})") + "}",
         {"state 0 'A'", "transition 0", "missing state 'B'"}},
        {"any-state transition to a missing state",
         "{" + controller(R"({"states": [{"name": "A"}], "anyState": [{"to": "B", "exitTime": true}]})") + "}",
         {"anyState", "missing state 'B'"}},
        {"event time outside the clip",
         R"({"clips": {"K": {"length": 0.25, "events": [{"time": 0.5, "call": "Hit"}]}}})",
         {"clip 'K'", "event 0", "'Hit' at 0.5 s lies outside the clip"}},
        {"key time outside the clip",
         R"({"clips": {"K": {"length": 1, "tracks": [{"property": "scale", "keys": [{"time": 2, "value": 1}]}]}}})",
         {"clip 'K'", "track 0", "key 0", "outside the clip"}},
        {"keys out of order",
         R"({"clips": {"K": {"length": 1, "tracks": [{"property": "scale",
             "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}]}}})",
         {"key 1", "ascend"}},
        {"opacity with three values",
         R"({"clips": {"K": {"length": 1, "tracks": [{"property": "opacity", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}}})",
         {"opacity value is one number"}},
        {"two tracks for one property",
         R"({"clips": {"K": {"length": 1, "tracks": [{"property": "scale", "keys": [{"time": 0, "value": 1}]},
             {"property": "scale", "keys": [{"time": 0, "value": 2}]}]}}})",
         {"track 1", "second track"}},
        {"misspelt field", R"({"clips": {"K": {"length": 1, "loops": true}}})", {"clip 'K'", "unknown field 'loops'"}},
        {"unknown parameter",
         "{" + controller(R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"trigger": "Go"}]}]}]})") + "}",
         {"condition 0", "unknown parameter 'Go'"}},
        {"parameter of the wrong kind",
         "{" +
             controller(R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"bool": "Go", "equals": true}]}]}]})",
                        R"([{"name": "Go", "type": "trigger"}])") +
             "}",
         {"parameter 'Go' is not a bool"}},
        {"transition with nothing to wait for",
         "{" + controller(R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})") + "}",
         {"transition 0", "needs a condition"}},
        {"two states with one name",
         "{" + controller(R"({"states": [{"name": "A"}, {"name": "A"}]})") + "}", {"state 1 'A'", "share the name"}},
        {"missing default state",
         "{" + controller(R"({"default": "Z", "states": [{"name": "A"}]})") + "}", {"layer 0", "default state 'Z'"}},
        {"layer without states", "{" + controller(R"({"states": []})") + "}", {"layer 0", "at least one state"}},
        {"unknown parameter type", "{" + controller(R"({"states": [{"name": "A"}]})", R"([{"name": "P", "type": "int"}])") + "}",
         {"parameter 0 'P'", "unknown type 'int'"}},
        {"not JSON", R"({"clips": )", {"not valid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AnimationLibrary::Parse(c.json, "anim/test.json");
            // ADD_FAILURE records the failure and carries on, so one text that loads by mistake
            // does not keep the remaining cases from running. An exception of a type other than
            // runtime_error is not caught here and ends the whole test.
            ADD_FAILURE() << "loaded without an error";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            // Searching backwards from position 0 can match at the very start and nowhere else,
            // which makes this a test for a prefix.
            EXPECT_EQ(message.rfind("anim/test.json: ", 0), 0u) << message;
            // The pieces are searched for separately, so the wording between them may change, but
            // the entry's kind, index and name must stay in the message.
            for (const std::string& piece : c.expected) {
                EXPECT_NE(message.find(piece), std::string::npos) << "'" << piece << "' not in: " << message;
            }
        }
    }
}

TEST(AnimationLibrary, MissingFileIsNamed) {
    try {
        AnimationLibrary::LoadFile("/nowhere/anim.json");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& error) {
        // Here the path may stand anywhere in the message, whereas a parse error has to begin with
        // the file name.
        EXPECT_NE(std::string(error.what()).find("/nowhere/anim.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace anvil
