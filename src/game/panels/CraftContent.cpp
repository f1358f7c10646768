#include "game/panels/CraftContent.h"

#include <set>

#include "game/content/ContentFile.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

namespace {
EquipmentType ParseEquipment(const std::string& text, const std::string& where) {
    if (text == "Weapon") return EquipmentType::Weapon;
    if (text == "Armor") return EquipmentType::Armor;
    if (text == "Empty") return EquipmentType::Empty;
    throw ContentError(where + ": 'equipment' is '" + text + "'; use Weapon, Armor or Empty");
}
}  // namespace

std::vector<CraftRowData> LoadCraftRows(const std::string& path, const PictureBook& pictures) {
    nlohmann::json doc = ReadContentFile(path);
    const auto& rows = Require(doc, "rows", path);
    if (!rows.is_array() || rows.empty()) throw ContentError(path + ": 'rows' must be a list of at least one row");
    std::vector<CraftRowData> out;
    std::set<int> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        std::string where = path + ": row " + std::to_string(i);
        if (row.is_object() && row.contains("name") && row["name"].is_string())
            where += " '" + row["name"].get<std::string>() + "'";
        CraftRowData data;
        data.panelID = RequireInt(row, "panelID", where, 0, 1'000'000);
        if (!ids.insert(data.panelID).second) throw ContentError(where + ": panelID " + std::to_string(data.panelID) + " is used twice");
        data.name = RequireString(row, "name", where);
        data.equipment = ParseEquipment(RequireString(row, "equipment", where), where);
        data.value = RequireInt(row, "value", where, 0, 1'000'000);
        data.picture = RequireString(row, "picture", where);
        if (!pictures.Has(data.picture)) throw ContentError(where + ": no picture named '" + data.picture + "'");
        data.increase = RequireInt(row, "increase", where, 0, 1'000'000'000);
        try {
            data.costCurve = CostCurve::FromJson(Require(row, "costCurve", where), where);
        } catch (const ContentError&) {
            throw;
        } catch (const std::runtime_error& e) {
            throw ContentError(e.what());
        }
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace anvil::game
