#pragma once
// One tile of the skills grid: locked under a veil, open, selected, or at
// its last level without a tap control.
#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
class Button;
}  // namespace anvil

namespace anvil::game {

struct SkillItem;
class SkillController;

class SkillItemView : public ComponentOf<SkillItemView> {
public:
    static constexpr std::string_view kTypeName = "SkillItemView";

    SkillController* skillController = nullptr;
    SkillItem* itemData = nullptr;
    Image* selectedOutline = nullptr;
    Image* blurPanel = nullptr;
    Label* title = nullptr;
    Label* level = nullptr;
    GameObject* levelGreenIcon = nullptr;
    Button* button = nullptr;
    bool borderIsActive = true;
    bool panelIsActive = false;

    void Initialization(SkillItem& skillItem);
    void UpdateView(const SkillItem& item);
    void CheckButton();
    void SelectedBorder();
    void DeselectedBorder();
    void EnabledBlur();
    void DisabledBlur();
    void DisabledButton();

    static void Bind(Binder<SkillItemView> b);

private:
    SkillController* Controller() const;
};

}  // namespace anvil::game
