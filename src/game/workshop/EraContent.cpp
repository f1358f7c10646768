/*
 * Reads the eras and checks them against the rooms and pictures loaded earlier, so both must be
 * ready first. Each era names a room, and its rows must sell every workshop object of that room
 * exactly once. A mismatch is reported through Fail on the entry concerned, with the offending
 * name in the message.
 */
#include "game/workshop/EraContent.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

namespace {

int64_t ReadPrice(ContentEntry& row) {
    const nlohmann::json& v = row.Raw("price");
    if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1'000'000'000'000'000)
        row.Fail("'price' must be a whole number from 1 to 10^18");
    return v.get<int64_t>();
}

// Reads one row and checks the names it uses against its room and the pictures. Rules that span
// several rows are left to LoadEras, which sees them all.
WorkshopRowData ReadRow(ContentEntry& row, const RoomData& room, const PictureBook& pictures) {
    WorkshopRowData data;
    data.panelID = row.Int("panelID", 0, 1'000'000);
    data.name = row.Text("name");
    data.object = row.Text("object");
    if (!FindBlock(room.workshop, data.object))
        row.Fail("room '" + room.name + "' has no workshop object '" + data.object + "'");
    // Checked before the loop because the JSON library iterates a lone string as one element, so
    // "replaces": "x" would otherwise pass as a list.
    if (row.Has("replaces") && !row.Raw("replaces").is_array()) row.Fail("'replaces' must be a list of block names");
    if (row.Has("replaces"))
        for (const auto& name : row.Raw("replaces")) {
            // The type is tested first: get<std::string>() throws its own error on a number,
            // without the row's context.
            if (!name.is_string() || !FindBlock(room.blocks, name.get<std::string>()))
                row.Fail("'replaces' names " + name.dump() + ", which is no block of room '" + room.name + "'");
            data.replaces.push_back(name.get<std::string>());
        }
    data.picture = row.Text("picture");
    if (!pictures.Has(data.picture)) row.Fail("no picture named '" + data.picture + "'");
    data.price = ReadPrice(row);
    data.increase = row.Int("increase", 0, 1'000'000'000);
    data.type = row.Choice<PanelType>("type", {{"ordinary", PanelType::anOrdinaryItem},
                                               {"dungeon", PanelType::anDungeonItem},
                                               {"enchantment", PanelType::anEnchantmentTableItem}});
    // Optional; the struct's own default is passed as the fallback.
    data.focusField = row.NumberOr("focusField", 5, 90, data.focusField);
    return data;
}

}  // namespace

std::vector<EraData> LoadEras(const std::string& path, const RoomsData& rooms, const PictureBook& pictures) {
    return ReadContentFile(path, [&](ContentEntry& file) {
        std::vector<EraData> eras;
        // Declared outside the era loop, so a panelID must be unique across all eras, while `sold`
        // starts empty for each era and the same object name may return in a later one.
        std::set<int32_t> ids;
        file.ForEach(
            "eras",
            [&](ContentEntry& e) {
                EraData era;
                era.name = e.Text("name");
                std::string roomName = e.Text("room");
                auto room = std::find_if(rooms.rooms.begin(), rooms.rooms.end(), [&](const RoomData& r) { return r.name == roomName; });
                if (room == rooms.rooms.end()) e.Fail("no room named '" + roomName + "' in rooms.json");
                // Kept as an index into `rooms.rooms`: the third room gives 2. The order of the
                // rooms must therefore not change after loading.
                era.room = static_cast<size_t>(room - rooms.rooms.begin());
                e.Object("transition", [&](ContentEntry& t) {
                    era.transitionTitle = t.Text("title");
                    era.transitionText = t.Text("text");
                    era.transitionButton = t.Text("button");
                });
                std::set<std::string> sold;
                e.ForEach(
                    "workshop",
                    [&](ContentEntry& row) {
                        WorkshopRowData data = ReadRow(row, *room, pictures);
                        if (!ids.insert(data.panelID).second) row.Fail("panelID " + std::to_string(data.panelID) + " is used twice");
                        if (!sold.insert(data.object).second) row.Fail("object '" + data.object + "' is sold by another row too");
                        era.workshopRows.push_back(std::move(data));
                    },
                    1);
                // Runs after the rows are read, when `sold` is complete. ReadRow has refused
                // unknown objects and the insert above refused repeats, so passing this leaves
                // rows and objects matched one to one.
                for (const RoomBlock& object : room->workshop)
                    if (!sold.contains(object.name)) e.Fail("no row sells workshop object '" + object.name + "' of room '" + room->name + "'");
                eras.push_back(std::move(era));
            },
            1);
        return eras;
    });
}

}  // namespace anvil::game
