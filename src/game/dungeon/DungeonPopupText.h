#pragma once
// A floating text in the dungeon: damage over the fighter or an enemy, or
// the amount over an opened chest. It rises, fades and removes itself.
#include <string>

#include "engine/scene/Component.h"

namespace anvil {
class WorldText;
}

namespace anvil::game {

class DungeonPopupText : public ComponentOf<DungeonPopupText> {
public:
    static constexpr std::string_view kTypeName = "DungeonPopupText";

    WorldText* text = nullptr;

    void InitializeCharacterDamageText(const std::string& value);
    void InitializeEnemyDamageText(const std::string& value);
    // A critical hit over an enemy: larger, in gold.
    void InitializeCriticalDamageText(const std::string& value);
    void InitializeRewardText(const std::string& value);
    // The gold a killed enemy gives, over its body.
    void InitializeGoldText(const std::string& value);

    static void Bind(Binder<DungeonPopupText> b);

private:
    void Float(float rise, float riseTime, float fadeTime, float lifetime);
    // The text comes in larger and settles at its size: a hit lands.
    void Pop(float size);
};

}  // namespace anvil::game
