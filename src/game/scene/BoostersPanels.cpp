/*
 * Builds two scrolling shop panels, one for boosters and one for income upgrades, with the manager
 * object and halos that serve the boosters. Both kinds of row start from Frame, then gain a buy
 * button and the parts of their own component. Rows are created in content order and linked
 * through nextUpgradeItem to the row or pair that follows. The manager comes after the rows, so
 * their Use buttons are bound to it at the end. BoostersPart carries the panels, rows and managers
 * back to the caller.
 */
#include "engine/animation/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/world/Visuals.h"
#include "game/dungeon/DungeonBoostersManager.h"
#include "game/panels/BoostersItemPanel.h"
#include "game/panels/BoostersPanelItemsManager.h"
#include "game/panels/DungeonPanelItem.h"
#include "game/panels/DungeonPanelItemsManager.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"

namespace anvil::game {

namespace {
using namespace palette;

constexpr Color kActivate{0.36f, 0.62f, 0.95f, 1};
constexpr Color kActivateLocked{0.5f, 0.5f, 0.5f, 1};
constexpr Color kLockVeil{0.05f, 0.04f, 0.03f, 0.45f};
// Gold, speed, strength.
constexpr Color kHaloColours[] = {{1.0f, 0.82f, 0.2f, 1}, {0.35f, 0.8f, 1.0f, 1}, {1.0f, 0.3f, 0.25f, 1}};

Animator& Jumps(GameObject& o, const GameContent& content) { return o.AddComponent<Animator>(RequireController(content, "Jump")); }

// A panel with a title, a hint and a scrolling list of rows.
GameObject& ListPanel(Scene& scene, const InterfacePart& ui, std::string name, const char* hint, GameObject*& list) {
    GameObject& panel = ui::Rect(scene, std::move(name), &ui.canvas->Object(), {.size = {720, 600}});
    ui::AddImage(panel, kPanel, 28);
    TextIn(scene, panel, "Hint", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {28, 84}, .size = {664, 32}}, 22, kTextDim, UiTextDraw::Left, false, hint);
    GameObject& viewport = ui::Fill(scene, "Viewport", &panel, 0, 124, 0, 24);
    // Alpha is 0, so nothing shows; the image is there to be the raycast target of the viewport
    // that carries the ScrollView.
    ui::AddImage(viewport, {0, 0, 0, 0}).raycastTarget = true;
    auto& scroll = viewport.AddComponent<ScrollView>();
    list = &ui::Rect(scene, "Rows", &viewport, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {720, 100}});
    list->AddComponent<VerticalLayout>(10, 6);
    scroll.content = list;
    return panel;
}

struct RowFrame {
    GameObject* row;
    GameObject* icon;
    Label* name;
    GameObject* blur;
    GameObject* unknown;
    GameObject* conditions;
};

// The parts every row has: plate, icon, name, what it does, the veil of an unopened row.
RowFrame Frame(Scene& scene, const GameContent& content, GameObject& list, std::string name, Vec2 size, const std::string& picture,
               const std::string& about, const char* conditions) {
    GameObject& row = ui::Rect(scene, std::move(name), &list, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = size});
    ui::AddImage(row, kRow, 18).raycastTarget = false;
    GameObject& icon = ui::Rect(scene, "Icon", &row, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {14, 20}, .size = {76, 76}});
    ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(picture)).raycastTarget = false;
    Jumps(icon, content);
    TextIn(scene, row, "About", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {104, 50}, .size = {290, 60}}, 20, kTextDim, UiTextDraw::Left,
           false, about);
    // Created after the icon and About but before the name, lock sign and conditions, so those
    // last three follow the veil in child order.
    GameObject& blur = ui::Fill(scene, "Blur", &row);
    ui::AddImage(blur, kBlur, 18).raycastTarget = false;
    Label& label = TextIn(scene, row, "Name", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {104, 12}, .size = {296, 38}}, 28, kText, UiTextDraw::Left, true);
    GameObject& unknown = ui::Rect(scene, "UnknownSign", &row, {.anchor = {0, 0}, .pivot = {0, 0}, .position = {18, 24}, .size = {68, 68}});
    ui::AddImage(unknown, {1, 1, 1, 1}, 0, content.pictures.Find("lock")).raycastTarget = false;
    GameObject& cond = TextIn(scene, row, "Conditions", {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-16, 24}, .size = {250, 60}}, 22, kText,
                              UiTextDraw::Right, false, conditions).Object();
    // The order must match RowFrame: five of its six members are GameObject pointers, so two
    // swapped ones would still compile.
    return {&row, &icon, &label, &blur, &unknown, &cond};
}

