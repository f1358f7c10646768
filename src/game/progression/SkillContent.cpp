/*
 * Reads the skill list from a content file into records, checking each entry before it is added.
 * Entries keep the file's order, which is the slot order other code reads them by. Level and open
 * state are not read here and keep their defaults until SkillController loads the save.
 */
#include "game/progression/SkillContent.h"

#include <set>

#include "engine/content/ContentReader.h"
#include "game/presentation/Pictures.h"

namespace anvil::game {

namespace {
// The other parts read the skills by position, so the list must reach the last slot they read.
constexpr size_t kSlotsRead = 6;
}  // namespace

SkillsData LoadSkills(const std::string& path, const PictureBook& pictures) {
    return ReadContentFile(path, [&](ContentEntry& file) {
        SkillsData data;
        data.startNumber = file.Int("startNumber", 0, 1000);
        std::set<int> ids;
        file.ForEach(
            "skills",
            [&](ContentEntry& entry) {
                SkillItem skill;
                skill.ID = entry.Int("ID", 0, 1'000'000);
                // The ID forms the save keys in SkillController, so two skills sharing one would
                // overwrite each other's saved level.
                if (!ids.insert(skill.ID).second) entry.Fail("ID " + std::to_string(skill.ID) + " is used twice");
                skill.skillName = entry.Text("name");
                std::string icon = entry.Text("icon");
                skill.iconImage = pictures.Find(icon);
                if (!skill.iconImage) entry.Fail("no picture named '" + icon + "'");
                std::vector<float> border = entry.Numbers("borderColor", 4, 0, 1);
                skill.borderColor = {border[0], border[1], border[2], border[3]};
                const nlohmann::json& values = entry.Raw("levels");
                // At least one value keeps LastLevel at 0 or above; a list of five gives 4.
                if (!values.is_array() || values.empty()) entry.Fail("'levels' must be a list of at least one number");
                for (const nlohmann::json& v : values) {
                    if (!v.is_number()) entry.Fail("'levels' must hold numbers only");
                    skill.skillValue.push_back(v.get<float>());
                }
                data.skills.push_back(std::move(skill));
            },
            kSlotsRead);
        return data;
    });
}

}  // namespace anvil::game
