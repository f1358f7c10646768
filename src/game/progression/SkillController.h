#pragma once
// The skills panel: opens skills one after another, keeps the unspent
// improvement points and spends one to raise the selected skill a level.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/progression/SkillItem.h"

namespace anvil {
class Button;
class Label;
}  // namespace anvil

namespace anvil::game {

class SkillItemView;
class PreviewSkillWindow;

class SkillController : public ComponentOf<SkillController> {
public:
    static constexpr std::string_view kTypeName = "SkillController";
    static inline SkillController* skillController = nullptr;
    static constexpr auto kSlot = &SkillController::skillController;

    PreviewSkillWindow* previewSkillWindow = nullptr;
    GameObject* previewWindow = nullptr;
    // The skill records, in slot order (see SkillSlot); they live as long as the scene.
    std::vector<SkillItem> mainSkillsData;
    std::vector<SkillItemView*> mainSkillsView;
    GameObject* group = nullptr;  // child n is the tile of slot n
    std::vector<SkillItem*> copyMainSkillsData;
    std::vector<SkillItemView*> copyItemPanelsView;
    Button* buyButton = nullptr;
    Label* buttonText = nullptr;
    int32_t maxPoints = 0;
    int32_t improvementCount = 0;
    int32_t currentImprovementPoints = 0;
    SkillItemView* selectedPanel = nullptr;
    int32_t startNumber = 2;
    int32_t currentItemCount = 0;

    // The value in force of the skill at `slot`; 0 when the list is shorter.
    float SlotValue(SkillSlot slot) const;

    void SaveData(const SkillItem& skillItem);
    void LoadData(SkillItemView& skillItem);
    void RemoveData();
    void Initialization(int firstNumber);
    void OpenNewSkill();
    void AddImprovementPoint();
    void UpdateButtonUI();
    void UpgradeSkill();
    void CheckMaximalSkillState(SkillItemView& item);
    void DeselectedAllPanelsBorder();

    void OnCreate() override;
    static void Bind(Binder<SkillController> b);

private:
    bool loading_ = false;
};

}  // namespace anvil::game
