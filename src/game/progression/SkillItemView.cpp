/*
 * Drives one skill tile's look and its part in the shared selection. A tap goes to CheckButton,
 * which moves SkillController's selectedPanel between tiles, and each change made there is
 * followed by UpdateButtonUI so the upgrade button keeps up. panelIsActive gates taps and
 * selection, and is switched by EnabledBlur and DisabledBlur.
 */
#include "game/progression/SkillItemView.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/progression/SkillController.h"
#include "game/progression/SkillItem.h"

namespace anvil::game {

namespace {
void Show(Image* image, bool on) {
    if (image) image->Object().SetActive(on);
}
}  // namespace

// Falls back to the shared controller, since a tile found finished or locked at load has not been
// through Initialization.
SkillController* SkillItemView::Controller() const {
    return skillController ? skillController : SkillController::skillController;
}

void SkillItemView::Initialization(SkillItem& skillItem) {
    skillController = SkillController::skillController;
    itemData = &skillItem;
    UpdateView(skillItem);
}

void SkillItemView::UpdateView(const SkillItem& item) {
    if (title) title->text = item.skillName;
    if (level) level->text = std::to_string(item.skillLvl);
}

// Tapping the selected tile clears the selection; tapping another moves it.
void SkillItemView::CheckButton() {
    if (!panelIsActive) return;
    SkillController* controller = Controller();
    if (controller && controller->selectedPanel) {
        if (controller->selectedPanel == this) {
            DeselectedBorder();
            return;
        }
        // The old tile goes first: DeselectedBorder sets selectedPanel to null whichever tile
        // calls it, so run after SelectedBorder it would erase the new selection.
        controller->selectedPanel->DeselectedBorder();
    }
    SelectedBorder();
}

void SkillItemView::SelectedBorder() {
    if (!panelIsActive) return;
    SkillController* controller = Controller();
    // Set before UpdateButtonUI, which reads selectedPanel to decide whether the button can be
    // used.
    if (controller) controller->selectedPanel = this;
    Show(selectedOutline, true);
    if (controller) controller->UpdateButtonUI();
}

void SkillItemView::DeselectedBorder() {
    GetScene().GetLog().Write("Deselect Border");
    Show(selectedOutline, false);
    SkillController* controller = Controller();
    if (!controller) return;
    controller->selectedPanel = nullptr;
    controller->UpdateButtonUI();
}

// Clearing panelIsActive makes CheckButton and SelectedBorder return at once, so a locked tile
// cannot be selected by a tap.
void SkillItemView::EnabledBlur() {
    panelIsActive = false;
    Show(blurPanel, true);
    if (levelGreenIcon) levelGreenIcon->SetActive(false);
}

void SkillItemView::DisabledBlur() {
    panelIsActive = true;
    Show(blurPanel, false);
    if (button) button->Object().SetActive(true);
    if (levelGreenIcon) levelGreenIcon->SetActive(true);
}

void SkillItemView::DisabledButton() {
    GetScene().GetLog().Write("Diselected Button");
    if (button) button->Object().SetActive(false);
    borderIsActive = false;
    // Drops the selection, so a finished skill does not stay the upgrade target.
    DeselectedBorder();
}

void SkillItemView::Bind(Binder<SkillItemView> b) {
    b.Field("skillController", &SkillItemView::skillController);
    b.Field("selectedOutline", &SkillItemView::selectedOutline);
    b.Field("blurPanel", &SkillItemView::blurPanel);
    b.Field("title", &SkillItemView::title);
    b.Field("level", &SkillItemView::level);
    b.Field("levelGreenIcon", &SkillItemView::levelGreenIcon);
    b.Field("button", &SkillItemView::button);
    b.Field("borderIsActive", &SkillItemView::borderIsActive);
    b.Field("panelIsActive", &SkillItemView::panelIsActive);
    // The tile's skill, as far as a scenario needs it.
    b.Getter("skillID", [](const SkillItemView& v) { return Value{static_cast<int64_t>(v.itemData ? v.itemData->ID : -1)}; });
    // With no record skillID reads -1, because 0 is a valid ID, and the level reads 0.
    b.Getter("skillLvl", [](const SkillItemView& v) { return Value{static_cast<int64_t>(v.itemData ? v.itemData->skillLvl : 0)}; });
    b.Getter("isActive", [](const SkillItemView& v) { return Value{v.itemData && v.itemData->isActive}; });
    b.Op("CheckButton", &SkillItemView::CheckButton);
    b.Op("SelectedBorder", &SkillItemView::SelectedBorder);
    b.Op("DeselectedBorder", &SkillItemView::DeselectedBorder);
    b.Op("EnabledBlur", &SkillItemView::EnabledBlur);
    b.Op("DisabledBlur", &SkillItemView::DisabledBlur);
    b.Op("DisabledButton", &SkillItemView::DisabledButton);
}

}  // namespace anvil::game
