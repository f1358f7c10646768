/*
 * Builds the workshop panels of the eras and joins them with the rooms, craft lists, boosters and
 * dungeon that other builders made. The order is BuildEraPanels for the containers, BuildWorkshop
 * for the rows and transition panels inside them, BuildEraController, and WireEras last, since it
 * dereferences what the others return. The era index ties it together: containers, era parts and
 * storages are filled in the order of content.eras, and WireEras reads them by the same index.
 */
#include "engine/animation/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/panels/BottomButton.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/BoostersItemPanel.h"
#include "game/panels/DungeonPanelItem.h"
#include "game/panels/PanelsStortage.h"
#include "game/presentation/CameraWidth.h"
#include "game/presentation/SFX.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/workshop/EraController.h"
#include "game/workshop/SceneObjectsOptimizeHandler.h"
#include "game/workshop/SkinsManager.h"
#include "game/workshop/WorkshopItem.h"
#include "game/workshop/WorkshopPanelItemsManager.h"

namespace anvil::game {

namespace {

// Counts the bottom buttons from 0, and agrees with the place of forge.hub.panel in the panels
// list that WireEras fills. Moving the hub in one of them means changing this number and the
// other.
constexpr size_t kHubPanelIndex = 2;
// Anchor and pivot are both at the bottom, and the offset of 24 pushes the lower edge past the
// canvas, so 640 - 24 = 616 units show. The customer's tap area keeps 670 clear at the bottom and
// so ends 54 above the panel.
constexpr ui::RectPlace kPanelPlace{.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, 24}, .size = {720, 640}};

// The label starts empty; a caller with fixed words sets them through the returned reference, and
// the others keep its address to fill it later.
Label& Text(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, float fontSize, Color color,
            Label::Align align, bool bold = false) {
    return ui::AddLabel(ui::Rect(scene, std::move(name), &parent, place), "", fontSize, color, align, bold);
}

// The label's size is worked out once from place.size, 6 in from each side and 4 from top and
// bottom: a 420 by 96 button gets a 408 by 88 label. A place without a size would make it
// negative.
Button& TextButton(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, std::string text, Color back,
                   Color ink, float fontSize) {
    GameObject& o = ui::Rect(scene, std::move(name), &parent, place);
    ui::AddImage(o, back, 18);
    Button& button = ui::AddButton(o);
    Text(scene, o, "Text", {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .size = {place.size.x - 12, place.size.y - 8}}, fontSize, ink,
         UiTextDraw::Centre, true)
        .text = std::move(text);
    return button;
}

// Fills the item from the content and keeps in it the addresses of the widgets it has to update.
// The index is the row's position within its era, while panelID comes from the content, so the two
// need not be equal.
WorkshopItem& BuildRow(Scene& scene, const GameContent& content, const WorkshopRowData& data, int32_t index, GameObject& list,
                       WorkshopPanelItemsManager& manager) {
    using namespace palette;
    GameObject& row = ui::Rect(scene, "WorkshopRow" + std::to_string(data.panelID), &list, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {710, 120}});
    ui::AddImage(row, kRow, 18).raycastTarget = false;
    auto& item = row.AddComponent<WorkshopItem>();
    item.panelID = data.panelID;
    item.workshopManager = &manager;
    item.index = index;
    item.price = data.price;
    item.generalIncreaseValue = data.increase;
    item.currentType = data.type;
    item.focusField = data.focusField;
    item.buttonDefaultColor = kButton;

    GameObject& icon = ui::Rect(scene, "Icon", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, 0}, .size = {64, 64}});
    ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(data.picture)).raycastTarget = false;
    // The icon and the increase text each get an Animator of their own, so one can jump without
    // the other or the whole row moving.
    icon.AddComponent<Animator>(RequireController(content, "Jump"));
    item.itemIcon = &icon;
    // The width is set by the button: the row is 710 wide, so the button begins at 710 - 12 - 220
    // = 478, and the name ends at 96 + 380 = 476.
    Text(scene, row, "Name", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {96, 14}, .size = {380, 44}}, 32, kText, UiTextDraw::Left, true).text = data.name;
    item.generalIncreaseValueText =
        &Text(scene, row, "Increase", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {96, 26}, .size = {300, 34}}, 26, kIncome, UiTextDraw::Left, true);
    item.generalIncreaseValueText->Object().AddComponent<Animator>(RequireController(content, "Jump"));

    GameObject& buy = ui::Rect(scene, "BuyButton", &row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-12, 0}, .size = {220, 92}});
    ui::AddImage(buy, kButton, 20);
    ui::AddButton(buy).BindOperation(item, "BuyItem");
    item.priceText = &Text(scene, buy, "Price", {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .size = {210, 60}}, 36, kButtonText, UiTextDraw::Centre, true);
    // Keeps the object, not the Button, so WireEras has to fetch the component before it can bind
    // the purchase sound.
    item.buyButton = &buy;
    return item;
}

