#pragma once
// A button of the bottom bar: painted with its select colour while its panel
// is the one shown, with its own starting colour otherwise.
#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil {
class Image;
}

namespace anvil::game {

class BottomButton : public ComponentOf<BottomButton> {
public:
    static constexpr std::string_view kTypeName = "BottomButton";

    Color defaultColor{1, 1, 1, 1};
    Color selectColor{1, 1, 1, 1};
    Image* buttonImage = nullptr;

    void ChangeColorOnSelect();
    void ResetColor();

    void OnCreate() override;
    static void Bind(Binder<BottomButton> b);
};

}  // namespace anvil::game
