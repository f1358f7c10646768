/*
 * Builds the hub's interface: the way into the dungeon with its equipment slots, the loadout's
 * stat bars, the armour and weapon pages, and the overlay for entering a run. Small helpers make
 * the repeated pieces and hand back the widgets that change later, through return values or
 * reference parameters. BuildHub stores those in the hub manager and the loadout controller, links
 * the two to each other, and returns what other parts need in a HubPart. The fighter has to exist
 * first, since its root and its looks are used here.
 */
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/world/Visuals.h"
#include "game/progression/DungeonHubManager.h"
#include "game/progression/LoadoutController.h"
#include "game/progression/PanelItemInHub.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"

namespace anvil::game {

namespace {
using namespace palette;

constexpr Color kHealth{0.86f, 0.27f, 0.24f, 1};
constexpr Color kArmour{0.55f, 0.66f, 0.86f, 1};
constexpr Color kDamage{0.96f, 0.64f, 0.18f, 1};
// At alpha 0.80 a plate darkens what is behind it but still lets the scene show through.
constexpr Color kPlate{0.10f, 0.07f, 0.05f, 0.80f};

// Gives the object an Animator of its own on the "Jump" controller. If the animation file lacks
// that controller, RequireController throws and building the scene stops.
Animator& Jumps(GameObject& o, const GameContent& content) {
    return o.AddComponent<Animator>(RequireController(content, "Jump"));
}

// Makes the template for one line of equipment and points the PanelItemInHub fields at its
// widgets. It holds the buying controls and the selecting controls together, partly over the same
// space; choosing between them is left to the component.
PanelItemInHub& BuildRowTemplate(Scene& scene, const GameContent& content) {
    GameObject& row = scene.CreateTemplate("HubRow");
    row.AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{680, 116});
    // The background opts out of raycasts, so a drag that starts on the row can reach the viewport
    // beneath it.
    ui::AddImage(row, kRow, 18).raycastTarget = false;
    auto& hubRow = row.AddComponent<PanelItemInHub>();

    GameObject& icon = ui::Rect(scene, "Icon", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, 0}, .size = {76, 76}});
    hubRow.itemIcon = &ui::AddImage(icon, {1, 1, 1, 1});
    hubRow.itemIcon->raycastTarget = false;
    Jumps(icon, content);
    hubRow.itemNameText = &TextIn(scene, row, "Name", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {104, 14}, .size = {330, 42}}, 30, kText,
                                  UiTextDraw::Left, true);

    GameObject& bar = ui::Rect(scene, "ProgressBar", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {104, 24}, .size = {300, 16}});
    ui::AddImage(bar, kBarBack, 8).raycastTarget = false;
    GameObject& fill = ui::Fill(scene, "Fill", &bar, 2, 2, 2, 2);
    hubRow.progressBarFilled = &ui::AddImage(fill, kBarFill, 6);
    hubRow.progressBarFilled->raycastTarget = false;
    hubRow.progressBarFilled->fillAmount = 0;
    // The count hangs on the bar, not the row, so it moves with it. The bar is 16 high, 8 either
    // side of its middle, and the offset of 12 leaves a gap of 4 between text and bar.
    hubRow.buysCountText = &TextIn(scene, bar, "Count", {.anchor = {1, 0.5f}, .pivot = {1, 1}, .position = {0, -12}, .size = {120, 32}}, 24,
                                   kTextDim, UiTextDraw::Right);
    Jumps(hubRow.buysCountText->Object(), content);

    GameObject& buy = ui::Rect(scene, "BuyButton", &row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-12, 0}, .size = {190, 88}});
    hubRow.buyButtonImage = &ui::AddImage(buy, kButton, 20);
    hubRow.buyButtonComponent = &ui::AddButton(buy);
    Jumps(buy, content);
    hubRow.priceText = &TextIn(scene, buy, "Price", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 8}, .size = {180, 44}}, 34,
                               kButtonText, UiTextDraw::Centre, true);
    TextIn(scene, buy, "Unit", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -8}, .size = {180, 28}}, 22, kButtonText,
           UiTextDraw::Centre, false, "x1");

    // Same anchor, offset and width as the buy button, so one takes the other's place; it is 72
    // high against 88.
    GameObject& select = ui::Rect(scene, "SelectButton", &row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-12, 0}, .size = {190, 72}});
    ui::AddImage(select, kIncome, 20);
    hubRow.selectedWeaponButton = &ui::AddButton(select);
    // The operation is bound by the method's name as text, so renaming SelectedWeapon means
    // changing this string too.
    hubRow.selectedWeaponButton->BindOperation(hubRow, "SelectedWeapon");
    Jumps(select, content);
    hubRow.selectButtonText = &TextIn(scene, select, "Text", {.size = {180, 60}}, 32, kButtonText, UiTextDraw::Centre, true, PanelItemInHub::kEquipText);

    GameObject& valueObject = ui::Rect(scene, "Value", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {150, 26}, .size = {120, 40}});
    hubRow.viewValueText = &ui::AddLabel(valueObject, "", 30, kText, UiTextDraw::Left, true);
    // A child of the value label, placed before its left edge. The label starts at 150, so the
    // icon runs from 104 to 142 and lines up with the name and the bar at 104.
    GameObject& kind = ui::Rect(scene, "KindIcon", &valueObject, {.anchor = {0, 0.5f}, .pivot = {1, 0.5f}, .position = {-8, 0}, .size = {38, 38}});
    hubRow.viewIcon = &ui::AddImage(kind, {1, 1, 1, 1});
    hubRow.viewIcon->raycastTarget = false;
    // Sword first, shield second. The hub's pages run the other way, armour first, so a page index
    // does not fit this list.
    hubRow.viewSprite = {content.pictures.Find("sword"), content.pictures.Find("shield")};
    return hubRow;
}