GameObject& BuyButton(Scene& scene, const GameContent& content, GameObject& row, Vec2 at, Label*& price) {
    GameObject& buy = ui::Rect(scene, "BuyButton", &row, {.anchor = {1, 0}, .pivot = {1, 0}, .position = at, .size = {160, 80}});
    ui::AddImage(buy, kButton, 20);
    ui::AddButton(buy);
    Jumps(buy, content);
    // price is a reference to the row component's own pointer, so the caller's priceText is filled
    // by this assignment.
    price = &TextIn(scene, buy, "Price", {.size = {150, 60}}, 32, kButtonText, UiTextDraw::Centre, true);
    return buy;
}

BoostersItemPanel& BuildBoosterRow(Scene& scene, const GameContent& content, const BoosterRowData& data, GameObject& list) {
    RowFrame f = Frame(scene, content, list, "BoosterRow" + std::to_string(data.index), {706, 120}, data.picture, data.about,
                       "Finish the booster above to open");
    auto& item = f.row->AddComponent<BoostersItemPanel>();
    item.index = data.index;
    item.itemName = data.name;
    item.costCurve = data.costCurve;
    item.currentState = data.open ? PanelItemState::Available : PanelItemState::Unknown;
    item.buttonDefaultColor = kButton;
    item.enabledColor = kActivate;
    item.disabledColor = kActivateLocked;
    item.itemIcon = f.icon;
    item.itemNameText = f.name;
    item.blurPanel = f.blur;
    item.unknownSign = f.unknown;
    item.itemConditionsGO = f.conditions;
    item.buyButton = &BuyButton(scene, content, *f.row, {-12, 20}, item.priceText);
    item.buyButton->GetComponent<Button>()->BindOperation(item, "BuyItem");

    // The buy button takes 12 to 172 units in from the right edge and this one starts at 184,
    // leaving a gap of 12. Its left edge is 300 in, which is 406 in a row 706 wide, just clear of
    // the name that ends at 104 + 296 = 400.
    GameObject& use = ui::Rect(scene, "ActivateButton", f.row, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-184, 20}, .size = {116, 80}});
    ui::AddImage(use, kActivate, 20);
    ui::AddButton(use);
    Jumps(use, content);
    GameObject& veil = ui::Fill(scene, "Lock", &use);
    Image& fill = ui::AddImage(veil, kLockVeil, 20);
    // Keeps the veil from being a raycast target, so it does not take taps meant for the button it
    // covers.
    fill.raycastTarget = false;
    veil.SetActive(false);
    TextIn(scene, use, "Text", {.size = {110, 60}}, 30, kButtonText, UiTextDraw::Centre, true, "Use");
    item.activateButton = &use;
    item.hoverImageGameObject = &veil;
    return item;
}

