/*
 * Builds the crafting screen as scene objects: one panel per content era, with a scrolling list of
 * item rows and a purchase multiplier button. BuildCraftPanel is the entry point; it makes one
 * CoefficientManager and one CraftPanelItemsManager for the whole screen, then walks the eras and
 * calls BuildRow for each row of data. BuildRow copies the data into a PanelItem and gives it
 * pointers to the widgets it drives, so what happens after the build is left to those components.
 * An era's place in content.craftEras must match its place in eraPanels.containers.
 */
#include "engine/animation/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuild.h"
#include "game/panels/CraftPanelItemsManager.h"
#include "game/panels/PanelItem.h"
#include "game/presentation/SFX.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"

namespace anvil::game {

namespace {

// BuildRow uses this on the icon, the increase text, the count and the buy button, so a change to
// the "Jump" controller shows on all four.
Animator& Jumps(GameObject& o, const GameContent& content) {
    return o.AddComponent<Animator>(RequireController(content, "Jump"));
}

// The label starts empty. A caller sets its text at once, as for "Forged", or keeps the pointer in
// the PanelItem so that it can be filled later.
Label& Text(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, float fontSize, Color color,
            Label::Align align, bool bold = false) {
    GameObject& o = ui::Rect(scene, std::move(name), &parent, place);
    return ui::AddLabel(o, "", fontSize, color, align, bold);
}

PanelItem& BuildRow(Scene& scene, const GameContent& content, const CraftRowData& data, GameObject& list) {
    using namespace palette;
    GameObject& row = ui::Rect(scene, "CraftRow" + std::to_string(data.panelID), &list, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {706, 120}});
    // The row's images let the pointer through, except the buy button's, so a drag that starts on
    // a row reaches the viewport behind it.
    ui::AddImage(row, kRow, 18).raycastTarget = false;
    auto& item = row.AddComponent<PanelItem>();
    item.panelID = data.panelID;
    item.itemName = data.name;
    item.currentEquipmentType = data.equipment;
    item.currentItemEquipment = {data.equipment, data.value, 0};
    item.costCurve = data.costCurve;
    item.increaseValue = data.increase;
    // Has to be set before the icon's image is built, which takes its picture from this field.
    item.iconSprite = content.pictures.Find(data.picture);
    item.buttonDefaultColor = kButton;

    GameObject& icon = ui::Rect(scene, "Icon", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, 0}, .size = {76, 76}});
    ui::AddImage(icon, {1, 1, 1, 1}, 0, item.iconSprite).raycastTarget = false;
    Jumps(icon, content);
    item.itemIcon = &icon;

    item.generalIncreaseValueText = &Text(scene, row, "Increase", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {104, 34}, .size = {200, 34}}, 26, kIncome,
                                          UiTextDraw::Left, true);
    Jumps(item.generalIncreaseValueText->Object(), content);
    GameObject& bar = ui::Rect(scene, "ProgressBar", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {104, 6}, .size = {320, 16}});
    ui::AddImage(bar, kBarBack, 8).raycastTarget = false;
    GameObject& fill = ui::Fill(scene, "Fill", &bar, 2, 2, 2, 2);
    item.progressBarFilled = &ui::AddImage(fill, kBarFill, 6);
    item.progressBarFilled->raycastTarget = false;
    item.progressBarFilled->fillAmount = 0;
    item.progressBar = &bar;
    // The count goes with the bar: both show only while the row is being bought.
    item.buysCountText = &Text(scene, bar, "Count", {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {0, 28}, .size = {120, 34}}, 26, kTextDim, UiTextDraw::Right);
    Jumps(item.buysCountText->Object(), content);

    GameObject& buy = ui::Rect(scene, "BuyButton", &row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-12, 0}, .size = {200, 92}});
    ui::AddImage(buy, kButton, 20);
    Button& button = ui::AddButton(buy);
    button.BindOperation(item, "BuyItem");
    Jumps(buy, content);
    // In the 92 high button the price takes 8 to 54 from the top and the levels text 54 to 84, so
    // neither can grow without overlapping the other.
    item.priceText = &Text(scene, buy, "Price", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 8}, .size = {190, 46}}, 36, kButtonText, UiTextDraw::Centre, true);
    item.coefficientText = &Text(scene, buy, "Levels", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -8}, .size = {190, 30}}, 24, kButtonText, UiTextDraw::Centre);
    item.buyButton = &buy;

    // Lies at 500 to 690 across the row, within the buy button's 494 to 694, so it starts hidden
    // and the two should not show together.
    GameObject& done = ui::Rect(scene, "CompletedSign", &row, {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-16, 0}, .size = {190, 52}});
    GameObject& check = ui::Rect(scene, "Check", &done, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {0, 0}, .size = {46, 46}});
    ui::AddImage(check, {1, 1, 1, 1}, 0, content.pictures.Find("check")).raycastTarget = false;
    Text(scene, done, "Text", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {54, 0}, .size = {136, 40}}, 28, {0.75f, 0.95f, 0.6f, 1}, UiTextDraw::Left, true).text =
        "Forged";
    done.SetActive(false);
    item.completedSign = &done;

    // Comes after the icon, bar and button in child order and before the name, lock and conditions
    // text. A new widget goes before or after it depending on whether the blur should cover it.
    GameObject& blur = ui::Fill(scene, "Blur", &row);
    ui::AddImage(blur, kBlur, 18).raycastTarget = false;
    item.blurPanel = &blur;

    // Anchored to the top so the name sits in the middle of a collapsed row too.
    item.itemNameText = &Text(scene, row, "Name", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {104, 14}, .size = {330, 44}}, 32, kText, UiTextDraw::Left, true);

    GameObject& unknown = ui::Rect(scene, "UnknownSign", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {18, 0}, .size = {68, 68}});
    ui::AddImage(unknown, {1, 1, 1, 1}, 0, content.pictures.Find("lock")).raycastTarget = false;
    item.unknownSign = &unknown;

    item.itemConditionsGO = &Text(scene, row, "Conditions", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {104, 22}, .size = {560, 34}}, 24, kTextDim,
                                  UiTextDraw::Left)
                                 .Object();
    item.itemConditionsGO->GetComponent<Label>()->text = "Win this blueprint in the dungeon";
    return item;
}

}  // namespace

