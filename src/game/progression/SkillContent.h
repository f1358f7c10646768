#pragma once
// The skills as authored in content/skills.json, in slot order.
#include <string>
#include <vector>

#include "game/progression/SkillItem.h"

namespace anvil::game {

class PictureBook;

struct SkillsData {
    int startNumber = 2;
    std::vector<SkillItem> skills;
};

// Throws ContentError naming the file and the skill for anything the game cannot use.
SkillsData LoadSkills(const std::string& path, const PictureBook& pictures);

}  // namespace anvil::game
