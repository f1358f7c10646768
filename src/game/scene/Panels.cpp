/*
 * Places six ready-made panels above a bar of six buttons and ties both to one PanelsHandler.
 * BuildPanels moves the panels it is given into a single container, fills the handler's lists,
 * then builds the title and the bar. A button reaches its panel by index alone, so kPanels,
 * handler.panels, handler.panelNames and handler.bottomButtons must keep one order. Workshop and
 * craft panels exist once per era, and the handler starts with those of the first.
 */
#include <iterator>

#include "game/dungeon/DungeonBoostersManager.h"
#include "game/panels/BoostersItemPanel.h"
#include "game/panels/DungeonPanelItem.h"
#include "game/panels/BottomButton.h"
#include "game/panels/PanelsHandler.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"

namespace anvil::game {

namespace {
using namespace palette;

constexpr float kBarHeight = 116;
constexpr float kPanelHeight = 600;
// The panels reach under the bar, which hides their lower corners.
constexpr float kPanelBottom = kBarHeight - 12;

// One bar button: the name, which also serves as the panel's title, and the key its icon is looked
// up by in the content's pictures.
struct PanelEntry {
    const char* name;
    const char* picture;
};
// The position in this list is the index sent to OpenPanel and ShowPanelName, so Dungeon is 2 and
// has to be third in handler.panels as well. Another entry also narrows the buttons, whose width
// is 720 divided by the count.
constexpr PanelEntry kPanels[] = {{"Workshop", "hammer"}, {"Forge", "sword"}, {"Dungeon", "chest"}, {"Skills", "heart"},
                                  {"Boosters", "hourglass"}, {"Upgrades", "coins"}};
constexpr int kPanelCount = static_cast<int>(std::size(kPanels));

// The panel must already have a UiRect. It hangs from its bottom centre, and as y grows downward
// the negative offset lifts it: it spans 104 to 704 above the container's bottom edge.
void PlacePanel(GameObject& panel, GameObject& container) {
    panel.SetParent(&container, false);
    auto& rect = *panel.GetComponent<UiRect>();
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.SetSize({720, kPanelHeight});
    panel.SetLocalPosition({0, -kPanelBottom, 0});
}

BottomButton& BuildBottomButton(Scene& scene, const GameContent& content, GameObject& bar, int index, PanelsHandler& handler) {
    constexpr float kWidth = 720.0f / kPanelCount;
    // With six entries a slot is 120 wide, so index 2 starts at 2 * 120 + 6 = 246 and is 108 wide,
    // which leaves 12 between neighbours.
    GameObject& o = ui::Rect(scene, std::string(kPanels[index].name) + "Button", &bar,
                             {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {static_cast<float>(index) * kWidth + 6, 0}, .size = {kWidth - 12, kBarHeight - 16}});
    ui::AddImage(o, {0.16f, 0.10f, 0.07f, 1}, 18);
    Button& button = ui::AddButton(o);
    auto& bottom = o.AddComponent<BottomButton>();
    bottom.selectColor = kPanelEdge;
    button.BindOperation(handler, "OpenPanel", index);
    button.BindOperation(handler, "ShowPanelName", index);
    button.BindOperation(bottom, "ChangeColorOnSelect");
    GameObject& icon = ui::Rect(scene, "Icon", &o, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 8}, .size = {52, 52}});
    // The icon lies on top of the button, so it is kept from being a raycast target and the tap is
    // left to the button.
    ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(kPanels[index].picture)).raycastTarget = false;
    TextIn(scene, o, "Text", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -6}, .size = {kWidth - 10, 34}}, 18, kText, UiTextDraw::Centre, true,
           kPanels[index].name);
    return bottom;
}

}  // namespace

PanelsPart BuildPanels(Scene& scene, const GameContent& content, const InterfacePart& ui, const EraPanelsPart& eraPanels,
                       const WorkshopPart& workshop, const CraftPanelPart& craft, const HubPart& hub, const SkillsPart& skills,
                       const BoostersPart& boosters) {
    PanelsPart part;
    GameObject& container = *(part.container = &ui::Fill(scene, "Panels", &ui.canvas->Object()));
    // Each era's container holds its workshop and craft panels; the hub and the skills panel serve every era.
    for (size_t e = 0; e < eraPanels.containers.size(); ++e) {
        // An era with a container but no workshop part or craft panel makes at() throw here.
        GameObject& era = *eraPanels.containers[e];
        era.SetParent(&container, false);
        PlacePanel(*workshop.eraParts.at(e).panel, era);
        PlacePanel(*craft.panels.at(e), era);
    }
    for (GameObject* panel : {hub.panel, skills.panel, boosters.boostersPanel, boosters.upgradesPanel})
        PlacePanel(*panel, container);

    GameObject& managers = scene.CreateObject("PanelManagers");
    auto& handler = *(part.handler = &managers.AddComponent<PanelsHandler>());
    // The first era's panels until the era controller installs the era reached.
    if (!workshop.eraParts.empty() && !craft.panels.empty())
        handler.panels = {workshop.eraParts.front().panel, craft.panels.front(), hub.panel, skills.panel,
                          boosters.boostersPanel, boosters.upgradesPanel};
    for (const PanelEntry& entry : kPanels) handler.panelNames.emplace_back(entry.name);

    // The label's top sits 104 + 600 - 20 = 684 above the bottom edge, 20 below the upper edge of
    // the panels.
    GameObject& nameObject = ui::Rect(scene, "PanelName", &container, {.anchor = {0, 1}, .pivot = {0, 0}, .position = {28, -(kPanelBottom + kPanelHeight - 20)}, .size = {300, 56}});
    handler.panelNameLabel = &ui::AddLabel(nameObject, kPanels[1].name, 42, kGold, UiTextDraw::Left, true);
    handler.panelLabelObject = &nameObject;

    GameObject& bar = *(part.bottomBar = &ui::Rect(scene, "BottomBar", &container, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, 0}, .size = {720, kBarHeight}}));
    ui::AddImage(bar, {0.09f, 0.06f, 0.04f, 1});
    for (int i = 0; i < kPanelCount; ++i) part.bottomButtons.push_back(&BuildBottomButton(scene, content, bar, i, handler));
    // Assigned after the loop, when the list holds all the buttons in index order.
    handler.bottomButtons = part.bottomButtons;
    return part;
}

}  // namespace anvil::game
