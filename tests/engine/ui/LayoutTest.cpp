/*
 * Checks where the vertical and grid layouts put their children and how tall they make their own
 * rect. A test builds rows or cells under a canvas, runs a layout pass directly or through a
 * frame, and compares world rects with positions worked out by hand. After a row is changed,
 * another pass runs before its effect is read.
 */
#include "UiFixture.h"

namespace anvil::testing {
namespace {

using UiLayoutTest = UiTest;

// A list of craft-row sized rows under a content object 720 wide at the top.
struct RowList {
    GameObject* content = nullptr;
    std::vector<GameObject*> rows;
};

RowList MakeRows(Scene& s, GameObject& parent, int count, float spacing, float padding) {
    RowList list;
    list.content = &s.CreateObject("Content", &parent);
    // Anchor and pivot at the top centre keep the top edge in place while the layout writes the
    // height, which starts at 0.
    list.content->AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{720, 0});
    list.content->AddComponent<VerticalLayout>(spacing, padding);
    for (int i = 0; i < count; ++i) {
        GameObject& row = s.CreateObject("Row" + std::to_string(i), list.content);
        row.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{706, 120});
        list.rows.push_back(&row);
    }
    return list;
}

CanvasRect RectOf(const GameObject& o) { return o.GetComponent<UiRect>()->WorldRect(); }

TEST_F(UiLayoutTest, RowsStackTopDownAndACollapsedRowShrinksTheStack) {
    GameObject& canvas = MakeCanvas(scene);
    RowList list = MakeRows(scene, canvas, 3, 10, 5);
    // A row anchored and pivoted elsewhere lands in the same slot.
    UiRect& odd = *list.rows[2]->GetComponent<UiRect>();
    odd.anchor = {1, 1};
    odd.pivot = {0, 1};
    ApplyLayouts(scene);

    // A 706 wide row is centred in 720 at (720 - 706) / 2 = 7. The tops start at the padding and
    // step by 120 + 10: 5, 135, 265.
    EXPECT_EQ(RectOf(*list.rows[0]), (CanvasRect{7, 5, 706, 120}));
    EXPECT_EQ(RectOf(*list.rows[1]), (CanvasRect{7, 135, 706, 120}));
    EXPECT_EQ(RectOf(*list.rows[2]), (CanvasRect{7, 265, 706, 120}));
    EXPECT_FLOAT_EQ(list.content->GetComponent<UiRect>()->height, 5 + 3 * 120 + 2 * 10 + 5);

    list.rows[1]->GetComponent<UiRect>()->SetSize({680, 76});
    ApplyLayouts(scene);
    // The narrower row is centred afresh at (720 - 680) / 2 = 20. The next one starts at 135 + 76
    // + 10 = 221, and 221 + 120 + 5 gives the height of 346.
    EXPECT_EQ(RectOf(*list.rows[1]), (CanvasRect{20, 135, 680, 76}));
    EXPECT_EQ(RectOf(*list.rows[2]), (CanvasRect{7, 221, 706, 120}));
    EXPECT_FLOAT_EQ(list.content->GetComponent<UiRect>()->height, 346);
}

TEST_F(UiLayoutTest, InactiveRowsTakeNoRoomAndAPoppingRowDoesNotPushItsNeighbours) {
    GameObject& canvas = MakeCanvas(scene);
    RowList list = MakeRows(scene, canvas, 3, 0, 0);
    list.rows[0]->SetActive(false);
    list.rows[1]->SetLocalScale({1.3f, 1.3f, 1});
    ApplyLayouts(scene);
    // Row 1 counts at its unscaled 120 although the pop makes it 156 tall, so row 2 starts at 120.
    EXPECT_FLOAT_EQ(RectOf(*list.rows[2]).y, 120);
    EXPECT_FLOAT_EQ(list.content->GetComponent<UiRect>()->height, 240);
    // Scaled about its centre, in its own slot.
    CanvasRect popped = RectOf(*list.rows[1]);
    EXPECT_NEAR(popped.y + popped.h / 2, 60, 1e-3f);
}

TEST_F(UiLayoutTest, LayoutRunsEachFrameSoSizeChangesShowWithoutBeingAsked) {
    GameObject& canvas = MakeCanvas(scene);
    RowList list = MakeRows(scene, canvas, 2, 0, 0);
    Frames();
    list.rows[0]->GetComponent<UiRect>()->height = 76;
    Frames();
    EXPECT_FLOAT_EQ(RectOf(*list.rows[1]).y, 76);
}

TEST_F(UiLayoutTest, NestedLayoutsSizeInnermostFirst) {
    GameObject& canvas = MakeCanvas(scene);
    RowList outer = MakeRows(scene, canvas, 1, 0, 0);
    RowList inner = MakeRows(scene, *outer.content, 2, 0, 0);
    inner.content->SetSiblingIndex(0);  // the inner list comes first
    ApplyLayouts(scene);
    // The outer layout needs the inner height first: 2 * 120 = 240 puts its own row at 240 and
    // makes it 360 tall.
    EXPECT_FLOAT_EQ(inner.content->GetComponent<UiRect>()->height, 240);
    EXPECT_FLOAT_EQ(RectOf(*outer.rows[0]).y, 240);
    EXPECT_FLOAT_EQ(outer.content->GetComponent<UiRect>()->height, 360);
}

TEST_F(UiLayoutTest, GridFillsRowsOfCellsCentredAcross) {
    GameObject& canvas = MakeCanvas(scene);
    GameObject& gridObject = MakeBox(scene, canvas, "Grid", {0, 0, 300, 0});
    GridLayout& grid = gridObject.AddComponent<GridLayout>();
    grid.cellWidth = 100;
    grid.cellHeight = 50;
    grid.spacingX = 10;
    grid.spacingY = 20;
    grid.SetColumns(2);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&MakeBox(scene, gridObject, "Cell", {0, 0, 7, 7}));
    ApplyLayouts(scene);
    // Two columns take 2 * 100 + 10 = 210 of the 300, which leaves 45 on each side. Cell 4 opens
    // the third row at 2 * (50 + 20) = 140, and the cells' own 7 x 7 size gives way to the grid's.
    EXPECT_EQ(RectOf(*cells[0]), (CanvasRect{45, 0, 100, 50}));
    EXPECT_EQ(RectOf(*cells[1]), (CanvasRect{155, 0, 100, 50}));
    EXPECT_EQ(RectOf(*cells[4]), (CanvasRect{45, 140, 100, 50}));
    EXPECT_FLOAT_EQ(gridObject.GetComponent<UiRect>()->height, 190);
    // A refused column count must leave the old one in force.
    EXPECT_THROW(grid.SetColumns(0), std::invalid_argument);
    EXPECT_EQ(grid.Columns(), 2);
}

}  // namespace
}  // namespace anvil::testing
