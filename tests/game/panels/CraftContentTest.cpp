/*
 * Checks loading of craft rows from a JSON file into one list per era, and the messages for files
 * that must be refused. Small helpers wrap rows into eras and eras into a file on disk. The error
 * cases each spoil one detail of a good row or of the structure around it, then look for the file
 * path and the specific problem in the ContentError.
 */
#include "game/panels/CraftContent.h"

#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <fstream>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {
namespace {

std::string WriteFile(const std::string& text) {
    std::string path = anvil::testing_support::TempPath("craft_content_test", ".json");
    std::ofstream(path) << text;
    return path;
}

// One era holding `rows`.
std::string Era(const std::string& rows) { return R"({"name": "Smithy", "rows": [)" + rows + "]}"; }
std::string File(const std::string& eras) { return R"({"eras": [)" + eras + "]}"; }

// Serves both as valid input and as the template for the error cases. Those search it for exact
// text, so a change in its spelling or spacing must be repeated there.
constexpr const char* kGoodRow =
    R"({"panelID": 0, "name": "Iron Dagger", "equipment": "Weapon", "value": 2, "picture": "dagger", "increase": 20,
        "costCurve": {"linear": {"start": 65, "step": 15, "levels": 12}}})";

TEST(CraftContent, ReadsRowsInPanelOrderEraByEra) {
    PictureBook pictures;
    auto eras = LoadCraftRows(WriteFile(File(Era(std::string(kGoodRow) +
                                                 R"(, {"panelID": 4, "name": "Cap", "equipment": "Armor", "value": 1,
                                        "picture": "helmet", "increase": 40, "costCurve": {"keys": [[0, 10, 0, 0], [10, 20, 0, 0]]}})") +
                                             "," + Era(R"({"panelID": 9, "name": "Mace", "equipment": "Weapon", "value": 9,
                                        "picture": "axe", "increase": 900, "costCurve": {"linear": {"start": 900, "step": 90, "levels": 5}}})"))),
                              pictures);
    // An ASSERT stops the test here, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(eras.size(), 2u);
    ASSERT_EQ(eras[1].size(), 1u);
    EXPECT_EQ(eras[1][0].name, "Mace");
    const auto& rows = eras[0];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Iron Dagger");
    // Start 65 plus 3 steps of 15 is 110.
    EXPECT_EQ(rows[0].costCurve.PriceAt(3), 110);
    // The IDs 0 and 4 leave a gap, so panelID need not match the row's position.
    EXPECT_EQ(rows[1].panelID, 4);
    EXPECT_EQ(rows[1].equipment, EquipmentType::Armor);
    EXPECT_EQ(rows[1].costCurve.LastTime(), 10);
}

TEST(CraftContent, ErrorsNameTheFileTheRowAndTheProblem) {
    PictureBook pictures;
    // Swaps the first match in the good row. If the text is not found, std::string::replace throws
    // out_of_range, so a stale search text fails the test and does not quietly load an unchanged
    // row.
    auto row = [](const std::string& replace, const std::string& with) {
        std::string r = kGoodRow;
        r.replace(r.find(replace), replace.size(), with);
        return File(Era(r));
    };
    struct Case {
        std::string text;
        std::string says;
    };
    for (const Case& c : {Case{"{", "not valid JSON"}, Case{File(Era("")), "'rows' must hold at least 1 entry"}, Case{File(""), "'eras' must hold at least 1 entry"},
                          Case{row(R"("value": 2)", R"("valeu": 2)"), "row 0 'Iron Dagger': 'value' is missing"},
                          Case{row(R"("value": 2)", R"("value": 2, "colour": 3)"), "row 0 'Iron Dagger': unknown field 'colour'"},
                          Case{row(R"("increase": 20)", R"("increase": 18446744073709551615)"), "'increase' is 18446744073709551615"},
                          Case{row(R"("Weapon")", R"("Shoe")"), "row 0 'Iron Dagger': 'equipment' is 'Shoe'"},
                          Case{row(R"("dagger")", R"("spoon")"), "no picture named 'spoon'"},
                          Case{row(R"("increase": 20)", R"("increase": -1)"), "'increase' is -1"},
                          Case{row(R"("levels": 12)", R"("levels": 0)"), "row 0 'Iron Dagger': cost curve"},
                          Case{row(R"({"linear": {"start": 65, "step": 15, "levels": 12}})", R"({"keys": []})"), "cost curve"},
                          Case{row(R"("name": "Iron Dagger", )", ""), "'name' is missing"},
                          Case{row(R"("start": 65)", R"("start": -100)"),
                               "row 0 'Iron Dagger': cost curve price of level 0 is -100"},
                          Case{"{\n" + row(R"("value": 2)", R"("value": 1e400)").substr(1),
                               "line 2: the number 1e400 is too large"},
                          Case{File(Era(std::string(kGoodRow) + "," + kGoodRow)), "panelID 0 is used twice"},
                          Case{File(Era(kGoodRow) + "," + Era(kGoodRow)), "era 1 'Smithy': row 0 'Iron Dagger': panelID 0 is used twice"}}) {
        std::string path = WriteFile(c.text);
        try {
            LoadCraftRows(path, pictures);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ContentError& e) {
            std::string message = e.what();
            // The path is expected for all of these cases, even when the text is not JSON at all.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
    // A file that cannot be opened is reported with the same error type, not as an empty list.
    EXPECT_THROW(LoadCraftRows("/nonexistent/craft.json", pictures), ContentError);
}

}  // namespace
}  // namespace anvil::game
