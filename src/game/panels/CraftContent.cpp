/*
 * Reads a content file into one list of craft rows per era, in file order, checking ranges,
 * equipment choice and picture name as it goes. A failed check is reported through the row it
 * concerns, and the cost curve is built last, from the row's raw value.
 */
#include "game/panels/CraftContent.h"

#include <set>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

std::vector<std::vector<CraftRowData>> LoadCraftRows(const std::string& path, const PictureBook& pictures) {
    return ReadContentFile(path, [&](ContentEntry& file) {
        std::vector<std::vector<CraftRowData>> eras;
        // Declared outside the era loop, so a panelID used in one era is refused in another as
        // well.
        std::set<int> ids;
        file.ForEach("eras", [&](ContentEntry& era) {
        era.Text("name");
        std::vector<CraftRowData>& out = eras.emplace_back();
        era.ForEach(
            "rows",
            [&](ContentEntry& row) {
                CraftRowData data;
                data.panelID = row.Int("panelID", 0, 1'000'000);
                if (!ids.insert(data.panelID).second) row.Fail("panelID " + std::to_string(data.panelID) + " is used twice");
                data.name = row.Text("name");
                data.equipment = row.Choice<EquipmentType>(
                    "equipment", {{"Weapon", EquipmentType::Weapon}, {"Armor", EquipmentType::Armor}, {"Empty", EquipmentType::Empty}});
                data.value = row.Int("value", 0, 1'000'000);
                data.picture = row.Text("picture");
                if (!pictures.Has(data.picture)) row.Fail("no picture named '" + data.picture + "'");
                data.increase = row.Int("increase", 0, 1'000'000'000);
                try {
                    data.costCurve = CostCurve::FromJson(row.Raw("costCurve"), row.Where());
                } catch (const ContentError&) {
                    // Already a content error, so it passes on unchanged; the handler below turns
                    // other runtime errors into ContentError, the type callers are told to expect.
                    throw;
                } catch (const std::runtime_error& e) {
                    throw ContentError(e.what());
                }
                out.push_back(std::move(data));
            },
            1);
        }, 1);
        return eras;
    });
}

}  // namespace anvil::game