// Over the era's workshop panel, whose rows are all bought by the time it shows.
GameObject& BuildTransitionPanel(Scene& scene, const EraData& era, GameObject& workshopPanel, WorkshopEraPart& part) {
    using namespace palette;
    GameObject& panel = ui::Fill(scene, "TransitionPanel", &workshopPanel);
    ui::AddImage(panel, {0.05f, 0.03f, 0.02f, 0.88f}, 28);  // takes the taps meant for the panels under it
    GameObject& card = ui::Rect(scene, "Card", &panel, {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .size = {640, 440}});
    ui::AddImage(card, kPanel, 28).raycastTarget = false;
    GameObject& edge = ui::Rect(scene, "Edge", &card, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {640, 8}});
    ui::AddImage(edge, kGold, 4).raycastTarget = false;
    Text(scene, card, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 36}, .size = {580, 56}}, 44, kGold, UiTextDraw::Centre, true).text =
        era.transitionTitle;
    Text(scene, card, "Text", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 112}, .size = {560, 170}}, 30, kText, UiTextDraw::Centre).text =
        era.transitionText;
    // A child of the panel, not of the card, so it is placed from the panel's centre. It spans 92
    // to 188 below that centre; the card's text ends at 112 + 170 - 220 = 62 and the card itself
    // at 220, so the button lies on the card under the text.
    part.transitionButton = &TextButton(scene, panel, "Button", {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 140}, .size = {420, 96}},
                                        era.transitionButton, kButton, kButtonText, 38);
    // Starts hidden, because it covers the rows and would take their taps while they can still be
    // bought.
    panel.SetActive(false);
    return panel;
}

// The part keeps the address of room, not a copy. The RoomPart it comes from must therefore stay
// alive, with its eraRooms unmoved, until WireEras has read it.
WorkshopEraPart BuildWorkshopEra(Scene& scene, const GameContent& content, size_t eraIndex, GameObject& container, const EraRoomPart& room,
                                 WorkshopPanelItemsManager& manager) {
    using namespace palette;
    const EraData& era = content.eras[eraIndex];
    const RoomData& roomData = content.rooms.rooms[era.room];
    WorkshopEraPart part;
    GameObject& panel = ui::Rect(scene, "WorkshopPanel", &container, kPanelPlace);
    ui::AddImage(panel, kPanel, 28);
    GameObject& edge = ui::Rect(scene, "Edge", &panel, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {720, 8}});
    ui::AddImage(edge, kPanelEdge, 4).raycastTarget = false;
    Text(scene, panel, "Era", {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-24, 32}, .size = {236, 40}}, 26, kTextDim, UiTextDraw::Right).text = era.name;

    // The inset of 92 clears the era's name, which ends at 32 + 40 = 72, and the inset of 24
    // matches the strip of the panel that hangs below the canvas, so the last row can be scrolled
    // fully into view.
    GameObject& viewport = ui::Fill(scene, "Viewport", &panel, 0, 92, 0, 24);
    // The row backgrounds let rays through, so this unseen image is what a drag over the list
    // hits, between the rows as well as on them.
    ui::AddImage(viewport, {0, 0, 0, 0}).raycastTarget = true;
    auto& scroll = viewport.AddComponent<ScrollView>();
    GameObject& list = ui::Rect(scene, "Rows", &viewport, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {720, 100}});
    list.AddComponent<VerticalLayout>(10, 6);
    scroll.content = &list;

    for (const WorkshopRowData& data : era.workshopRows) {
        // The count is read before the row is added, so the first row gets index 0, the second 1
        // and so on.
        WorkshopItem& item = BuildRow(scene, content, data, static_cast<int32_t>(part.rows.size()), list, manager);
        // Checked when the content was read: the object exists and the replaced blocks too.
        GameObject* object = room.root->FindChild(data.object);
        // The view centres a little below the object, so it shows above the panels.
        GameObject& focus = scene.CreateObject("FocusPoint", object);
        // The offset is in the object's own space, so scaling or turning the object changes where
        // the view centres.
        focus.SetLocalPosition({0, -1.1f, 0});
        // Pushed in the same pass as the row below, so roomObjects[i] is the object that rows[i]
        // stands for. Skipping one of the two for some row would shift the rest.
        part.roomObjects.push_back(object);
        for (const std::string& old : data.replaces) item.objectsToReplace.push_back(room.root->FindChild(old));
        part.rows.push_back(&item);
    }
    (void)roomData;
    part.panel = &panel;
    part.room = &room;
    // Built after the list, so it comes last among the panel's children and lies over the rows.
    part.transitionPanel = &BuildTransitionPanel(scene, era, panel, part);
    return part;
}

