/*
 * Switches a booster button between locked and usable. StartCooldown shows the overlay and
 * disables the button, OnFrame then copies the booster's cycle fraction into the overlay's fill,
 * and HandleUIOnTimerDisable undoes the lock. The overlay's active flag is the only record of
 * which state the button is in.
 */
#include "game/dungeon/SpellButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/dungeon/DungeonBoostersManager.h"

namespace anvil::game {

namespace {
Image* ImageOf(Button* button) { return button ? button->Object().GetComponent<Image>() : nullptr; }
}  // namespace

// Overwrites a bound hoverImage with the one found on the overlay object, or with null when there
// is no overlay.
void SpellButton::OnFirstFrame() { hoverImage = hoverImageGameObject ? hoverImageGameObject->GetComponent<Image>() : nullptr; }

void SpellButton::StartCooldown() {
    if (hoverImage) hoverImage->fillAmount = 1;
    if (hoverImageGameObject) hoverImageGameObject->SetActive(true);
    if (activateButton) activateButton->SetEnabled(false);
    if (Image* image = ImageOf(activateButton)) image->color = disabledColor;
}

void SpellButton::HandleUIOnTimerDisable() {
    if (hoverImageGameObject) hoverImageGameObject->SetActive(false);
    if (activateButton) activateButton->SetEnabled(true);
    if (Image* image = ImageOf(activateButton)) image->color = enabledColor;
    // OnFrame leaves the fill alone once the overlay is inactive, so this full value lasts until
    // the next cooldown.
    if (hoverImage) hoverImage->fillAmount = 1;
}

void SpellButton::OnFrame() {
    if (!hoverImageGameObject || !hoverImageGameObject->ActiveSelf() || !hoverImage) return;
    DungeonBoostersManager* boosters = DungeonBoostersManager::Instance;
    if (!boosters) return;
    // The strength booster is shown the same way as the other two.
    if (index >= 0 && index <= 2) hoverImage->fillAmount = boosters->CycleFraction(index);
}

void SpellButton::Bind(Binder<SpellButton> b) {
    b.Field("hoverImageGameObject", &SpellButton::hoverImageGameObject);
    b.Field("activateButton", &SpellButton::activateButton);
    b.Field("hoverImage", &SpellButton::hoverImage);
    b.Field("index", &SpellButton::index);
    b.Op("StartCooldown", &SpellButton::StartCooldown);
    b.Op("HandleUIOnTimerDisable", &SpellButton::HandleUIOnTimerDisable);
}

}  // namespace anvil::game
