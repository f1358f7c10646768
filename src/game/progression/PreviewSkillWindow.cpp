/*
 * Fills a popup from a skill record whose level has already been raised, and hides it when its
 * close operation is called; showing it is left to the caller.
 */
#include "game/progression/PreviewSkillWindow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/common/Text.h"
#include "game/progression/SkillItem.h"

namespace anvil::game {

void PreviewSkillWindow::ItemInitialization(const SkillItem& newItem) {
    // Pictures are drawn from shapes and have no size of their own: the icon keeps its rect.
    if (iconImage) iconImage->picture = newItem.iconImage;
    if (borderImage) borderImage->color = newItem.borderColor;
    if (title) title->text = newItem.skillName;
    // skillLvl already holds the new level, so the old one is one less. With five values, a rise
    // from 2 to 3 reads Lvl 2 and Lvl 3, and a rise from 3 to 4 reads Lvl 3 and Max Lvl.
    if (lastLevel) lastLevel->text = Concat({"Lvl ", std::to_string(newItem.skillLvl - 1)});
    if (nextLevel)
        nextLevel->text =
            newItem.skillLvl < newItem.LastLevel() ? Concat({"Lvl ", std::to_string(newItem.skillLvl)}) : "Max Lvl";
}

void PreviewSkillWindow::ClosedWindow() { Object().SetActive(false); }

void PreviewSkillWindow::Bind(Binder<PreviewSkillWindow> b) {
    b.Field("iconImage", &PreviewSkillWindow::iconImage);
    b.Field("title", &PreviewSkillWindow::title);
    b.Field("lastLevel", &PreviewSkillWindow::lastLevel);
    b.Field("nextLevel", &PreviewSkillWindow::nextLevel);
    b.Field("borderImage", &PreviewSkillWindow::borderImage);
    b.Op("ClosedWindow", &PreviewSkillWindow::ClosedWindow);
}

}  // namespace anvil::game