GameObject& AppearParticlesTemplate(Scene& scene) {
    GameObject& t = scene.CreateTemplate("AppearParticles");
    auto& burst = t.AddComponent<ParticleBurst>();
    burst.count = 48;
    burst.color = {1, 0.9f, 0.5f, 1};
    // The end colour has alpha 0, so the sparks fade out over their lifetime and do not vanish at
    // once.
    burst.colorEnd = {1, 0.55f, 0.15f, 0};
    burst.speed = 3.2f;
    burst.spread = 85;
    burst.gravity = 4;
    burst.lifetime = 1.2f;
    burst.size = 0.09f;
    // A copy of the template bursts as soon as it is created, so whoever places one need not start
    // it.
    burst.playOnCreate = true;
    return t;
}

}  // namespace

EraPanelsPart BuildEraPanels(Scene& scene, const GameContent& content, const InterfacePart& ui) {
    EraPanelsPart part;
    for (size_t e = 0; e < content.eras.size(); ++e) {
        GameObject& container = ui::Fill(scene, "Era" + std::to_string(e), &ui.canvas->Object());
        // Each container starts inactive, which hides its panels too, so no era shows until its
        // container is switched on.
        container.SetActive(false);
        part.containers.push_back(&container);
    }
    return part;
}

// The manager is made before the loop because the rows keep its address. The storages are only
// created here; WireEras fills them once the other parts exist.
WorkshopPart BuildWorkshop(Scene& scene, const GameContent& content, const EraPanelsPart& eraPanels, const RoomPart& room) {
    WorkshopPart part;
    part.appearParticles = &AppearParticlesTemplate(scene);
    GameObject& managers = scene.CreateObject("WorkshopManagers");
    part.manager = &managers.AddComponent<WorkshopPanelItemsManager>();
    part.skins = &managers.AddComponent<SkinsManager>();
    for (size_t e = 0; e < content.eras.size(); ++e) {
        const EraData& era = content.eras[e];
        // The container goes by the era's index but the room by era.room, so the order of rooms
        // need not follow that of eras. A missing container or room throws here and does not yield
        // a bad reference.
        part.eraParts.push_back(BuildWorkshopEra(scene, content, e, *eraPanels.containers.at(e), room.eraRooms.at(era.room), *part.manager));
        part.stortages.push_back(&eraPanels.containers[e]->AddComponent<PanelsStortage>());
    }
    return part;
}

// Writes views and eras back into the workshop part. WireEras dereferences both, so this has to
// run before it.
EraController& BuildEraController(Scene& scene, WorkshopPart& workshop) {
    GameObject& object = scene.CreateObject("EraController");
    // Made after every other part: its creation hides the dungeon, whose components must be
    // created first so that what the forge view changes on the fighter reaches it.
    workshop.views = &object.AddComponent<SceneObjectsOptimizeHandler>();
    return *(workshop.eras = &object.AddComponent<EraController>());
}

