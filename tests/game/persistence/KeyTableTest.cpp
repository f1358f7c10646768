#include "game/persistence/KeyTable.h"

#include <gtest/gtest.h>

#include <string>

namespace anvil::game {
namespace {

TEST(KeyTableTest, IdsAreWrittenInDecimalWhereThePlaceholderStands) {
    struct Case {
        std::string_view pattern;
        int32_t id;
        const char* key;
    };
    const Case cases[] = {
        {keys::kPanelItemState, 12, "PanelItem12State"},
        {keys::kFTUEIsTraining, 0, "FTUESystem0isTraining"},
        {keys::kDungeonManagerLevel, 0, "DungeonManager0Level"},
        {keys::kSkillItemSkillLvl, 2147483647, "SkillItem2147483647SkillLvl"},
        {keys::kCurrentImprovementPoints, 5, "CurrentImprovementPoints"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatKey(c.pattern, c.id), c.key) << c.pattern << " " << c.id;
}

// A kept key follows the id it is asked for, and a copy of a component
// carries a key of its own.
TEST(KeyTableTest, AFormattedKeyIsFormedAgainWhenTheIdChanges) {
    FormattedKey key(keys::kPanelItemCount);
    EXPECT_EQ(key.For(0), "PanelItem0Count");
    EXPECT_EQ(key.For(0), "PanelItem0Count");
    EXPECT_EQ(key.For(31), "PanelItem31Count");
    FormattedKey copy = key;
    EXPECT_EQ(copy.For(4), "PanelItem4Count");
    EXPECT_EQ(key.For(31), "PanelItem31Count");
    EXPECT_EQ(key.For(0), "PanelItem0Count");
}

}  // namespace
}  // namespace anvil::game
