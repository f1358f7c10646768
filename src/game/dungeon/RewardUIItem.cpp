/*
 * Fills one reward entry with a picture and a text, skipping whichever of the two widgets is not
 * bound.
 */
#include "game/dungeon/RewardUIItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace anvil::game {

void RewardUIItem::InitializePanel(const Picture* sprite, const std::string& text) {
    if (icon) icon->picture = sprite;
    if (title) title->text = text;
}

void RewardUIItem::Bind(Binder<RewardUIItem> b) {
    b.Field("title", &RewardUIItem::title);
    b.Field("icon", &RewardUIItem::icon);
}

}  // namespace anvil::game
