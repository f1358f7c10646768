// An imported save holds only keys the game knows, each of its kind.
#include "game/persistence/SaveImport.h"

#include <gtest/gtest.h>

#include "engine/store/SaveText.h"
#include "game/persistence/KnownKeys.h"

namespace anvil::game {
namespace {

// A key is matched whole against its pattern, and the id in it must be plain decimal:
// "PanelItem012State" fails on its leading zero, and a missing id, a letter in its place or a
// trailing space fail too. Matching only the start would give "DungeonUpgradeItem3price" the
// String kind of "DungeonUpgradeItem3" in place of Float.
TEST(SaveImport, KnowsKeysByPatternAndKind) {
    using Kind = PreferenceStore::Kind;
    struct Case {
        const char* key;
        std::optional<Kind> kind;
    };
    const Case cases[] = {
        {"PanelItem12State", Kind::Int},      {"PanelItem0Count", Kind::Int},    {"UpgradeItem3", Kind::String},
        {"DungeonUpgradeItem3", Kind::String}, {"DungeonUpgradeItem3price", Kind::Float},
        {"MoneyCount", Kind::String},         {"FrameRate", Kind::Int},
        {"PanelItem012State", std::nullopt},  {"PanelItemState", std::nullopt}, {"PanelItemxState", std::nullopt},
        {"PanelItem1State ", std::nullopt},   {"Cheat", std::nullopt},          {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KnownKindOf(c.key), c.kind) << c.key;
}

TEST(SaveImport, RefusesUnknownKeysAndWrongKinds) {
    struct Case {
        PreferenceStore::Values values;
        const char* says;
    };
    // The first text also holds a valid MoneyCount, so one unknown key is enough to refuse the
    // whole save.
    const Case cases[] = {
        {{{"MoneyCount", std::string("5")}, {"InfiniteGold", int32_t{1}}}, "\"InfiniteGold\", which this game does not know"},
        {{{"MoneyCount", int32_t{5}}}, "should hold a string, not an int"},
        {{{"PanelItem0State", std::string("3")}}, "should hold an int, not a string"},
    };
    for (const Case& c : cases) {
        try {
            CheckSaveText(EncodeSaveText(c.values));
            // Reached only if CheckSaveText returns without throwing, so a wrongly accepted text
            // fails the test.
            ADD_FAILURE() << c.says << ": accepted";
        } catch (const SaveTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SaveImport, SummarisesTheFullMoneyCount) {
    // The int MoneyHandler0MoneyCount stands at the 32-bit maximum while the MoneyCount string
    // holds 5000000000, and "Money 5B" shows that the string wins. The stored dungeon level counts
    // from zero, so 2 reads as level 3. Of the two wares only the one in state 3 counts as
    // finished.
    const CheckedSave save = CheckSaveText(EncodeSaveText({{"MoneyHandler0MoneyCount", int32_t{2147483647}},
                                                           {"MoneyCount", std::string("5000000000")},
                                                           {"MoneyHandler0MoneyPerSecond", int32_t{1500}},
                                                           {"DungeonManager0Level", int32_t{2}},
                                                           {"PanelItem0State", int32_t{3}},
                                                           {"PanelItem1State", int32_t{2}}}));
    EXPECT_EQ(SummaryText(save.summary), "Money 5B, income 1.5K/s, dungeon level 3, 1 ware finished");
}

}  // namespace
}  // namespace anvil::game
