#pragma once
// Shorthands for building interface objects in scene code.
//
//   GameObject& row = ui::Rect(scene, "Row", &list, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .size = {706, 120}});
//   ui::AddImage(row, {0.2f, 0.15f, 0.1f, 1}, 18);
//   ui::AddLabel(ui::Rect(scene, "Name", &row, {...}), "Iron Dagger", 34);
#include <string>

#include "engine/render/Picture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace anvil::ui {

// Where a rect sits: its pivot (a point of the rect, 0..1 each way) lies
// `position` canvas units from its anchor (a point of the parent's rect).
struct RectPlace {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

// A child of `parent` with a rect placed at `place`.
GameObject& Rect(Scene& scene, std::string name, GameObject* parent, const RectPlace& place);
// A child that fills its parent less the insets.
GameObject& Fill(Scene& scene, std::string name, GameObject* parent, float left = 0, float top = 0, float right = 0,
                 float bottom = 0);

Image& AddImage(GameObject& object, Color color, float cornerRadius = 0, const Picture* picture = nullptr);
Label& AddLabel(GameObject& object, std::string text, float fontSize, Color color = {1, 1, 1, 1},
                Label::Align align = UiTextDraw::Centre, bool bold = false);
Button& AddButton(GameObject& object);

}  // namespace anvil::ui
