#include "game/workshop/RoomContent.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentReader.h"
#include "support/TempPath.h"

namespace anvil::game {
namespace {

std::string WriteFile(const std::string& text) {
    std::string path = anvil::testing_support::TempPath("room_content_test", ".json");
    std::ofstream(path) << text;
    return path;
}

TEST(RoomContent, TheGamesRoomsReadAndGroupsHoldTheirBlocks) {
    auto rooms = LoadRooms(std::string(ANVIL_TEST_DIR) + "/../content/rooms.json");
    ASSERT_FALSE(rooms.empty());
    const RoomData& smithy = rooms[0];
    auto anvil = std::find_if(smithy.blocks.begin(), smithy.blocks.end(), [](const RoomBlock& b) { return b.name == "Anvil"; });
    ASSERT_NE(anvil, smithy.blocks.end());
    EXPECT_FALSE(anvil->solid);
    EXPECT_FALSE(anvil->children.empty());
    EXPECT_EQ(smithy.people.size(), 2u);
}

TEST(RoomContent, ErrorsNameTheRoomTheBlockAndTheField) {
    auto file = [](const std::string& block) {
        return R"({"colours": {"wood": [0.5, 0.3, 0.2, 1]}, "rooms": [{"name": "Hut", "camera": {}, "blocks": [)" + block + "]}]}";
    };
    struct Case {
        std::string text, says;
    };
    for (const Case& c : {
             Case{file(R"({"name": "Post", "shape": "box", "colour": "oak"})"), "room 0 'Hut': block 0 'Post': no colour named 'oak'"},
             Case{file(R"({"name": "Shelf", "blocks": [{"name": "Board", "shape": "box", "scael": [1, 1, 1]}]})"),
                  "block 0 'Shelf': block 0 'Board': unknown field 'scael'"},
             Case{file(R"({"name": "Ball", "shape": "cone"})"), "'shape' is 'cone'"},
             Case{file(R"({"name": "Post", "shape": "box", "position": [0, 1]})"), "'position' must be a list of 3 numbers"},
         }) {
        std::string path = WriteFile(c.text);
        try {
            LoadRooms(path);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": room 0 'Hut'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace anvil::game
