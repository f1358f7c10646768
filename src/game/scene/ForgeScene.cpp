#include "game/scene/ForgeScene.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/economy/CustomerController.h"
#include "game/dungeon/DungeonBuilder.h"
#include "game/dungeon/DungeonManager.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/BottomButton.h"
#include "game/panels/PanelItem.h"
#include "game/panels/PanelsHandler.h"
#include "game/progression/DungeonHubManager.h"
#include "game/panels/PanelsStortage.h"
#include "game/panels/BoostersItemPanel.h"
#include "game/panels/BoostersPanelItemsManager.h"
#include "game/panels/DungeonPanelItem.h"
#include "game/panels/DungeonPanelItemsManager.h"
#include "game/dungeon/DungeonBoostersManager.h"
#include "game/progression/LoadoutController.h"
#include "game/progression/SkillController.h"
#include "game/presentation/QuietSFX.h"
#include "game/presentation/SFX.h"
#include "game/presentation/PopupsWithView.h"
#include "game/workshop/SceneObjectsOptimizeHandler.h"
#include "game/economy/MoneyHandler.h"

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
    // Skills before the loadout that reads them; the panel navigation last, once every panel exists.
    forge.fighter = BuildFighter(scene, content);
    forge.skills = BuildSkillsPanel(scene, content, forge.ui);
    forge.hub = BuildHub(scene, content, forge.ui, forge.fighter);
    forge.boosters = BuildBoosterPanels(scene, content, forge.ui, forge.fighter);
    forge.panels = BuildPanels(scene, content, forge.ui, forge.eraPanels, forge.workshop, forge.craft, forge.hub, forge.skills,
                               forge.boosters);
    forge.dungeon = BuildDungeon(scene, content, forge.ui, forge.fighter);
    forge.presentation = BuildPresentation(scene, content, forge.room, forge.craft);
    forge.services = BuildServices(scene);
    // Settings before earnings while away, which they switch; both after the money they read.
    forge.settings = BuildSettings(scene, forge.ui);
    BuildEraController(scene, forge.workshop);
    forge.tutorial = BuildTutorial(scene, content, forge.ui);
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
    forge.hub.loadout->skillController = forge.skills.controller;
    for (BottomButton* button : forge.panels.bottomButtons) button->Object().GetComponent<Button>()->BindOperation(sfx, "PlayClick");
    forge.skills.controller->buyButton->BindOperation(sfx, "PlayClick");
    // Each weapon and armour row wears its look on the fighter while it is selected.
    for (size_t i = 0; i < forge.craft.rows.size() && i < forge.fighter.looksByRow.size(); ++i)
        if (GameObject* look = forge.fighter.looksByRow[i]) forge.craft.rows[i]->currentObject = {look};

    // The dungeon run.
    WireDungeon(forge);
    WireEras(forge);
    // Boosters and dungeon upgrades: the lists come from the first era's record.
    const PanelsStortage& era = *forge.workshop.stortages.front();
    std::vector<DungeonPanelItem*> upgrades;
    for (Component* row : era.dungeonPanelItemsList) upgrades.push_back(static_cast<DungeonPanelItem*>(row));
    forge.boosters.upgradeList->Initialization(upgrades);
    std::vector<BoostersItemPanel*> boosterRows;
    for (Component* row : era.boostersItemPanels) boosterRows.push_back(static_cast<BoostersItemPanel*>(row));
    forge.boosters.boosterList->Initialization(boosterRows);
    forge.boosters.manager->dungeonCharacter = forge.dungeon.character;
    for (BoostersItemPanel* row : forge.boosters.boosterRows) {
        row->buyButton->GetComponent<Button>()->BindOperation(sfx, "PlayMade");
        row->activateButton->GetComponent<Button>()->BindOperation(sfx, "PlayBoostActivate");
    }
    for (const auto& rows : forge.boosters.upgradeRowsByEra)
        for (DungeonPanelItem* row : rows) row->buyButton->GetComponent<Button>()->BindOperation(sfx, "PlayMade");
    // Settings.
    forge.settings.gearButton->BindOperation(sfx, "PlayClick");
    // Resets and the tutorial.
    WireTutorial(forge);
}

void WireDungeon(const ForgeScene& forge) {
    const DungeonPart& dungeon = forge.dungeon;
    // The way in: a fresh corridor of the current level, the loadout's stats on the fighter,
    // the fighter and camera in the preview, then the entering sequence.
    Button& enter = *forge.hub.enterButton;
    enter.BindOperation(*dungeon.builder, "ResetDungeon");
    enter.BindOperation(*dungeon.builder, "BuildDungeon");
    enter.BindOperation(*forge.hub.loadout, "InitializeCharacterStats");
    enter.BindOperation(*dungeon.manager, "ShowCharacterPreview");
    enter.BindOperation(*forge.hub.hub, "OpenPanel", 3);
    // The dungeon's bottom button shows the fighter in its preview place.
    constexpr size_t kDungeonButton = 2;
    forge.panels.bottomButtons.at(kDungeonButton)->Object().GetComponent<Button>()->BindOperation(*dungeon.manager, "ShowCharacterPreview");
    // Collecting the reward brings back the panels and the preview.
    Button& collect = *dungeon.closeButton->GetComponent<Button>();
    collect.BindOperation(*forge.panels.handler, "HandleDungeonPanelUI");
    collect.BindOperation(*dungeon.manager, "ShowCharacterPreview");
    collect.BindOperation(*forge.audio.sfx, "PlayClick");
    // The run shows the floor behind its start and hides the preview room; collecting brings the room back.
    SceneObjectsOptimizeHandler& views = *forge.workshop.views;
    views.firstPieces = dungeon.firstPieces;
    views.dungeonPreviewScene = forge.fighter.previewRoom;
    collect.BindOperation(views, "EnableDungeonSceneObjects");
    // Back on the hub as it opens, with the loadout's stats that the way in put away.
    collect.BindOperation(*forge.panels.handler, "OpenPanel", static_cast<int>(kDungeonButton));
    // The forge's money pop-ups belong to the forge's view.
    auto& popups = dungeon.manager->Object().AddComponent<PopupsWithView>();
    popups.view = &forge.room.camera->Object();
    popups.container = forge.economy.money->currencyPopupContainer;
}

}  // namespace anvil::game