DungeonPanelItem& BuildUpgradeRow(Scene& scene, const GameContent& content, const UpgradeRowData& data, GameObject& list) {
    RowFrame f = Frame(scene, content, list, "UpgradeRow" + std::to_string(data.index), {706, 120}, data.picture,
                       data.about + " +$" + std::to_string(data.increase) + "/s first.", "Finish the pair above to open");
    auto& item = f.row->AddComponent<DungeonPanelItem>();
    item.index = data.index;
    item.itemName = data.name;
    item.upgradeType = static_cast<DungeonPanelItem::DungeonUpgradeType>(data.type);
    item.increaseValue = data.increase;
    item.costCurve = data.costCurve;
    item.buttonDefaultColor = kButton;
    item.itemIcon = f.icon;
    item.itemNameText = f.name;
    item.blurPanel = f.blur;
    item.unknownSign = f.unknown;
    item.itemConditionsGO = f.conditions;
    item.buyButton = &BuyButton(scene, content, *f.row, {-12, 20}, item.priceText);
    item.buyButton->GetComponent<Button>()->BindOperation(item, "BuyItem");
    GameObject& bar = ui::Rect(scene, "ProgressBar", f.row, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-184, 62}, .size = {90, 14}});
    ui::AddImage(bar, kBarBack, 7).raycastTarget = false;
    GameObject& barFill = ui::Fill(scene, "Fill", &bar, 2, 2, 2, 2);
    // The fill is inset by 2 on each side of the 90 by 14 bar, which leaves 86 by 10. fillAmount
    // starts at 0, an empty bar.
    item.progressBarFilled = &ui::AddImage(barFill, kBarFill, 5);
    item.progressBarFilled->raycastTarget = false;
    item.progressBarFilled->fillAmount = 0;
    item.progressBar = &bar;
    // The pivot at the label's far edge and the offset of -4 set its 32 units outside the bar, 4
    // clear of it.
    item.buysCountText = &TextIn(scene, bar, "Count", {.anchor = {0.5f, 0}, .pivot = {0.5f, 1}, .position = {0, -4}, .size = {110, 32}}, 24,
                                 kText, UiTextDraw::Centre);
    Jumps(item.buysCountText->Object(), content);
    GameObject& done = ui::Rect(scene, "CompletedSign", f.row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-16, 0}, .size = {46, 46}});
    ui::AddImage(done, {1, 1, 1, 1}, 0, content.pictures.Find("check")).raycastTarget = false;
    done.SetActive(false);
    item.completedSign = &done;
    return item;
}

// Booster k's halos: a ring at the fighter's feet and one over its head,
// each booster at its own height and width so all three show at once.
void BuildHalos(Scene& scene, const FighterPart& fighter, std::vector<GameObject*>& halos) {
    // Slots 0 to 2 hold the feet rings and 3 to 5 the head rings, so booster 1 owns 1 and 4.
    halos.assign(6, nullptr);
    for (int k = 0; k < 3; ++k)
        for (int upper = 0; upper < 2; ++upper) {
            GameObject& o = scene.CreateObject("BoosterHalo" + std::to_string(k + 3 * upper), fighter.root);
            // Head rings shrink with k, 0.7, 0.58, 0.46, while feet rings grow, 1.3, 1.6, 1.9.
            float width = upper ? 0.7f - 0.12f * static_cast<float>(k) : 1.3f + 0.3f * static_cast<float>(k);
            o.SetLocalPosition({0, upper ? 2.5f + 0.18f * static_cast<float>(k) : 0.03f + 0.02f * static_cast<float>(k), 0});
            o.SetLocalScale({width, 0.02f, width});
            auto& solid = o.AddComponent<Solid>();
            solid.shape = SolidShape::Cylinder;
            solid.color = kHaloColours[k];
            solid.opacity = 0.6f;
            o.SetActive(false);
            halos[static_cast<size_t>(k + 3 * upper)] = &o;
        }
}
}  // namespace

