#pragma once
// A line or block of text laid in its object's rect; it wraps at the rect's
// width and at '\n'.
#include <string>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace anvil {

class Label final : public ComponentOf<Label> {
public:
    static constexpr std::string_view kTypeName = "Label";
    using Align = UiTextDraw::Align;

    std::string text;
    float fontSize = 32;  // canvas units
    Color color;
    Align align = UiTextDraw::Left;
    bool bold = false;
    bool raycastTarget = false;

    Label() = default;
    explicit Label(std::string text, float fontSize = 32, Align align = UiTextDraw::Left)
        : text(std::move(text)), fontSize(fontSize), align(align) {}

    static void Bind(Binder<Label> b) {
        b.Field("text", &Label::text);
        b.Field("fontSize", &Label::fontSize);
        b.FieldOf("r", [](Label& c) -> auto& { return c.color.r; });
        b.FieldOf("g", [](Label& c) -> auto& { return c.color.g; });
        b.FieldOf("b", [](Label& c) -> auto& { return c.color.b; });
        b.FieldOf("a", [](Label& c) -> auto& { return c.color.a; });
        b.Field("align", &Label::align);
        b.Field("bold", &Label::bold);
        b.Field("raycastTarget", &Label::raycastTarget);
    }
};

}  // namespace anvil
