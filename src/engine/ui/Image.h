#pragma once
// A filled, optionally rounded or pictured rectangle of the interface.
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Picture.h"
#include "engine/scene/Component.h"

namespace anvil {

class Image final : public ComponentOf<Image> {
public:
    static constexpr std::string_view kTypeName = "Image";

    Color color;
    float fillAmount = 1;  // 0..1
    FillMethod fillMethod = FillMethod::Horizontal;
    float cornerRadius = 0;
    const Picture* picture = nullptr;  // drawn tinted by `color`; not owned
    bool raycastTarget = true;         // takes taps

    Image() = default;
    explicit Image(Color color) : color(color) {}
    // The tint is the driving control's state and stays with the original.
    Image(const Image& other);

    // A multiplier applied at draw time by the control that drives this image
    // (a button's pressed or greyed look), leaving `color` to game code.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color DrawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

    static void Bind(Binder<Image> b);

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace anvil
