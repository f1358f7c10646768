#include "game/scene/ForgeScene.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/economy/CustomerController.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/BottomButton.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/progression/LoadoutController.h"
#include "game/progression/SkillController.h"
#include "game/presentation/QuietSFX.h"
#include "game/presentation/SFX.h"

namespace anvil::game {

ForgeScene BuildForgeScene(Scene& scene, const GameContent& content) {
    ForgeScene forge;
    forge.audio = BuildAudio(scene, content);
    forge.room = BuildRoom(scene, content, 0);
    forge.ui = BuildInterface(scene);
    forge.economy = BuildEconomy(scene, content, forge.ui, *forge.room.smith);
    forge.craft = BuildCraftPanel(scene, content, forge.ui);
    // Skills before the loadout that reads them; the panel navigation last, once every panel exists.
    forge.fighter = BuildFighter(scene, content);
    forge.skills = BuildSkillsPanel(scene, content, forge.ui);
    forge.hub = BuildHub(scene, content, forge.ui, forge.fighter);
    forge.panels = BuildPanels(scene, content, forge.ui, forge.craft, forge.hub, forge.skills);
    forge.dungeon = BuildDungeon(scene, content, forge.ui, forge.fighter);
    forge.presentation = BuildPresentation(scene, content, forge.room, forge.craft);
    forge.services = BuildServices(scene);
    // Settings before earnings while away, which they switch; both after the money they read.
    forge.settings = BuildSettings(scene, forge.ui);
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

    // Panels, skills, the hub and the fighter.
    PanelsHandler& panels = *forge.panels.handler;
    panels.skillController = forge.skills.controller;
    panels.loadoutController = forge.hub.loadout;
    panels.mainCamera = &forge.room.camera->Object();
    panels.dungeonCamera = &forge.fighter.dungeonCamera->Object();
    panels.dungeonPreviewUI = forge.hub.previewUI;
    panels.dungeonBarsGroup = forge.hub.barsGroup;
    panels.dungeonEnteringPanel = forge.hub.enteringPanel;
    panels.panelsContainer = forge.panels.container;
    panels.loadoutObject = forge.hub.loadoutObject;
    panels.buttonToDungeon = forge.hub.enterButton;
    panels.coolDownText = forge.hub.coolDownText;
    panels.buttonsToDungeonGroup = forge.hub.enterGroups;
    panels.anvilSound = &forge.audio.quietSfx->Object();
    panels.tapArea = &forge.economy.customerTapArea->Object();
    panels.Initialization(*forge.panels.stortage);
    forge.hub.loadout->skillController = forge.skills.controller;
    for (BottomButton* button : forge.panels.bottomButtons) button->Object().GetComponent<Button>()->BindOperation(sfx, "PlayClick");
    forge.skills.controller->buyButton->BindOperation(sfx, "PlayClick");
    // Each weapon and armour row wears its look on the fighter while it is selected.
    for (size_t i = 0; i < forge.craft.rows.size() && i < forge.fighter.looksByRow.size(); ++i)
        if (GameObject* look = forge.fighter.looksByRow[i]) forge.craft.rows[i]->currentObject = {look};

    // Settings.
    forge.settings.gearButton->BindOperation(sfx, "PlayClick");
}

}  // namespace anvil::game