// A page of hub rows: a scrolling list with a line for when it is empty.
GameObject& BuildPage(Scene& scene, GameObject& panel, std::string name, std::string emptyText, GameObject*& content) {
    // The 96 leaves room for the tabs, which reach 88 with their outline.
    GameObject& page = ui::Fill(scene, name, &panel, 0, 96, 0, 12);
    TextIn(scene, page, "Empty", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -12}, .size = {660, 34}}, 24, kTextDim,
           UiTextDraw::Centre, false, std::move(emptyText));
    // The 50 kept free holds the line for an empty page: 12 of margin and 34 of text make 46.
    GameObject& viewport = ui::Fill(scene, "Viewport", &page, 0, 0, 0, 50);
    // Fully transparent but still a raycast target, so the gaps between rows can be dragged as
    // well.
    ui::AddImage(viewport, {0, 0, 0, 0}).raycastTarget = true;
    auto& scroll = viewport.AddComponent<ScrollView>();
    GameObject& list = ui::Rect(scene, "Rows", &viewport, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {720, 100}});
    list.AddComponent<VerticalLayout>(10, 4);
    scroll.content = &list;
    // The caller needs two objects: the page, returned, to switch between pages, and this list,
    // through the reference, as the parent for rows.
    content = &list;
    return page;
}

// Makes a tab whose button has no operation yet; the caller binds it. The x offset counts from the
// panel's right edge, so it is negative.
GameObject& Tab(Scene& scene, GameObject& panel, std::string name, std::string text, float x, GameObject*& outline) {
    GameObject& tab = ui::Rect(scene, name, &panel, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {x, 16}, .size = {170, 62}});
    ui::AddImage(tab, kPanelEdge, 16);
    ui::AddButton(tab);
    TextIn(scene, tab, "Text", {.size = {160, 52}}, 28, kText, UiTextDraw::Centre, true, std::move(text));
    // Sits just past the tab's edge: the tab ends at 16 + 62 = 78, so the mark covers 82 to 88.
    GameObject& mark = ui::Rect(scene, "Outline", &tab, {.anchor = {0.5f, 1}, .pivot = {0.5f, 0}, .position = {0, 4}, .size = {150, 6}});
    ui::AddImage(mark, kGold, 3).raycastTarget = false;
    outline = &mark;
    return tab;
}

// The two widgets of a stat that change during play. The pointers are borrowed from scene objects,
// so the struct can be copied and dropped freely.
struct StatRow {
    Image* fill;
    Label* value;
};

