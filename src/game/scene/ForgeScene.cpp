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
    forge.room = BuildRoom(scene, content);
    forge.ui = BuildInterface(scene);
    forge.economy = BuildEconomy(scene, content, forge.ui, *forge.room.smith);
    forge.eraPanels = BuildEraPanels(scene, content, forge.ui);
    forge.workshop = BuildWorkshop(scene, content, forge.eraPanels, forge.room);
    forge.craft = BuildCraftPanel(scene, content, forge.eraPanels);
    WireForgeScene(forge);
    return forge;
}

void WireForgeScene(const ForgeScene& forge) {
    CustomerController& customer = *forge.economy.customer;
    customer.swordAnvilAnimator = forge.room.swordOnAnvil->GetComponent<Animator>();
    customer.characterAnimator = forge.room.smith->GetComponent<Animator>();
    customer.particles = forge.room.sparks->GetComponent<ParticleBurst>();

    SFX& sfx = *forge.audio.sfx;
    for (Button* b : forge.craft.multiplierButtons) b->BindOperation(sfx, "PlayClick");
    for (PanelItem* row : forge.craft.rows) row->buyButton->GetComponent<Button>()->BindOperation(sfx, "PlayMade");

    WireEras(forge);
}

}  // namespace anvil::game
