/*
 * Reads the boosters and the upgrade eras from a content file into plain row structs, checking
 * each value on the way in. LoadBoosters walks the file and hands shared parts to the small Read
 * helpers. A bad entry ends the load with an error, so the panels never get a half-filled list.
 */
#include "game/panels/BoosterContent.h"

#include <cstdio>
#include <set>

#include "engine/content/ContentReader.h"
#include "game/panels/DungeonPanelItem.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

namespace {
// The position in this array is the booster's index, so the order here fixes the order demanded of
// the file.
constexpr const char* kBoosterNames[] = {"gold", "speed", "strength"};

// Uses %g so that messages say "30" or "0.5" without trailing zeros.
std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

CostCurve ReadCurve(ContentEntry& entry) {
    try {
        return CostCurve::FromJson(entry.Raw("costCurve"), entry.Where());
    } catch (const ContentError&) {
        // A ContentError passes through unchanged; any other runtime_error from the curve is
        // turned into one below, so the caller has a single error type to handle.
        throw;
    } catch (const std::runtime_error& e) {
        throw ContentError(e.what());
    }
}

std::string ReadPicture(ContentEntry& entry, const PictureBook& pictures) {
    std::string picture = entry.Text("picture");
    if (!pictures.Has(picture)) entry.Fail("no picture named '" + picture + "'");
    return picture;
}

// The caller passes the set of ids in, because an index must be unique over more rows than this
// one.
UpgradeRowData ReadUpgrade(ContentEntry& entry, const PictureBook& pictures, std::set<int>& ids) {
    using Type = DungeonPanelItem::DungeonUpgradeType;
    UpgradeRowData row;
    row.index = entry.Int("index", 0, 1'000'000);
    if (!ids.insert(row.index).second) entry.Fail("index " + std::to_string(row.index) + " is used twice");
    row.name = entry.Text("name");
    row.picture = ReadPicture(entry, pictures);
    row.about = entry.Text("about");
    row.type = static_cast<int>(entry.Choice<Type>(
        "type", {{"None", Type::None}, {"Goblins", Type::Goblins}, {"Armor", Type::Armor}, {"Agility", Type::Agility},
                 {"Witch", Type::Witch}, {"WeaponSkills", Type::WeaponSkills}, {"CriticalDamage", Type::CriticalDamage},
                 {"DungeonDepth", Type::DungeonDepth}, {"Golems", Type::Golems}}));
    row.increase = entry.Int("increase", 0, 1'000'000);
    row.costCurve = ReadCurve(entry);
    return row;
}
}  // namespace

BoostersData LoadBoosters(const std::string& path, const PictureBook& pictures) {
    return ReadContentFile(path, [&](ContentEntry& file) {
        BoostersData data;
        file.ForEach(
            "boosters",
            [&](ContentEntry& entry) {
                BoosterRowData row;
                row.index = static_cast<int>(data.boosters.size());
                std::string kind = entry.Text("kind");
                // The range test must come first: a fourth entry has index 3, which is past the
                // end of the name array. The index is taken from the list size, so the file's
                // order decides it.
                if (row.index >= 3 || kind != kBoosterNames[row.index])
                    entry.Fail("'kind' is '" + kind + "'; the boosters go in the order gold, speed, strength");
                row.name = entry.Text("name");
                row.picture = ReadPicture(entry, pictures);
                row.about = entry.Text("about");
                row.costCurve = ReadCurve(entry);
                row.effectSeconds = entry.Number("effectSeconds", 0.1f, 86'400);
                row.cycleSeconds = entry.Number("cycleSeconds", 0.1f, 86'400);
                // An effect outliving its cycle would never be switched off.
                if (row.effectSeconds >= row.cycleSeconds)
                    entry.Fail("'effectSeconds' (" + Seconds(row.effectSeconds) + ") must be shorter than 'cycleSeconds' (" +
                               Seconds(row.cycleSeconds) + ")");
                row.open = entry.BoolOr("open", false);
                data.boosters.push_back(std::move(row));
            },
            3);
        // Declared outside the era loop so that an index used in one era cannot come back in
        // another, nor in the other half of a pair; the index is the row's id in the store.
        std::set<int> ids;
        file.ForEach(
            "eras",
            [&](ContentEntry& era) {
                std::vector<UpgradePairData> pairs;
                era.ForEach(
                    "pairs",
                    [&](ContentEntry& pair) {
                        UpgradePairData p;
                        p.parent = pair.Object("parent", [&](ContentEntry& e) { return ReadUpgrade(e, pictures, ids); });
                        p.child = pair.Object("child", [&](ContentEntry& e) { return ReadUpgrade(e, pictures, ids); });
                        pairs.push_back(std::move(p));
                    },
                    1);
                // Eras are kept in file order, so the position in the outer list is the era
                // number.
                data.upgradeEras.push_back(std::move(pairs));
            },
            1);
        return data;
    });
}

}  // namespace anvil::game