CraftPanelPart BuildCraftPanel(Scene& scene, const GameContent& content, const EraPanelsPart& eraPanels) {
    using namespace palette;
    CraftPanelPart part;
    GameObject& managers = scene.CreateObject("CraftPanelManagers");
    auto& coefficients = managers.AddComponent<CoefficientManager>();
    auto& craftList = managers.AddComponent<CraftPanelItemsManager>();
    part.coefficients = &coefficients;
    part.list = &craftList;

    for (size_t era = 0; era < content.craftEras.size(); ++era) {
        // at() throws when there are fewer containers than eras, so the era panels must be built
        // first and for at least as many eras.
        GameObject* container = eraPanels.containers.at(era);
        // Hangs 24 below the container's bottom edge; the viewport's bottom margin of 24 brings
        // the list's end back to that edge.
        GameObject& panel = ui::Rect(scene, "CraftPanel", container, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, 24}, .size = {720, 640}});
        // Opaque: the era's workshop panel lies under it.
        ui::AddImage(panel, {kPanel.r, kPanel.g, kPanel.b, 1}, 28);
        GameObject& edge = ui::Rect(scene, "Edge", &panel, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {720, 8}});
        ui::AddImage(edge, kPanelEdge, 4).raycastTarget = false;

        GameObject& multiplier = ui::Rect(scene, "MultiplierButton", &panel, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-24, 16}, .size = {150, 64}});
        ui::AddImage(multiplier, kPanelEdge, 18);
        Button& multiplierButton = ui::AddButton(multiplier);
        Label& multiplierText = Text(scene, multiplier, "Text", {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 0}, .size = {140, 56}}, 36, kText,
                                     UiTextDraw::Centre, true);
        multiplierButton.BindOperation(coefficients, "ChangeCoefficient");
        // Every era's panel shows the one multiplier.
        if (era == 0) coefficients.toggleCoefficientText = &multiplierText;
        else coefficients.otherCoefficientTexts.push_back(&multiplierText);
        part.multiplierButtons.push_back(&multiplierButton);

        // The top margin of 92 clears the multiplier button, which ends at 16 + 64 = 80.
        GameObject& viewport = ui::Fill(scene, "Viewport", &panel, 0, 92, 0, 24);
        // Fully transparent but still a pointer target, so the scroll view can be dragged from the
        // gaps between rows too.
        ui::AddImage(viewport, {0, 0, 0, 0}).raycastTarget = true;
        auto& scroll = viewport.AddComponent<ScrollView>();
        GameObject& list = ui::Rect(scene, "Rows", &viewport, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {720, 100}});
        list.AddComponent<VerticalLayout>(10, 6);
        scroll.content = &list;

        // An era without rows still gets its empty entry, which keeps the index equal to the era.
        // The flat part.rows loses that link: with eras of 3 and 2 rows, the second era's are at 3
        // and 4.
        auto& rows = part.eraRows.emplace_back();
        for (const CraftRowData& data : content.craftEras[era]) rows.push_back(&BuildRow(scene, content, data, list));
        part.rows.insert(part.rows.end(), rows.begin(), rows.end());
        part.panels.push_back(&panel);
    }
    // The list starts on the first era. The check is needed because front() on an empty vector is
    // undefined.
    if (!part.eraRows.empty()) craftList.Initialization(part.eraRows.front());
    return part;
}

}  // namespace anvil::game
