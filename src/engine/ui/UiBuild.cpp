/*
 * Creates interface objects and attaches their components in one call each. Rect or Fill makes the
 * object with its UiRect, and the Add functions put an image, label or button on an object that
 * exists already. The references returned let calls be nested and fields be set afterwards.
 */
#include "engine/ui/UiBuild.h"

namespace anvil::ui {

GameObject& Rect(Scene& scene, std::string name, GameObject* parent, const RectPlace& place) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    o.AddComponent<UiRect>(place.anchor, place.pivot, place.size);
    // The offset from the anchor is kept on the object, not in its UiRect, so it has to be set
    // separately.
    o.SetLocalPosition({place.position.x, place.position.y, 0});
    return o;
}

GameObject& Fill(Scene& scene, std::string name, GameObject* parent, float left, float top, float right, float bottom) {
    GameObject& o = scene.CreateObject(std::move(name), parent);
    // No local position is set here, since an offset would shift even a stretched rect.
    o.AddComponent<UiRect>(UiRect::Stretched(left, top, right, bottom));
    return o;
}

Image& AddImage(GameObject& object, Color color, float cornerRadius, const Picture* picture) {
    Image& image = object.AddComponent<Image>(color);
    image.cornerRadius = cornerRadius;
    image.picture = picture;
    return image;
}

Label& AddLabel(GameObject& object, std::string text, float fontSize, Color color, Label::Align align, bool bold) {
    Label& label = object.AddComponent<Label>(std::move(text), fontSize, align);
    label.color = color;
    label.bold = bold;
    return label;
}

Button& AddButton(GameObject& object) { return object.AddComponent<Button>(); }

}  // namespace anvil::ui
