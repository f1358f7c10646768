/*
 * Checks the room loader from both sides: the shipped rooms.json must load with enough content in
 * each room, and small broken documents must raise a ContentError that says where the fault lies.
 * The broken ones are built as strings, written to a scratch file and loaded from there, so the
 * message can be matched against the file's path too.
 */
#include "game/workshop/RoomContent.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentReader.h"
#include "support/TempPath.h"

namespace anvil::game {
namespace {

// The path is the same for every call in one process, so each call overwrites the last text. The
// unnamed stream closes at the end of its statement, which flushes the text before a caller reads
// it.
std::string WriteFile(const std::string& text) {
    std::string path = anvil::testing_support::TempPath("room_content_test", ".json");
    std::ofstream(path) << text;
    return path;
}

TEST(RoomContent, TheGamesRoomsReadAndGroupsHoldTheirBlocks) {
    auto data = LoadRooms(std::string(ANVIL_TEST_DIR) + "/../content/rooms.json");
    const RoomBlock* anvil = FindBlock(data.workfloor.blocks, "Anvil");
    ASSERT_NE(anvil, nullptr);
    EXPECT_FALSE(anvil->solid);
    EXPECT_FALSE(anvil->children.empty());
    EXPECT_EQ(data.workfloor.people.size(), 2u);
    ASSERT_GE(data.rooms.size(), 3u);
    for (const RoomData& room : data.rooms) {
        EXPECT_GE(room.workshop.size(), 8u) << room.name;
        EXPECT_FALSE(room.decoration.empty()) << room.name;
        EXPECT_FALSE(room.dungeonDecoration.empty()) << room.name;
    }
}

TEST(RoomContent, ErrorsNameTheRoomTheBlockAndTheField) {
    // The text lands inside Hut's "blocks" array, whose closing bracket comes from the suffix. A
    // case can therefore end that array itself with "}]" and open "workshop", leaving its own last
    // array unclosed.
    auto file = [](const std::string& block) {
        return R"({"colours": {"wood": [0.5, 0.3, 0.2, 1]}, "workfloor": {"blocks": [{"name": "Anvil", "shape": "box"}], "people": [], "camera": {}},
                   "rooms": [{"name": "Hut", "decoration": [{"name": "Plain", "shape": "box"}],
                   "dungeonDecoration": [{"name": "Torch", "shape": "box"}], "blocks": [)" +
               block + "]}]}";
    };
    struct Case {
        std::string text, says;
    };
    for (const Case& c : {
             // The colour table defines just "wood", so "oak" cannot be resolved.
             Case{file(R"({"name": "Post", "shape": "box", "colour": "oak"})"), "room 0 'Hut': block 0 'Post': no colour named 'oak'"},
             Case{file(R"({"name": "Shelf", "blocks": [{"name": "Board", "shape": "box", "scael": [1, 1, 1]}]})"),
                  "block 0 'Shelf': block 0 'Board': unknown field 'scael'"},
             Case{file(R"({"name": "Ball", "shape": "cone"})"), "'shape' is 'cone'"},
             Case{file(R"({"name": "Post", "shape": "box", "position": [0, 1]})"), "'position' must be a list of 3 numbers"},
             Case{file(R"({"name": "Post", "shape": "box"}], "workshop": [{"name": "Post", "shape": "box"})"),
                  "workshop object 'Post' has the name of a block"},
             Case{file(R"({"name": "Post", "shape": "box"}], "workshop": [{"name": "Bench", "shape": "box"}, {"name": "Bench", "shape": "box"})"),
                  "workshop object 'Bench' is named twice"},
         }) {
        std::string path = WriteFile(c.text);
        try {
            LoadRooms(path);
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": room 0 'Hut'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace anvil::game
