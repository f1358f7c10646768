/*
 * Loads eras from JSON written to a temporary file and checks them against a small room built in
 * code. A good pair of rows is read first, to see prices, defaults, types and replaced blocks come
 * through. The same rows are then spoiled one detail at a time, and each load must throw a
 * ContentError that names the file and the problem. The rows and the room belong together: the
 * names sold and replaced in the JSON are those of the room's blocks, so a change to one needs the
 * other.
 */
#include "game/workshop/EraContent.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"
#include "support/TempPath.h"

namespace anvil::game {
namespace {

// The temporary stream is closed at the end of its statement, so the text is completely on disk
// before the path is returned.
std::string WriteFile(const std::string& text) {
    std::string path = anvil::testing_support::TempPath("era_content_test", ".json");
    std::ofstream(path) << text;
    return path;
}

// Bench and Lamp are workshop objects, and each needs exactly one row that sells it. Crate is an
// ordinary block of the room, there to be replaced.
RoomsData Hut() {
    RoomsData rooms;
    RoomData hut;
    hut.name = "Hut";
    auto block = [](const char* name) {
        RoomBlock b;
        b.name = name;
        return b;
    };
    hut.blocks.push_back(block("Crate"));
    hut.workshop.push_back(block("Bench"));
    hut.workshop.push_back(block("Lamp"));
    rooms.rooms.push_back(hut);
    return rooms;
}

// The price is above 4294967295, the largest unsigned 32-bit number. The row has no focusField, so
// the loader's default is seen.
constexpr const char* kBench = R"({"panelID": 1, "name": "Bench", "object": "Bench", "picture": "hammer", "price": 5000000000, "increase": 5, "type": "ordinary"})";
constexpr const char* kLamp =
    R"({"panelID": 2, "name": "Lamp", "object": "Lamp", "picture": "crown", "price": 9, "increase": 1, "type": "dungeon", "focusField": 20, "replaces": ["Crate"]})";

// The rows are pasted in as they are, so a caller with two of them supplies the comma between
// them.
std::string Eras(const std::string& rows) {
    return R"({"eras": [{"name": "First", "room": "Hut", "transition": {"title": "T", "text": "X", "button": "B"}, "workshop": [)" + rows + "]}]}";
}

TEST(EraContent, RowsKeepTheirOrderObjectsAndReplacedBlocks) {
    PictureBook pictures;
    auto eras = LoadEras(WriteFile(Eras(std::string(kBench) + "," + kLamp)), Hut(), pictures);
    ASSERT_EQ(eras.size(), 1u);
    ASSERT_EQ(eras[0].workshopRows.size(), 2u);
    const WorkshopRowData& bench = eras[0].workshopRows[0];
    EXPECT_EQ(bench.price, 5'000'000'000);  // more than 32 bits
    // Kept at the default because the row names none; Lamp below shows a given value winning over
    // it.
    EXPECT_EQ(bench.focusField, 30);
    const WorkshopRowData& lamp = eras[0].workshopRows[1];
    EXPECT_EQ(lamp.type, PanelType::anDungeonItem);
    EXPECT_EQ(lamp.focusField, 20);
    EXPECT_EQ(lamp.replaces, std::vector<std::string>{"Crate"});
}

TEST(EraContent, ErrorsNameTheEraTheRowAndTheProblem) {
    PictureBook pictures;
    // Changes the first match in a copy of the row. If the text is not found, replace throws
    // out_of_range, so a case that no longer fits the rows cannot pass unnoticed.
    auto swap = [](std::string row, const std::string& from, const std::string& to) { return row.replace(row.find(from), from.size(), to); };
    struct Case {
        std::string text, says;
    };
    // Apart from the first case, which leaves Lamp unsold, each one changes a single value in the
    // pair of rows that loads, so the expected message has one cause.
    for (const Case& c : {
             Case{Eras(kBench), "era 0 'First': no row sells workshop object 'Lamp' of room 'Hut'"},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"("object": "Lamp")", R"("object": "Bench")")), "object 'Bench' is sold by another row too"},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"("object": "Lamp")", R"("object": "Sofa")")), "room 'Hut' has no workshop object 'Sofa'"},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"("panelID": 2)", R"("panelID": 1)")), "panelID 1 is used twice"},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"(["Crate"])", R"(["Barrel"])")), "'replaces' names \"Barrel\""},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"("price": 9)", R"("price": 0)")), "'price' must be a whole number"},
             Case{Eras(std::string(kBench) + "," + swap(kLamp, R"("dungeon")", R"("castle")")), "'type' is 'castle'"},
             Case{swap(Eras(std::string(kBench) + "," + kLamp), R"("room": "Hut")", R"("room": "Cave")"), "no room named 'Cave'"},
         }) {
        std::string path = WriteFile(c.text);
        try {
            LoadEras(path, Hut(), pictures);
            // Reached only when loading succeeds. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace anvil::game
