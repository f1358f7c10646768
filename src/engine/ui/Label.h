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

    void Describe(Describer& d) override {
        d.Field("text", text);
        d.Field("fontSize", fontSize);
        d.Field("r", color.r);
        d.Field("g", color.g);
        d.Field("b", color.b);
        d.Field("a", color.a);
        d.Field("align", align);
        d.Field("bold", bold);
        d.Field("raycastTarget", raycastTarget);
    }
};

}  // namespace anvil