// The picture's name does double duty: it finds the sprite and ends the object names, as in
// "Iconheart" and "Barheart".
StatRow BuildStat(Scene& scene, const GameContent& content, GameObject& loadout, int index, const char* picture, Color color) {
    // Indexes 0, 1 and 2 give 14, 66 and 118. The last icon, 40 high, ends at 158, inside the
    // loadout's 170; a fourth stat would need a taller plate.
    float y = 14 + static_cast<float>(index) * 52;
    GameObject& icon = ui::Rect(scene, std::string("Icon") + picture, &loadout, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {12, y}, .size = {40, 40}});
    ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(picture)).raycastTarget = false;
    // An offset of 10 centres the bar, 20 high, on the icon's 40; the value below uses 2 and 36
    // for the same reason.
    GameObject& bar = ui::Rect(scene, std::string("Bar") + picture, &loadout, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {60, y + 10}, .size = {150, 20}});
    ui::AddImage(bar, kBarBack, 10).raycastTarget = false;
    GameObject& fill = ui::Fill(scene, "Fill", &bar, 2, 2, 2, 2);
    Image& fillImage = ui::AddImage(fill, color, 8);
    fillImage.raycastTarget = false;
    fillImage.fillAmount = 0;
    Label& value = TextIn(scene, loadout, std::string("Value") + picture, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {218, y + 2}, .size = {76, 36}},
                          28, kText, UiTextDraw::Left, true);
    return {&fillImage, &value};
}

// Makes a framed, captioned slot and returns its image through the reference. No sprite is set
// here, so the image waits for its owner to give it one.
GameObject& Slot(Scene& scene, GameObject& parent, std::string name, std::string caption, float y, Image*& picture) {
    GameObject& slot = ui::Rect(scene, name, &parent, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-16, y}, .size = {116, 140}});
    ui::AddImage(slot, kPlate, 16).raycastTarget = false;
    GameObject& frame = ui::Rect(scene, "Frame", &slot, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 8}, .size = {96, 96}});
    ui::AddImage(frame, kPanelEdge, 12).raycastTarget = false;
    GameObject& pic = ui::Rect(scene, "Picture", &frame, {.size = {80, 80}});
    picture = &ui::AddImage(pic, {1, 1, 1, 1});
    picture->raycastTarget = false;
    TextIn(scene, slot, "Caption", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -4}, .size = {112, 30}}, 22, kText, UiTextDraw::Centre,
           true, std::move(caption));
    return slot;
}

}  // namespace