// The forge is const, but only its pointers are: the objects behind them are changed. Run it once,
// since the lists of the era controller are appended to and a second run would enter each era
// twice.
void WireEras(const ForgeScene& forge) {
    const WorkshopPart& w = forge.workshop;
    WorkshopPanelItemsManager& manager = *w.manager;
    manager.appearParticles = w.appearParticles;
    manager.eraController = w.eras;
    manager.dungeonCinemaCamera = forge.room.camera;
    manager.calibrationPosition = forge.room.cameraTarget;
    manager.cameraWidth = forge.presentation.roomCameraFit;
    // Only the first era's panel is given here; the panels of the other eras reach the controller
    // through their storages in the loop below. Without eras nothing is set.
    if (!w.eraParts.empty()) manager.transitionPanel = w.eraParts.front().transitionPanel;

    // The era's dungeon decoration stands in the dungeon the fighter runs in.
    forge.room.dungeonRoom->SetParent(forge.fighter.dungeonRoot, false);
    // Local positions count from the new parent, so this puts the decoration exactly at the
    // dungeon's origin, wherever it stood before.
    forge.room.dungeonRoom->SetLocalPosition({0, 0, 0});
    SceneObjectsOptimizeHandler& views = *w.views;
    views.dungeonRoom = forge.fighter.dungeonRoot;
    views.anvilCharacter = forge.room.smith;
    views.dungeonCharacter = forge.dungeon.character;
    views.dungeonManager = forge.dungeon.manager;
    views.dungeonCharacterSkins = forge.fighter.body;
    // The hub's button goes to the dungeon view, every other bottom button back to the forge.
    for (size_t i = 0; i < forge.panels.bottomButtons.size(); ++i)
        forge.panels.bottomButtons[i]->Object().GetComponent<Button>()->BindOperation(
            views, i == kHubPanelIndex ? "EnableDungeonSceneObjects" : "EnableAnvilSceneObjects");

    EraController& eras = *w.eras;
    eras.panelsHandler = forge.panels.handler;
    eras.roomObjectsHandler = &manager;
    eras.itemsManager = forge.craft.list;
    eras.skinsManager = w.skins;
    eras.sceneObjectsOptimize = &views;

    const size_t count = w.eraParts.size();
    for (size_t e = 0; e < count; ++e) {
        const WorkshopEraPart& era = w.eraParts[e];
        const EraRoomPart& room = *era.room;
        // Craft panels and craft rows come from another builder, so at() is used: an era without
        // them throws. Upgrade rows may be missing, and such an era simply gets none assigned.
        GameObject* craftPanel = forge.craft.panels.at(e);
        PanelsStortage& r = *w.stortages[e];
        // The order carries meaning: workshop 0, craft 1, hub 2, the last being kHubPanelIndex.
        // The first two belong to this era, while the other four are the same objects in each
        // era's storage.
        r.panels = {era.panel, craftPanel, forge.hub.panel, forge.skills.panel, forge.boosters.boostersPanel,
                    forge.boosters.upgradesPanel};
        r.boostersItemPanels.assign(forge.boosters.boosterRows.begin(), forge.boosters.boosterRows.end());
        if (e < forge.boosters.upgradeRowsByEra.size())
            r.dungeonPanelItemsList.assign(forge.boosters.upgradeRowsByEra[e].begin(), forge.boosters.upgradeRowsByEra[e].end());
        r.mainRoom = room.root;
        r.skinsInRoom = room.decorationLooks;
        r.dungeonSkins = room.dungeonLooks;
        // Keeps the order of workshopPanelItems below, as both were filled by one loop, so an
        // index means the same row in either.
        r.roomObjects = era.roomObjects;
        r.workshopPanelItems.assign(era.rows.begin(), era.rows.end());
        r.panelItemsList = forge.craft.eraRows.at(e);
        r.transitionPanel = era.transitionPanel;
        // True for the last era alone: with three eras, e = 2 gives 3 == 3.
        r.currentEndEra = e + 1 == count;

        // The panel's parent is the era's container from BuildEraPanels. These five lists get one
        // entry each per pass, so index e means the same era in all of them; a skipped push would
        // break that.
        eras.panelsStortage.push_back(era.panel->Parent());
        eras.rooms.push_back(room.root);
        eras.stortages.push_back(&r);
        eras.skinsRoomStortage.push_back(room.decoration);
        eras.skinsDungeonStortage.push_back(room.dungeonDecoration);

        // The era's first transition panel is wired by the manager at its creation; the later ones here.
        if (e > 0) era.transitionButton->BindOperation(eras, "TransitionToNewEra");
        // Bound for each era, the first included, and in addition to the button's transition
        // operation.
        era.transitionButton->BindOperation(*forge.audio.sfx, "PlayClick");
        // The rows got their BuyItem operation in BuildRow, which has no access to the audio part,
        // so the sound is added here.
        for (WorkshopItem* row : era.rows) row->buyButton->GetComponent<Button>()->BindOperation(*forge.audio.sfx, "PlayMade");
    }
}

}  // namespace anvil::game
