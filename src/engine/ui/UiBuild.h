#pragma once
// Shorthands for building interface objects in scene code.
//
//   GameObject& row = ui::Rect(scene, "Row", &list, {0.5f, 0}, {0.5f, 0}, {0, 0}, {706, 120});
//   ui::AddImage(row, {0.2f, 0.15f, 0.1f, 1}, 18);
//   ui::AddLabel(ui::Rect(scene, "Name", &row, ...), "Iron Dagger", 34);
#include <string>

#include "engine/render/Picture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace anvil::ui {

// A child of `parent` with a rect: its pivot `position` away from the anchor.
GameObject& Rect(Scene& scene, std::string name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
// A child that fills its parent less the insets.
GameObject& Fill(Scene& scene, std::string name, GameObject* parent, float left = 0, float top = 0, float right = 0,
                 float bottom = 0);

Image& AddImage(GameObject& object, Color color, float cornerRadius = 0, const Picture* picture = nullptr);
Label& AddLabel(GameObject& object, std::string text, float fontSize, Color color = {1, 1, 1, 1},
                Label::Align align = UiTextDraw::Centre, bool bold = false);
Button& AddButton(GameObject& object);

}  // namespace anvil::ui
