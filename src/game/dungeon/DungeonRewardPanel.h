#pragma once
// The panel at the end of every run: one star for a lost run, three for a
// won one, the run's money, the markers of what can still be won, the
// title. A won run also advances the level and grants the skill rewards.
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
struct Picture;
}  // namespace anvil

namespace anvil::game {

class DungeonRewardPanel : public ComponentOf<DungeonRewardPanel> {
public:
    static constexpr std::string_view kTypeName = "DungeonRewardPanel";
    static inline DungeonRewardPanel* Instance = nullptr;

    GameObject* panel = nullptr;
    bool panelIsActive = true;
    std::vector<Image*> starsViewImage;
    float openStarTime = 0.25f;
    float timeToNewStar = 0.5f;
    const Picture* moneySprite = nullptr;
    const Picture* weaponSprite = nullptr;
    const Picture* armorSprite = nullptr;
    GameObject* group = nullptr;
    GameObject* crystalGroup = nullptr;
    GameObject* blueprintGroup = nullptr;
    Label* moneyForEnemies = nullptr;
    Label* moneyForChest = nullptr;
    GameObject* bottomBlueprintsGroup = nullptr;
    GameObject* bottomCrystalGroup = nullptr;
    Label* allMoneyBottomText = nullptr;
    GameObject* successTitle = nullptr;
    GameObject* lostTitle = nullptr;
    GameObject* successParticles = nullptr;
    GameObject* lostParticles = nullptr;

    void OpenRewardPanel(int starsValue);
    void ClosePanel();
    void Debuger() { OpenRewardPanel(3); }

    static void Bind(Binder<DungeonRewardPanel> b);

private:
    Routine StarsInitialization(int number);
    RoutineHandle stars_;
};

}  // namespace anvil::game
