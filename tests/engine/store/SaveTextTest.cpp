// The save text: what goes in comes out, and any damage is refused.
#include "engine/store/SaveText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace anvil {
namespace {

// Covers the three value kinds at their edges: the smallest and largest int, an infinite float,
// and strings that hold a number too big for int32_t, a quote, a newline, non-ASCII text or
// nothing. NaN is left out because it never equals itself.
PreferenceStore::Values Sample() {
    return {{"MoneyHandler0MoneyCount", int32_t{std::numeric_limits<int32_t>::min()}},
            {"PanelItem12Count", int32_t{std::numeric_limits<int32_t>::max()}},
            {"DungeonUpgradeItem3price", 1234.5f},
            {"BoostersUpgradeItem1price", std::numeric_limits<float>::infinity()},
            {"MoneyCount", std::string("9223372036854775807")},
            {"canCriticalHit", std::string("tr\"ue\n\u00e9")},
            {"UpgradeItem0", std::string()}};
}

TEST(SaveText, GivesBackEveryKeyWithItsKindAndValue) {
    PreferenceStore::Values values = Sample();
    values.emplace("BoostersUpgradeItem2price", std::numeric_limits<float>::quiet_NaN());
    const std::string text = EncodeSaveText(values);
    // One sample value contains a newline, so it has to be escaped or encoded for the text to stay
    // on one line. Decoding then gets an extra line end, which must be tolerated.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    PreferenceStore::Values back = DecodeSaveText(text + "\n");
    ASSERT_EQ(back.size(), values.size());
    EXPECT_TRUE(std::isnan(std::get<float>(back.at("BoostersUpgradeItem2price"))));
    // NaN was checked with isnan above. It has to leave both maps, or the comparison below would
    // fail on equal content.
    back.erase("BoostersUpgradeItem2price");
    values.erase("BoostersUpgradeItem2price");
    EXPECT_EQ(back, values);
}

TEST(SaveText, RefusesDamagedText) {
    const std::string good = EncodeSaveText(Sample());
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    std::string oneChanged = good;
    // Picks a replacement that differs from whatever character stands there, so the text really
    // changes.
    oneChanged[good.size() / 2] = oneChanged[good.size() / 2] == 'A' ? 'B' : 'A';
    std::string sumChanged = good;
    sumChanged.back() = sumChanged.back() == '0' ? '1' : '0';
    std::string otherVersion = good;
    otherVersion.replace(0, 6, "ANVIL2");
    const Case cases[] = {
        {"one character changed", oneChanged, "checksum"},
        {"checksum changed", sumChanged, "checksum"},
        {"cut short", good.substr(0, good.size() - 20), "checksum"},
        {"cut to the body", good.substr(0, good.rfind('.')), "cut short"},
        {"another version", otherVersion, "version 2"},
        {"not a save", "hello", "not a save"},
        {"empty", "  \n", "no save text"},
    };
    for (const Case& c : cases) {
        try {
            DecodeSaveText(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SaveTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace anvil