// Dereferences the interface's canvas at once, so BuildInterface must have run.
HubPart BuildHub(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighter) {
    HubPart part;
    GameObject& canvas = ui.canvas->Object();

    // Over the fighter's preview: the item slots and the way in.
    GameObject& preview = *(part.previewUI = &ui::Rect(scene, "DungeonPreviewUI", &canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 164}, .size = {720, 396}}));
    GameObject& open = ui::Rect(scene, "DungeonOpen", &preview, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -14}, .size = {380, 84}});
    ui::AddImage(open, kButton, 24);
    part.enterButton = &ui::AddButton(open);
    TextIn(scene, open, "Text", {.size = {360, 70}}, 38, kButtonText, UiTextDraw::Centre, true, "Enter Dungeon");
    // Same place and size as the open button, so the two can be swapped without the layout
    // shifting.
    GameObject& cooling = ui::Rect(scene, "DungeonCooling", &preview, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -14}, .size = {380, 84}});
    ui::AddImage(cooling, kPlate, 24).raycastTarget = false;
    TextIn(scene, cooling, "Caption", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {24, 0}, .size = {220, 60}}, 30, kTextDim,
           UiTextDraw::Left, false, "Next run in");
    part.coolDownText = &TextIn(scene, cooling, "Time", {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-24, 0}, .size = {120, 60}}, 38,
                                kGold, UiTextDraw::Right, true);
    cooling.SetActive(false);
    part.enterGroups = {&open, &cooling};

    GameObject& loadout = *(part.loadoutObject = &ui::Rect(scene, "Loadout", &canvas, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {16, 178}, .size = {300, 170}}));
    ui::AddImage(loadout, kPlate, 16).raycastTarget = false;
    // The controller has an object of its own, apart from the Loadout rectangle, so hiding the
    // rectangle does not switch the controller off.
    GameObject& loadoutManager = scene.CreateObject("LoadoutManager");
    auto& controller = *(part.loadout = &loadoutManager.AddComponent<LoadoutController>());
    // This order fixes the indexes in the controller's two parallel lists: 0 health, 1 armour, 2
    // damage. The loop's 3 must follow the array's length.
    const std::pair<const char*, Color> stats[] = {{"heart", kHealth}, {"shield", kArmour}, {"sword", kDamage}};
    for (int i = 0; i < 3; ++i) {
        StatRow row = BuildStat(scene, content, loadout, i, stats[i].first, stats[i].second);
        controller.fill.push_back(row.fill);
        controller.fillValue.push_back(row.value);
    }
    // Hung on the fighter's root, so the burst goes wherever the fighter is moved.
    GameObject& particle = scene.CreateObject("SelectedParticle", fighter.root);
    particle.SetLocalPosition({0, 1.0f, 0});
    auto& burst = particle.AddComponent<ParticleBurst>();
    burst.count = 24;
    burst.color = {1, 0.9f, 0.5f, 1};
    // The end colour's alpha of 0 makes the particles fade out instead of vanishing.
    burst.colorEnd = {1, 0.6f, 0.2f, 0};
    burst.speed = 2.4f;
    burst.spread = 80;
    controller.selectedParticle = &burst;

    // The hub panel: two pages of equipment.
    GameObject& panel = *(part.panel = &ui::Rect(scene, "HubPanel", &canvas, {.size = {720, 600}}));
    ui::AddImage(panel, kPanel, 28);
    GameObject& hubObject = scene.CreateObject("DungeonHub");
    auto& hub = *(part.hub = &hubObject.AddComponent<DungeonHubManager>());
    // The panel opens on page 1, so weapons, the first thing a new smith forges, are there.
    GameObject& armourTab = Tab(scene, panel, "ArmourTab", "Armour", -212, hub.leftOutline);
    // Armour at -212 and weapons at -24 put armour on the left, matching leftOutline and
    // rightOutline. Tabs 170 wide leave 18 between them.
    GameObject& weaponsTab = Tab(scene, panel, "WeaponsTab", "Weapons", -24, hub.rightOutline);
    armourTab.GetComponent<Button>()->BindOperation(hub, "OpenPanel", kArmourPage);
    weaponsTab.GetComponent<Button>()->BindOperation(hub, "OpenPanel", kWeaponsPage);
    part.armourTab = &armourTab;
    // The order must match kArmourPage and kWeaponsPage, which the tabs pass to OpenPanel.
    // Building the pages also fills armorContent and weaponContent.
    hub.equipmentPanelContent = {&BuildPage(scene, panel, "ArmourPage", "Armour you forge appears here.", hub.armorContent),
                                 &BuildPage(scene, panel, "WeaponsPage", "Weapons you forge appear here.", hub.weaponContent)};
    hub.panelInHubPrefab = &BuildRowTemplate(scene, content);
    // The hub gets pointers to looks that hang on the fighter. In the armour list entry 0 is the
    // look without armour, so real armour starts at 1.
    hub.weaponList = fighter.weaponLooks;
    hub.armorList = fighter.armorLooks;
    Slot(scene, preview, "WeaponSlot", "Weapon", 14, hub.weaponUIImage);
    // The weapon slot covers 14 to 154, so starting at 164 leaves a gap of 10.
    Slot(scene, preview, "ArmourSlot", "Armour", 164, hub.armorUIImage);
    hub.weaponSprite = content.pictures.Find("fist");
    hub.armorSprite = content.pictures.Find("tunic");
    hub.loadoutController = &controller;
    // Hub and loadout refer to each other, so both links are set once the two exist.
    controller.hubManager = &hub;
    // The way in is bound where the dungeon is wired, after the corridor is built.

    part.barsGroup = &ui::Rect(scene, "DungeonBars", &canvas, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 164}, .size = {720, 100}});
    // The bars have the preview's anchor, offset and width and would overlap it, so they start
    // hidden.
    part.barsGroup->SetActive(false);
    // Above the panels and the bar, below the tap circles.
    GameObject& enteringCanvas = scene.CreateObject("EnteringCanvas");
    enteringCanvas.AddComponent<Canvas>().sortOrder = 5;
    // The canvas object needs a stretched rectangle of its own, because the panel below fills its
    // parent.
    enteringCanvas.AddComponent<UiRect>(UiRect::Stretched());
    GameObject& entering = *(part.enteringPanel = &ui::Fill(scene, "DungeonEnteringPanel", &enteringCanvas));
    ui::AddImage(entering, {0.03f, 0.02f, 0.02f, 0.92f});
    TextIn(scene, entering, "Text", {.size = {680, 80}}, 52, kGold, UiTextDraw::Centre, true, "Into the dungeon...");
    entering.SetActive(false);
    return part;
}

}  // namespace anvil::game
