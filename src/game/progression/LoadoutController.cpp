/*
 * Works out health, armour and damage from the skill values, the hub's selected rows and the
 * improvement counters, and shows them as tweened bars with labels. Initialization only refreshes
 * the display; InitializeCharacterStats also stores whole numbers and hands them to the fighter.
 * Both read the selected rows through hubManager on each call, so a new selection has to be
 * written there before either runs. Bars, labels and counters share one index order.
 */
#include "game/progression/LoadoutController.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "engine/world/Visuals.h"
#include "game/dungeon/DungeonCharacter.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/PanelItemInHub.h"
#include "game/progression/SkillController.h"

namespace anvil::game {

namespace {
// The count at which an improvement button is hidden: the step from 7 to 8 does it.
constexpr int32_t kCounterLimit = 8;

// Gives up to seven significant digits without trailing zeros: 12.5 stays 12.5, and 100 has no
// decimal point.
std::string General(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Guards both refreshes, which return without changing anything when it fails. The size tests come
// first, so that the begin() + 3 ranges stay inside the lists; entries past the third are not
// tested.
bool Ready(const LoadoutController& l) {
    auto present = [](auto* p) { return p != nullptr; };
    return l.fill.size() >= 3 && l.fillValue.size() >= 3 && l.skillController &&
           l.skillController->mainSkillsData.size() >= 3 && std::all_of(l.fill.begin(), l.fill.begin() + 3, present) &&
           std::all_of(l.fillValue.begin(), l.fillValue.begin() + 3, present);
}
}  // namespace

void LoadoutController::OnCreate() {
    Initialization();
    // The buttons start hidden even where Initialization returned early.
    for (GameObject* button : improvementButton)
        if (button) button->SetActive(false);
}

void LoadoutController::Initialization() {
    if (!Ready(*this)) return;
    const SkillController& skills = *skillController;
    float h = skills.SlotValue(SkillSlot::BaseHealth);
    float d = skills.SlotValue(SkillSlot::BaseDamage);
    float a = skills.SlotValue(SkillSlot::BaseArmor);
    const PanelItemInHub* armorRow = hubManager ? hubManager->armorActivatePanel : nullptr;
    const PanelItemInHub* weaponRow = hubManager ? hubManager->weaponActivatePanel : nullptr;

    FillTheBar(*fill[0], 100);
    // With a counter of 2 and a pointValue of 5, a base of 100 reads 110.
    fillValue[0]->text = General(h + static_cast<float>(improvementScoreCounter[0] * pointValue));
    // Without a row the bar is asked for full on any base but 0. A base of 4 with a row value of
    // 10 reads 14, and 4 without the row.
    auto stat = [&](size_t i, float base, const PanelItemInHub* row) {
        if (!row) {
            fillValue[i]->text = General(base);
            FillTheBar(*fill[i], base != 0 ? 100 : 0);
        } else {
            FillTheBar(*fill[i], 100);
            fillValue[i]->text = General(base + static_cast<float>(row->value));
        }
    };
    stat(1, a, armorRow);
    stat(2, d, weaponRow);
}

// Draws what Initialization draws and keeps the results. The casts drop the fraction: an armour
// base of 2.5 with a row value of 10 is labelled 12.5 but stored as 12. The health label shows the
// stored whole number instead.
void LoadoutController::InitializeCharacterStats() {
    if (!Ready(*this)) return;
    const SkillController& skills = *skillController;
    float h = skills.SlotValue(SkillSlot::BaseHealth);
    float d = skills.SlotValue(SkillSlot::BaseDamage);
    float a = skills.SlotValue(SkillSlot::BaseArmor);
    const PanelItemInHub* armorRow = hubManager ? hubManager->armorActivatePanel : nullptr;
    const PanelItemInHub* weaponRow = hubManager ? hubManager->weaponActivatePanel : nullptr;

    FillTheBar(*fill[0], 100);
    health = static_cast<int32_t>(h + static_cast<float>(improvementScoreCounter[0] * pointValue));
    fillValue[0]->text = std::to_string(health);
    auto stat = [&](size_t i, float base, const PanelItemInHub* row) {
        if (!row) {
            fillValue[i]->text = General(base);
            FillTheBar(*fill[i], base != 0 ? 100 : 0);
            return static_cast<int32_t>(base);
        }
        FillTheBar(*fill[i], 100);
        float sum = base + static_cast<float>(row->value);
        fillValue[i]->text = General(sum);
        return static_cast<int32_t>(sum);
    };
    armor = stat(1, a, armorRow);
    damage = stat(2, d, weaponRow);
    // Comes last, once all three members hold the new stats; without a fighter they are still
    // kept.
    if (DungeonCharacter::Instance) DungeonCharacter::Instance->InitializeStats(health, armor, damage);
}

// The bar's place in fill picks the counter whose points are added before the clamp. Level 0 with
// a counter of 2 and a pointValue of 5 tweens to 0.1; an image that is not in fill gets no points.
void LoadoutController::FillTheBar(Image& fillingImage, float fillingLevel) {
    auto found = std::find(fill.begin(), fill.end(), &fillingImage);
    if (found != fill.end()) {
        auto i = static_cast<size_t>(found - fill.begin());
        if (i < improvementScoreCounter.size())
            fillingLevel += static_cast<float>(improvementScoreCounter[i] * pointValue);
    }
    TweenFill(fillingImage, std::clamp(fillingLevel / 100.0f, 0.0f, 1.0f), fillingTime);
}

// An index outside the counters, such as -1 or 3, is logged and changes nothing. Nothing is
// redrawn here: labels and stats take the new count at the next refresh.
void LoadoutController::UseExperiencePoints(int number) {
    if (number < 0 || static_cast<size_t>(number) >= improvementScoreCounter.size()) {
        GetScene().GetLog().Write("No improvement counter " + std::to_string(number));
        return;
    }
    auto i = static_cast<size_t>(number);
    improvementScoreCounter[i] += 1;
    // The button list is filled separately from the counters and may be shorter, hence its own
    // size test.
    if (improvementScoreCounter[i] >= kCounterLimit && i < improvementButton.size() && improvementButton[i])
        improvementButton[i]->SetActive(false);
}

void LoadoutController::PlaySelectedAnimation() {
    if (selectedParticle) selectedParticle->Play();
}

void LoadoutController::Bind(Binder<LoadoutController> b) {
    b.ReadOnly("fill", &LoadoutController::fill);
    b.ReadOnly("fillValue", &LoadoutController::fillValue);
    b.Field("fillingTime", &LoadoutController::fillingTime);
    // Each array element is bound through a reference under its own name.
    b.FieldOf("improvementScoreCounter0", [](LoadoutController& l) -> auto& { return l.improvementScoreCounter[0]; });
    b.FieldOf("improvementScoreCounter1", [](LoadoutController& l) -> auto& { return l.improvementScoreCounter[1]; });
    b.FieldOf("improvementScoreCounter2", [](LoadoutController& l) -> auto& { return l.improvementScoreCounter[2]; });
    b.Field("pointValue", &LoadoutController::pointValue);
    b.ReadOnly("improvementButton", &LoadoutController::improvementButton);
    b.Field("hubManager", &LoadoutController::hubManager);
    b.Field("selectedParticle", &LoadoutController::selectedParticle);
    b.Field("skillController", &LoadoutController::skillController);
    b.ReadOnly("health", &LoadoutController::health);
    b.ReadOnly("armor", &LoadoutController::armor);
    b.ReadOnly("damage", &LoadoutController::damage);
    b.Op("Initialization", &LoadoutController::Initialization);
    b.Op("InitializeCharacterStats", &LoadoutController::InitializeCharacterStats);
    b.Op("UseExperiencePoints", &LoadoutController::UseExperiencePoints);
    b.Op("PlaySelectedAnimation", &LoadoutController::PlaySelectedAnimation);
}

}  // namespace anvil::game
