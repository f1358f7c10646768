/*
 * Builds the skills screen: a panel with an upgrade button, a grid holding a tile for each skill,
 * and a level-up window laid over them. BuildSkillsPanel makes the panel and the controller,
 * copies the skill data into the controller, then calls BuildTile on each copied skill and
 * BuildPreview once. The builders only create objects and hand out pointers; taps arrive later
 * through operations bound by name. Siblings made later lie above earlier ones, so the order of
 * creation is part of the layout.
 */
#include "engine/ui/Layout.h"
#include "game/progression/PreviewSkillWindow.h"
#include "game/progression/SkillController.h"
#include "game/progression/SkillItemView.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"
#include "game/scene/Palette.h"
#include "game/scene/SceneText.h"

namespace anvil::game {

namespace {
using namespace palette;

// Three columns of 212 with two gaps of 18 take 672 of the grid's 680 units; two rows of 208 with
// a gap of 12 take 428 of its 470. A third row would need 648 and overflow.
constexpr Vec2 kTile{212, 208};
// Opaque: a locked tile shows only its lock and how to open it.
constexpr Color kVeil{0.09f, 0.07f, 0.06f, 1};

// Builds one tile from back to front: rim, face, contents, tap area, veil. The view keeps the
// address of the skill it is given, so that skill must outlive the tile and must not move in
// memory.
SkillItemView& BuildTile(Scene& scene, const GameContent& content, SkillItem& skill, GameObject& grid) {
    GameObject& tile = ui::Rect(scene, "Skill" + std::to_string(skill.ID), &grid, {.size = kTile});
    auto& view = tile.AddComponent<SkillItemView>();
    view.itemData = &skill;

    // The outline is a gold rim: a larger plate drawn under the tile's face.
    GameObject& outline = ui::Fill(scene, "SelectedOutline", &tile, -6, -6, -6, -6);
    view.selectedOutline = &ui::AddImage(outline, kGold, 24);
    // The tile's decorative images give up raycasts, which leaves the clear image of Button to
    // receive the tap.
    view.selectedOutline->raycastTarget = false;
    outline.SetActive(false);
    GameObject& face = ui::Fill(scene, "Face", &tile);
    ui::AddImage(face, kRow, 20).raycastTarget = false;

    // Measured from the tile's top, the icon plate spans 12 to 108, the title 112 to 148 and the
    // level badge 156 to 198 of the 208 units. Making one taller means moving the others.
    GameObject& iconBack = ui::Rect(scene, "IconBack", &tile, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 12}, .size = {96, 96}});
    ui::AddImage(iconBack, kBarBack, 48).raycastTarget = false;
    GameObject& icon = ui::Rect(scene, "Icon", &iconBack, {.size = {74, 74}});
    ui::AddImage(icon, {1, 1, 1, 1}, 0, skill.iconImage).raycastTarget = false;

    view.title = &TextIn(scene, tile, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 112}, .size = {204, 36}}, 25, kText,
                         UiTextDraw::Centre, true, skill.skillName);
    GameObject& badge = ui::Rect(scene, "LevelBadge", &tile, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -10}, .size = {150, 42}});
    ui::AddImage(badge, kBarBack, 22).raycastTarget = false;
    TextIn(scene, badge, "Caption", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, 0}, .size = {56, 36}}, 24, kTextDim, UiTextDraw::Left,
           false, "Lvl");
    view.level = &TextIn(scene, badge, "Level", {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-14, 0}, .size = {80, 36}}, 26, kText,
                         UiTextDraw::Right, true, "0");
    GameObject& marker = ui::Rect(scene, "LevelGreenIcon", &tile, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-10, 10}, .size = {34, 34}});
    ui::AddImage(marker, {1, 1, 1, 1}, 0, content.pictures.Find("check")).raycastTarget = false;
    view.levelGreenIcon = &marker;

    GameObject& tap = ui::Fill(scene, "Button", &tile);
    // Alpha 0 shows nothing, but the image still gives the button an area to hit. It covers the
    // whole tile and comes after the contents, so it lies over them.
    ui::AddImage(tap, {0, 0, 0, 0}, 20);
    view.button = &ui::AddButton(tap);
    // The operation is found by its name as text, so renaming it in SkillItemView without changing
    // it here would not be caught at compile time.
    view.button->BindOperation(view, "CheckButton");

    GameObject& veil = ui::Fill(scene, "Blur", &tile);
    // This image keeps its raycasts and lies above Button, so while the veil is active it takes
    // the taps of a locked tile.
    view.blurPanel = &ui::AddImage(veil, kVeil, 20);
    GameObject& lock = ui::Rect(scene, "Lock", &veil, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 26}, .size = {66, 66}});
    ui::AddImage(lock, {1, 1, 1, 1}, 0, content.pictures.Find("lock")).raycastTarget = false;
    TextIn(scene, veil, "Hint", {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -18}, .size = {196, 70}}, 22, kText, UiTextDraw::Centre,
           false, "Win a dungeon run to open");
    // The lock and the hint are children of the veil, so this one switch hides or shows all three.
    veil.SetActive(false);
    return view;
}

