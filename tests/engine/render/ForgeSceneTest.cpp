// Draws a whole forge-like frame and writes it to a PNG for a person to look
// at; the checks only pin down a few pixels that must hold in any version.
#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlColor.h"

namespace anvil {
namespace {

using testing_support::Describe;
using testing_support::LookAt;
using testing_support::SoftwareTarget;

// Points lie in a unit square with y growing downwards: the blade's tip is at 0.04 and the pommel
// ends at 0.9 + 0.06 = 0.96. Polygons fill in the point list and leave centre and radius empty;
// circles do the reverse.
Picture Sword() {
    Picture sword{"sword", {}};
    const Color steel{0.85f, 0.88f, 0.92f, 1}, gold{0.95f, 0.75f, 0.2f, 1}, leather{0.45f, 0.25f, 0.12f, 1};
    // Starts at the tip on the centre line, with the sides at 0.42 and 0.58. The blade ends at
    // 0.62, just below the guard's top edge at 0.60, so no gap shows between them.
    sword.shapes.push_back({PictureShape::Polygon, {{0.5f, 0.04f}, {0.58f, 0.16f}, {0.58f, 0.62f}, {0.42f, 0.62f}, {0.42f, 0.16f}}, {}, 0, 0, steel});
    // The crossguard curls down at its tips: a concave outline.
    sword.shapes.push_back({PictureShape::Polygon,
                            {{0.22f, 0.60f}, {0.78f, 0.60f}, {0.80f, 0.70f}, {0.74f, 0.70f}, {0.72f, 0.66f}, {0.28f, 0.66f}, {0.26f, 0.70f}, {0.20f, 0.70f}},
                            {}, 0, 0, gold});
    // The grip begins at 0.66, where the middle of the guard ends.
    sword.shapes.push_back({PictureShape::Polygon, {{0.46f, 0.66f}, {0.54f, 0.66f}, {0.54f, 0.86f}, {0.46f, 0.86f}}, {}, 0, 0, leather});
    sword.shapes.push_back({PictureShape::Circle, {}, {0.5f, 0.9f}, 0.06f, 0, gold});
    return sword;
}

// The ring at radius 0.36 with width 0.06 reaches at most 0.42, so it stays inside the disc of
// radius 0.45.
Picture Coin() {
    Picture coin{"coin", {}};
    coin.shapes.push_back({PictureShape::Circle, {}, {0.5f, 0.5f}, 0.45f, 0, {0.95f, 0.78f, 0.2f, 1}});
    coin.shapes.push_back({PictureShape::Ring, {}, {0.5f, 0.5f}, 0.36f, 0.06f, {0.75f, 0.55f, 0.1f, 1}});
    return coin;
}

// Rotation is given as Euler angles in degrees; an empty one means no turn.
SolidDraw Solid(SolidShape shape, Vec3 position, Vec3 degrees, Vec3 scale, Color color) {
    return {shape, Mat4::TRS(position, Quat::Euler(degrees), scale), color};
}

// Sets place, colour and corners. Picture, clip and fill keep their defaults, and callers set them
// on the returned value before adding it to the list.
UiRectDraw Rect(float x, float y, float w, float h, Color color, float corner = 0) {
    UiRectDraw r;
    r.x = x, r.y = y, r.w = w, r.h = h;
    r.color = color;
    r.cornerRadius = corner;
    return r;
}

UiTextDraw Text(float x, float y, float w, float h, std::string text, float size, UiTextDraw::Align align, bool bold = false) {
    UiTextDraw t;
    t.x = x, t.y = y, t.w = w, t.h = h;
    t.text = std::move(text);
    t.fontSize = size;
    t.align = align;
    t.bold = bold;
    return t;
}

// Fills the list with a room and an interface laid out for 720 by 1280. The list stores the
// addresses of both pictures, so they must outlive its drawing; a temporary would compile but
// leave a dangling pointer.
void BuildForge(DrawList& list, const Picture& sword, const Picture& coin) {
    list.camera.view = LookAt({0, 4.5f, -7}, {0, 1.2f, 1.5f});
    list.camera.verticalFov = 55;
    list.camera.clear = {0.08f, 0.06f, 0.07f, 1};
    // Points down and away from the camera. The vector is not of unit length.
    list.light.directionalDir = {0.4f, -1, 0.6f};
    list.light.directional = {0.75f, 0.7f, 0.65f, 1};
    list.light.ambient = {0.22f, 0.2f, 0.22f, 1};
    // Placed in front of the furnace with a warm colour, so its glow falls on the anvil and the
    // people.
    list.light.pointPosition = {2.6f, 1.2f, 1.2f};
    list.light.pointColor = {1, 0.55f, 0.2f, 1};
    list.light.pointIntensity = 1.6f;
    list.light.pointRange = 6;

    const Color stone{0.45f, 0.42f, 0.4f, 1}, wood{0.5f, 0.33f, 0.2f, 1}, iron{0.35f, 0.36f, 0.4f, 1};
    // Heights are chosen so that parts stack: the floor's top is at 0, the stump spans 0 to 0.9,
    // and the anvil top, centred at 1.05 and 0.3 high, spans 0.9 to 1.2.
    list.solids = {
        Solid(SolidShape::Box, {0, -0.1f, 2}, {}, {12, 0.2f, 12}, stone),                 // floor
        Solid(SolidShape::Box, {0, 3, 5}, {}, {12, 6.2f, 0.3f}, {0.5f, 0.38f, 0.3f, 1}),  // back wall
        Solid(SolidShape::Box, {0, 0.45f, 1}, {0, 15, 0}, {0.7f, 0.9f, 0.7f}, wood),       // anvil stump
        Solid(SolidShape::Box, {0, 1.05f, 1}, {0, 15, 0}, {1.4f, 0.3f, 0.55f}, iron),      // anvil top
        Solid(SolidShape::Capsule, {-1.4f, 0.9f, 1.2f}, {}, {0.7f, 0.9f, 0.7f}, {0.3f, 0.45f, 0.7f, 1}),  // smith
        Solid(SolidShape::Sphere, {-1.4f, 2.05f, 1.2f}, {}, {0.55f, 0.55f, 0.55f}, {0.9f, 0.7f, 0.55f, 1}),
        Solid(SolidShape::Capsule, {1.6f, 0.9f, -1.2f}, {}, {0.6f, 0.85f, 0.6f}, {0.55f, 0.7f, 0.3f, 1}),  // customer
        Solid(SolidShape::Sphere, {1.6f, 1.95f, -1.2f}, {}, {0.5f, 0.5f, 0.5f}, {0.9f, 0.72f, 0.58f, 1}),
        Solid(SolidShape::Box, {2.8f, 0.8f, 3}, {0, -20, 0}, {1.6f, 1.6f, 1.3f}, {0.6f, 0.3f, 0.25f, 1}),   // furnace
        Solid(SolidShape::Cylinder, {2.8f, 2.6f, 3.2f}, {}, {0.6f, 1.0f, 0.6f}, {0.4f, 0.3f, 0.3f, 1}),     // chimney
    };
    list.particles = {{{2.5f, 1.4f, 2.2f}, 0.15f, {1, 0.7f, 0.2f, 1}}, {{2.3f, 1.9f, 2.4f}, 0.1f, {1, 0.5f, 0.1f, 0.8f}}};
    list.worldTexts = {{{0, 2.0f, 1}, "+$12", 0.45f, {1, 0.9f, 0.3f, 1}}};

    // Interface: a top bar, a dial, and a panel of rows.
    list.ui.push_back(Rect(0, 0, 720, 110, {0, 0, 0, 0.45f}));
    UiRectDraw coinIcon = Rect(20, 20, 70, 70, {1, 1, 1, 1});
    coinIcon.picture = &coin;
    list.ui.push_back(coinIcon);
    list.ui.push_back(Text(105, 20, 400, 70, "12.5K", 44, UiTextDraw::Left, true));
    // A corner radius of 40 on a square of 80 makes a full circle.
    UiRectDraw dialBack = Rect(600, 15, 80, 80, {0.2f, 0.2f, 0.2f, 0.8f}, 40);
    UiRectDraw dial = Rect(600, 15, 80, 80, {1, 0.6f, 0.1f, 1}, 40);
    // Seven tenths of the dial is filled; the back, added to the list first, shows through the
    // rest.
    dial.fill = 0.7f;
    dial.fillMethod = FillMethod::Radial360;
    list.ui.push_back(dialBack);
    list.ui.push_back(dial);

    // Runs from 760 to 1280, the bottom edge of the canvas.
    list.ui.push_back(Rect(0, 760, 720, 520, {0.15f, 0.12f, 0.1f, 0.95f}, 24));
    // Cuts rows at 790 and 1260. Clips are set item by item, so an item added to a row needs its
    // own or it will draw outside the list.
    const CanvasRect rowsClip{20, 790, 680, 470};
    const char* names[] = {"Bronze Sword", "Iron Sword", "Steel Sword", "Mithril Sword"};
    for (int i = 0; i < 4; ++i) {
        // Gives 770, 910, 1050 and 1190. At 125 high, the first row starts above the clip's top
        // and the last would end at 1315, past its bottom, so both edges get exercised.
        float y = 800 + 140.0f * static_cast<float>(i) - 30;  // scrolled a little
        UiRectDraw row = Rect(30, y, 660, 125, {0.3f, 0.25f, 0.2f, 1}, 16);
        row.clip = rowsClip;
        UiRectDraw icon = Rect(45, y + 12, 100, 100, {1, 1, 1, 1});
        icon.picture = &sword;
        icon.clip = rowsClip;
        UiTextDraw name = Text(160, y + 10, 300, 50, names[i], 34, UiTextDraw::Left, true);
        name.clip = rowsClip;
        UiRectDraw barBack = Rect(160, y + 75, 300, 24, {0.1f, 0.1f, 0.1f, 1}, 12);
        barBack.clip = rowsClip;
        UiRectDraw bar = Rect(160, y + 75, 300, 24, {0.3f, 0.8f, 0.3f, 1}, 12);
        // Fills of 0.15, 0.4, 0.65 and 0.9 for the four rows.
        bar.fill = 0.25f * static_cast<float>(i + 1) - 0.1f;
        bar.clip = rowsClip;
        UiRectDraw button = Rect(490, y + 25, 180, 75, {0.2f, 0.6f, 0.25f, 1}, 20);
        button.clip = rowsClip;
        UiTextDraw price = Text(490, y + 25, 180, 75, "$" + std::to_string(150 * (i + 1)), 36, UiTextDraw::Centre, true);
        price.clip = rowsClip;
        // Order is back to front: the row's background comes first, the bar after its back, and
        // the price after its button.
        list.ui.insert(list.ui.end(), {row, icon, name, barBack, bar, button, price});
    }
}

TEST(ForgeSceneTest, WholeFrameDrawsAndSavesAsPng) {
    FontLibrary fonts;
    SoftwareTarget target(720, 1280);
    Renderer renderer(target.Renderer(), fonts);
    Picture sword = Sword(), coin = Coin();
    DrawList list;
    BuildForge(list, sword, coin);
    ASSERT_TRUE(renderer.Draw(list, 720, 1280)) << renderer.LastError();

    // The floor fills the bottom of the 3D view, above the panel.
    SDL_Color floor = target.At(360, 740);
    // Row 740 is 20 pixels above the panel. The clear colour's red is about 0.08 * 255 = 20, so a
    // value over 40 means something was drawn there.
    EXPECT_GT(floor.r, 40) << Describe(floor);
    // The panel is drawn over the room.
    SDL_Color panel = target.At(10, 1270);
    // The point is left of and below the rows' clip, yet inside the panel's rounded corner: it is
    // about 20 from the corner's centre at (24, 1256), less than the radius of 24. The panel's
    // alpha of 0.95 lets a little of the room through, which the tolerance allows for.
    EXPECT_TRUE(testing_support::Near(panel, ToSdlColor({0.15f, 0.12f, 0.1f, 1}), 6)) << Describe(panel);

    // The pixel checks above do not stop the test, so the picture is written even when one of them
    // fails.
    const std::string path = anvil::testing_support::TempPath("anvil_forge_scene", ".png");
    ASSERT_TRUE(renderer.SavePng(path)) << renderer.LastError();
}

}  // namespace
}  // namespace anvil