// Expects at least three boosters, in the order gold, speed, strength: the times are read from
// entries 0 to 2, and each row's index picks its enable operation. The canvas and the fighter must
// exist already, as panels and halos are made their children.
BoostersPart BuildBoosterPanels(Scene& scene, const GameContent& content, const InterfacePart& ui, const FighterPart& fighter) {
    BoostersPart part;
    GameObject* boosterList = nullptr;
    part.boostersPanel = &ListPanel(scene, ui, "BoostersPanel", "Buy a booster, then tap Use: it acts in the dungeon for a while.", boosterList);
    for (const BoosterRowData& data : content.boosters.boosters) part.boosterRows.push_back(&BuildBoosterRow(scene, content, data, *boosterList));
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // list. The last row gets no successor here.
    for (size_t i = 0; i + 1 < part.boosterRows.size(); ++i) part.boosterRows[i]->nextUpgradeItem = part.boosterRows[i + 1];

    GameObject* upgradeList = nullptr;
    part.upgradesPanel = &ListPanel(scene, ui, "UpgradesPanel", "Each purchase raises your income; finish a pair to open the next.", upgradeList);
    for (size_t era = 0; era < content.boosters.upgradeEras.size(); ++era) {
        // Each era's rows go in a list of their own; only the current era's is shown.
        GameObject& eraList = ui::Rect(scene, "Era" + std::to_string(era), upgradeList, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {720, 100}});
        eraList.AddComponent<VerticalLayout>(10, 0);
        std::vector<DungeonPanelItem*> rows;
        for (const UpgradePairData& pair : content.boosters.upgradeEras[era]) {
            DungeonPanelItem& parent = BuildUpgradeRow(scene, content, pair.parent, eraList);
            DungeonPanelItem& child = BuildUpgradeRow(scene, content, pair.child, eraList);
            parent.connectPanel = &child;
            child.connectPanel = &parent;
            // connectPanel lets either row find its partner, while currentPanelState tells which
            // of the two it is; the parent keeps its default.
            child.currentPanelState = DungeonPanelItem::CurrentPanel::childObject;
            // Both rows of the previous pair lead to this pair's parent. With rows holding P0 and
            // C0, size is 2, so rows[0] and back() both get P1. It must run before the push_back
            // calls, or it would link the new pair to itself.
            if (!rows.empty()) rows[rows.size() - 2]->nextUpgradeItem = rows.back()->nextUpgradeItem = &parent;
            rows.push_back(&parent);
            rows.push_back(&child);
        }
        // The first pair's parent is the one row of an era set as Available here; the others keep
        // the component's initial state. rows is local to the era, so links do not cross from one
        // era to the next.
        if (!rows.empty()) rows.front()->currentState = PanelItemState::Available;
        if (era != 0) eraList.SetActive(false);
        // Eras are pushed in order, so the index into upgradeRowsByEra is the era number.
        part.upgradeRowsByEra.push_back(std::move(rows));
    }

    GameObject& managers = scene.CreateObject("BoosterManagers");
    part.boosterList = &managers.AddComponent<BoostersPanelItemsManager>();
    part.upgradeList = &managers.AddComponent<DungeonPanelItemsManager>();
    auto& boosters = *(part.manager = &managers.AddComponent<DungeonBoostersManager>());
    const auto& data = content.boosters.boosters;
    boosters.goldBoosterTotalTime = data[0].cycleSeconds;
    // The field with Cooldown in its name takes the length of the effect, and the one without
    // takes the whole cycle.
    boosters.goldBoosterTotalTimeCooldown = data[0].effectSeconds;
    boosters.speedBoosterTotalTime = data[1].cycleSeconds;
    boosters.speedBoosterTotalTimeCooldown = data[1].effectSeconds;
    boosters.strengthBoosterTotalTime = data[2].cycleSeconds;
    boosters.strengthBoosterTotalTimeCooldown = data[2].effectSeconds;
    BuildHalos(scene, fighter, boosters.boostersHalos);
    static constexpr const char* kEnable[] = {"EnableGoldBooster", "EnableSpeedBooster", "EnableStrengthBooster"};
    for (BoostersItemPanel* row : part.boosterRows) {
        // These bindings wait until here because the manager did not exist when the rows were
        // built. One tap is bound to three operations: the manager's enable call for this booster,
        // then the row's own cooldown and jump.
        Button& use = *row->activateButton->GetComponent<Button>();
        use.BindOperation(boosters, kEnable[row->index]);
        use.BindOperation(*row, "StartCooldown");
        use.BindOperation(*row, "PlayJumpAnimationOnActivate");
    }
    return part;
}

}  // namespace anvil::game
