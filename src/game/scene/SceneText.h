#pragma once
// A label in a rect of its own, the shape most interface text takes.
#include <string>

#include "engine/ui/UiBuild.h"

namespace anvil::game {

inline Label& TextIn(Scene& scene, GameObject& parent, std::string name, const ui::RectPlace& place, float fontSize,
                     Color color, Label::Align align = UiTextDraw::Centre, bool bold = false, std::string text = "") {
    GameObject& o = ui::Rect(scene, std::move(name), &parent, place);
    return ui::AddLabel(o, std::move(text), fontSize, color, align, bold);
}

}  // namespace anvil::game
