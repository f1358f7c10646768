/*
 * Paints a button's image in one of two colours. The default colour is taken from the image at
 * creation, so the image has to carry its resting colour by then; without an image the button
 * itself is not painted.
 */
#include "game/panels/BottomButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/panels/PanelsHandler.h"

namespace anvil::game {

void BottomButton::OnCreate() {
    buttonImage = Object().GetComponent<Image>();
    if (buttonImage) defaultColor = buttonImage->color;
}

void BottomButton::ChangeColorOnSelect() {
    // The reset comes first, so the select colour is the last one written to this button.
    if (PanelsHandler::Instance) PanelsHandler::Instance->ResetButtonColorOnDeselect();
    if (buttonImage) buttonImage->color = selectColor;
}

void BottomButton::ResetColor() {
    if (buttonImage) buttonImage->color = defaultColor;
}

void BottomButton::Bind(Binder<BottomButton> b) {
    b.Field("buttonImage", &BottomButton::buttonImage);
    b.Getter("isSelectColor", [](const BottomButton& c) {
        return Value{c.buttonImage && c.buttonImage->color == c.selectColor};
    });
    b.Getter("isDefaultColor", [](const BottomButton& c) {
        return Value{c.buttonImage && c.buttonImage->color == c.defaultColor};
    });
    b.Op("ChangeColorOnSelect", &BottomButton::ChangeColorOnSelect);
    b.Op("ResetColor", &BottomButton::ResetColor);
}

}  // namespace anvil::game
