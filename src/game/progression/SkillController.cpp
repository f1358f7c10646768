/*
 * Runs skill progress: it restores levels from the store, opens tiles in grid order and turns
 * improvement points into levels. OnCreate loads the record behind each tile, while
 * currentItemCount marks the next slot to open, so tiles must be visited in slot order. maxPoints
 * holds the level-ups still possible and caps the unspent points. Tiles put themselves in
 * selectedPanel; UpdateButtonUI reads it to switch the upgrade button, and UpgradeSkill spends a
 * point on it. Opening a tile, or checking it for its last level, also saves it.
 */
#include "game/progression/SkillController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/common/Text.h"
#include "game/persistence/KeyTable.h"
#include "game/progression/PreviewSkillWindow.h"
#include "game/progression/SkillItemView.h"

namespace anvil::game {

void SkillController::OnCreate() {
    for (SkillItem& skill : mainSkillsData) skill.skillLvl = 0;
    if (previewWindow) previewWindow->SetActive(false);
    copyMainSkillsData.clear();
    // These point into mainSkillsData, so that vector must not grow or shrink afterwards. The list
    // is filled before the views are loaded because OpenNewSkill reads records through it.
    for (SkillItem& skill : mainSkillsData) copyMainSkillsData.push_back(&skill);
    // The points are clamped once maxPoints is known, not against the 0 it holds while loading.
    loading_ = true;
    for (SkillItemView* view : mainSkillsView)
        if (view) LoadData(*view);
    loading_ = false;
    maxPoints = 0;
    // Counts the levels left: skills with five values at levels 0, 2 and 4 add 4, 2 and 0, giving
    // 6.
    for (const SkillItem& skill : mainSkillsData) maxPoints += skill.LastLevel() - skill.skillLvl;
    UpdateButtonUI();
}

float SkillController::SlotValue(SkillSlot slot) const {
    // A negative slot would turn into a huge index here, so it too falls to 0.
    auto index = static_cast<size_t>(slot);
    return index < mainSkillsData.size() ? mainSkillsData[index].Value() : 0;
}

void SkillController::SaveData(const SkillItem& skillItem) {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    store->SetInt(FormatKey(keys::kSkillItemSkillLvl, skillItem.ID), skillItem.skillLvl);
    store->SetInt(FormatKey(keys::kSkillItemIsOpen, skillItem.ID), BoolToInt(skillItem.isActive));
    // The point count has one key shared by the skills, rewritten with whichever skill is saved.
    store->SetInt(std::string(keys::kCurrentImprovementPoints), currentImprovementPoints);
}

void SkillController::LoadData(SkillItemView& tile) {
    if (!tile.itemData) return;
    SkillItem& skill = *tile.itemData;
    PreferenceStore* store = GetScene().Store();
    Log& log = GetScene().GetLog();
    int32_t open = 0;
    if (store) {
        std::string levelKey = FormatKey(keys::kSkillItemSkillLvl, skill.ID);
        skill.skillLvl = store->GetInt(levelKey);
        // A damaged save must not push a level outside the skill's value list.
        int32_t last = std::max(skill.LastLevel(), 0);
        if (skill.skillLvl < 0 || skill.skillLvl > last) {
            // With five values a saved 9 becomes 4 and a saved -3 becomes 0.
            int32_t nearest = std::clamp(skill.skillLvl, 0, last);
            log.Write(Concat({levelKey, " holds ", std::to_string(skill.skillLvl), " of ", std::to_string(last),
                              " levels; reading it as ", std::to_string(nearest)}));
            skill.skillLvl = nearest;
        }
        open = store->GetInt(FormatKey(keys::kSkillItemIsOpen, skill.ID));
        // The points must be read before the branches below: both the finished and the opening
        // branch can reach SaveData, which would otherwise write the count in memory over the
        // saved one.
        currentImprovementPoints = store->GetInt(std::string(keys::kCurrentImprovementPoints));
    }
    // This test comes first because a finished skill is saved with its open flag at 0 and is
    // recognised by its level alone.
    if (skill.skillLvl >= skill.LastLevel()) {
        // This can reach UpdateButtonUI through DisabledButton while maxPoints is still 0;
        // loading_ keeps it from cutting the points before they are saved.
        CheckMaximalSkillState(tile);
        log.Write("Collapse Id =" + std::to_string(skill.ID));
        // Tiles open in grid order: one at its last level is passed over, so
        // the skills after it open on their own tiles.
        if (group && static_cast<size_t>(currentItemCount) < group->ChildCount() &&
            &group->Child(static_cast<size_t>(currentItemCount)) == &tile.Object())
            currentItemCount += 1;
    } else if (skill.ID < startNumber || open == 1) {
        // Opens the slot at currentItemCount, not tile itself; the two agree while views come in
        // grid order and no earlier tile was left locked. With startNumber 2, IDs 0 and 1 open
        // without a saved flag.
        OpenNewSkill();
    } else {
        tile.EnabledBlur();
    }
}

void SkillController::RemoveData() {
    PreferenceStore* store = GetScene().Store();
    Log& log = GetScene().GetLog();
    for (const SkillItem& skill : mainSkillsData) {
        if (store) {
            store->SetInt(FormatKey(keys::kSkillItemSkillLvl, skill.ID), 0);
            store->SetInt(FormatKey(keys::kSkillItemIsOpen, skill.ID), 0);
            store->SetInt(std::string(keys::kCurrentImprovementPoints), 0);
        }
        log.Write(Concat({"Skill ID = ", std::to_string(skill.ID), " | Skill Lvl =", std::to_string(skill.skillLvl),
                          " | State =", skill.isActive ? "True" : "False"}));
    }
}

void SkillController::Initialization(int firstNumber) {
    copyItemPanelsView.clear();
    // Counting goes on from currentItemCount, so this opens firstNumber further tiles; once the
    // slots run out the calls do nothing.
    for (int i = 0; i < firstNumber; ++i) OpenNewSkill();
    UpdateButtonUI();
}

// Gives the next tile its record, lifts its veil and moves the count on. An index out of range or
// a child without a SkillItemView returns before the count moves.
void SkillController::OpenNewSkill() {
    if (currentItemCount < 0 || static_cast<size_t>(currentItemCount) >= mainSkillsData.size()) return;
    if (!group || static_cast<size_t>(currentItemCount) >= group->ChildCount()) return;
    SkillItemView* tile = group->Child(static_cast<size_t>(currentItemCount)).GetComponent<SkillItemView>();
    if (!tile) return;
    SkillItem& skill = *copyMainSkillsData[static_cast<size_t>(currentItemCount)];
    tile->Initialization(skill);
    tile->DisabledBlur();
    skill.isActive = true;
    // isActive must be set first, as this writes it as the open flag LoadData reads next time.
    SaveData(skill);
    copyItemPanelsView.push_back(tile);
    currentItemCount += 1;
}

void SkillController::AddImprovementPoint() {
    if (improvementCount >= maxPoints) return;
    currentImprovementPoints += 1;
    UpdateButtonUI();
}

void SkillController::UpdateButtonUI() {
    // The inner max keeps the upper bound at or above 0, since std::clamp is undefined when the
    // bounds cross.
    int32_t clamped = std::clamp(currentImprovementPoints, 0, std::max(maxPoints, 0));
    if (!loading_ && clamped != currentImprovementPoints) {
        GetScene().GetLog().Write(Concat({"Improvement points ", std::to_string(currentImprovementPoints),
                                          " are outside 0 to ", std::to_string(maxPoints), "; keeping ",
                                          std::to_string(clamped)}));
        currentImprovementPoints = clamped;
    }
    const SkillItem* selected = selectedPanel ? selectedPanel->itemData : nullptr;
    bool canUpgrade = currentImprovementPoints != 0 && selected && selected->skillLvl < selected->LastLevel() &&
                      !copyMainSkillsData.empty();
    if (buyButton) buyButton->SetInteractable(canUpgrade);
    if (buttonText) buttonText->text = Concat({std::to_string(currentImprovementPoints), " x"});
}

void SkillController::UpgradeSkill() {
    Log& log = GetScene().GetLog();
    std::string selectedName = selectedPanel ? selectedPanel->Object().Name() : std::string();
    log.Write(Concat({"Upgrade  | CurrentImprovementPoints = ", std::to_string(currentImprovementPoints),
                      " | Selected Panel = ", selectedName, " | Max Points = ", std::to_string(maxPoints)}));
    if (currentImprovementPoints < 1 || !selectedPanel || !selectedPanel->itemData || maxPoints < 1) return;
    SkillItem& skill = *selectedPanel->itemData;
    improvementCount += 1;
    log.Write("Upgrade True");
    maxPoints -= 1;
    currentImprovementPoints -= 1;
    skill.skillLvl += 1;
    if (previewSkillWindow) {
        previewSkillWindow->Object().SetActive(true);
        previewSkillWindow->ItemInitialization(skill);
    }
    SkillItemView& tile = *selectedPanel;
    UpdateButtonUI();
    // Saves the raised level and the lowered point count. At the last level it also clears
    // selectedPanel through DisabledButton, which is why the tile is held in a reference.
    CheckMaximalSkillState(tile);
}

void SkillController::CheckMaximalSkillState(SkillItemView& item) {
    if (!item.itemData) return;
    SkillItem& skill = *item.itemData;
    // True at the last index: five values and level 4 give 5 == 4 + 1.
    if (static_cast<int32_t>(skill.skillValue.size()) == skill.skillLvl + 1) {
        item.DisabledButton();
        skill.isActive = false;
        if (item.level) item.level->text = "Max Lvl";
    } else if (item.level) {
        item.level->text = std::to_string(skill.skillLvl);
    }
    // Comes after isActive is cleared, so a finished skill is stored as not open.
    SaveData(skill);
}

void SkillController::DeselectedAllPanelsBorder() {
    GetScene().GetLog().Write("Deselected All");
    for (SkillItemView* tile : copyItemPanelsView)
        if (tile) tile->DeselectedBorder();
    // DeselectedBorder clears this too, but an empty tile list would leave it set.
    selectedPanel = nullptr;
    UpdateButtonUI();
}

void SkillController::Bind(Binder<SkillController> b) {
    b.Field("previewSkillWindow", &SkillController::previewSkillWindow);
    b.Field("previewWindow", &SkillController::previewWindow);
    b.ReadOnly("mainSkillsView", &SkillController::mainSkillsView);
    b.Field("group", &SkillController::group);
    b.ReadOnly("copyItemPanelsView", &SkillController::copyItemPanelsView);
    b.Field("buyButton", &SkillController::buyButton);
    b.Field("buttonText", &SkillController::buttonText);
    b.Field("maxPoints", &SkillController::maxPoints);
    b.Field("improvementCount", &SkillController::improvementCount);
    b.Field("currentImprovementPoints", &SkillController::currentImprovementPoints);
    b.Field("selectedPanel", &SkillController::selectedPanel);
    b.Field("startNumber", &SkillController::startNumber);
    b.Field("currentItemCount", &SkillController::currentItemCount);
    b.Getter("skillCount", [](const SkillController& c) { return Value{static_cast<int64_t>(c.mainSkillsData.size())}; });
    b.Op("RemoveData", &SkillController::RemoveData);
    b.Op("Initialization", &SkillController::Initialization);
    b.Op("OpenNewSkill", &SkillController::OpenNewSkill);
    b.Op("AddImprovementPoint", &SkillController::AddImprovementPoint);
    b.Op("UpdateButtonUI", &SkillController::UpdateButtonUI);
    b.Op("UpgradeSkill", &SkillController::UpgradeSkill);
    b.Op("DeselectedAllPanelsBorder", &SkillController::DeselectedAllPanelsBorder);
}

}  // namespace anvil::game
