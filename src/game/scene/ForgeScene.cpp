#include "game/scene/ForgeScene.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/world/Visuals.h"
#include "game/economy/CustomerController.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

ForgeScene BuildForgeScene(Scene& scene, const GameContent& content) {
    ForgeScene forge;
    forge.audio = BuildAudio(scene, content);
    forge.room = BuildRoom(scene, content, 0);
    forge.ui = BuildInterface(scene);
    forge.economy = BuildEconomy(scene, content, forge.ui, *forge.room.smith);
    forge.craft = BuildCraftPanel(scene, content, forge.ui);
    forge.dungeon = BuildDungeon(scene, content, forge.ui, forge.fighter);
    WireForgeScene(forge);
    return forge;
}

void WireForgeScene(const ForgeScene& forge) {
    CustomerController& customer = *forge.economy.customer;
    customer.swordAnvilAnimator = forge.room.swordOnAnvil->GetComponent<Animator>();
    customer.characterAnimator = forge.room.smith->GetComponent<Animator>();
    customer.particles = forge.room.sparks->GetComponent<ParticleBurst>();

    SFX& sfx = *forge.audio.sfx;
    forge.craft.multiplierButton->BindOperation(sfx, "PlayClick");
    for (PanelItem* row : forge.craft.rows) row->buyButton->GetComponent<Button>()->BindOperation(sfx, "PlayMade");
}

}  // namespace anvil::game