// Builds the level-up window as a child of the panel, so it goes when the panel is hidden. The
// view gets pointers to the parts that differ from skill to skill; heading, arrow and button text
// are fixed here.
PreviewSkillWindow& BuildPreview(Scene& scene, const GameContent& content, GameObject& panel) {
    GameObject& window = ui::Fill(scene, "PreviewSkillWindow", &panel);
    ui::AddImage(window, {0.04f, 0.03f, 0.02f, 0.82f}, 28);  // takes the taps meant for the grid behind it
    auto& preview = window.AddComponent<PreviewSkillWindow>();
    GameObject& border = ui::Rect(scene, "Border", &window, {.size = {470, 420}});
    // The card lies inside this plate with 8 units free on each side, 454 by 404 in 470 by 420, so
    // what shows of the image is an 8-unit frame.
    preview.borderImage = &ui::AddImage(border, {1, 1, 1, 1}, 30);
    GameObject& card = ui::Fill(scene, "Card", &border, 8, 8, 8, 8);
    ui::AddImage(card, kPanel, 24).raycastTarget = false;
    TextIn(scene, card, "Heading", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 18}, .size = {420, 40}}, 28, kGold, UiTextDraw::Centre,
           true, "Level up!");
    GameObject& iconBack = ui::Rect(scene, "IconBack", &card, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 66}, .size = {110, 110}});
    ui::AddImage(iconBack, kBarBack, 55).raycastTarget = false;
    GameObject& icon = ui::Rect(scene, "Icon", &iconBack, {.size = {84, 84}});
    preview.iconImage = &ui::AddImage(icon, {1, 1, 1, 1});
    preview.iconImage->raycastTarget = false;
    preview.title = &TextIn(scene, card, "Title", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 184}, .size = {420, 44}}, 34, kText,
                            UiTextDraw::Centre, true);
    // The old level ends 40 units left of the centre and the new one starts 40 right of it. The
    // arrow between them is 60 wide, which leaves 10 units on each side whatever the number of
    // digits.
    preview.lastLevel = &TextIn(scene, card, "LastLevel", {.anchor = {0.5f, 0}, .pivot = {1, 0}, .position = {-40, 238}, .size = {150, 40}}, 30,
                                kTextDim, UiTextDraw::Right);
    TextIn(scene, card, "Arrow", {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 238}, .size = {60, 40}}, 30, kGold, UiTextDraw::Centre,
           true, ">");
    preview.nextLevel = &TextIn(scene, card, "NextLevel", {.anchor = {0.5f, 0}, .pivot = {0, 0}, .position = {40, 238}, .size = {150, 40}}, 30,
                                kIncome, UiTextDraw::Left, true);
    GameObject& close = ui::Rect(scene, "CloseButton", &card, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {200, 70}});
    ui::AddImage(close, kButton, 20);
    ui::AddButton(close).BindOperation(preview, "ClosedWindow");
    TextIn(scene, close, "Text", {.size = {190, 60}}, 32, kButtonText, UiTextDraw::Centre, true, "OK");
    (void)content;
    return preview;
}

}  // namespace

// Returns plain pointers to objects that live in the scene, so the part is of use only as long as
// they exist.
SkillsPart BuildSkillsPanel(Scene& scene, const GameContent& content, const InterfacePart& ui) {
    SkillsPart part;
    GameObject& panel = *(part.panel = &ui::Rect(scene, "SkillsPanel", &ui.canvas->Object(), {.size = {720, 600}}));
    ui::AddImage(panel, kPanel, 28);
    TextIn(scene, panel, "Title", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {28, 20}, .size = {300, 56}}, 42, kGold, UiTextDraw::Left, true,
           "Skills");

    GameObject& upgrade = ui::Rect(scene, "UpgradeButton", &panel, {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-24, 16}, .size = {300, 68}});
    ui::AddImage(upgrade, kButton, 20);
    Button& upgradeButton = ui::AddButton(upgrade);
    TextIn(scene, upgrade, "Caption", {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {18, 0}, .size = {170, 56}}, 30, kButtonText,
           UiTextDraw::Left, true, "Level up");
    Label& points = TextIn(scene, upgrade, "Points", {.anchor = {1, 0.5f}, .pivot = {1, 0.5f}, .position = {-18, 0}, .size = {100, 56}}, 30,
                           kButtonText, UiTextDraw::Right, true);
    TextIn(scene, panel, "Hint", {.anchor = {0, 0}, .pivot = {0, 0}, .position = {28, 84}, .size = {664, 32}}, 22, kTextDim, UiTextDraw::Left,
           false, "Pick a skill, then spend a point won in the dungeon.");

    // The grid starts below the hint line, which ends at 116, and reaches 594 of the panel's 600
    // units.
    GameObject& grid = ui::Rect(scene, "Grid", &panel, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 124}, .size = {680, 470}});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellWidth = kTile.x;
    layout.cellHeight = kTile.y;
    layout.spacingX = 18;
    layout.spacingY = 12;
    layout.SetColumns(3);

    // A separate object, not a child of the panel, so hiding the panel does not switch off the
    // controller.
    GameObject& managers = scene.CreateObject("SkillManagers");
    auto& controller = *(part.controller = &managers.AddComponent<SkillController>());
    // The controller works on its own copy; the loaded content is const and stays as it was.
    controller.mainSkillsData = content.skills.skills;
    controller.startNumber = content.skills.startNumber;
    // Must follow the copy above, because each tile points into mainSkillsData. Adding or removing
    // skills afterwards could move the elements and leave those pointers dangling. Tiles are added
    // in data order, so a skill and its view share an index.
    for (SkillItem& skill : controller.mainSkillsData) controller.mainSkillsView.push_back(&BuildTile(scene, content, skill, grid));
    controller.group = &grid;
    controller.buyButton = &upgradeButton;
    controller.buttonText = &points;
    // The button was made with the header, before the controller existed, so its operation can be
    // bound only from here on.
    upgradeButton.BindOperation(controller, "UpgradeSkill");
    // Built after the grid so that the window covers the tiles.
    controller.previewSkillWindow = &BuildPreview(scene, content, panel);
    controller.previewWindow = &controller.previewSkillWindow->Object();
    return part;
}

}  // namespace anvil::game
