/*
 * Copies an image and binds its fields by name, the colour one channel at a time. The tint and the
 * picture pointer are not bound.
 */
#include "engine/ui/Image.h"

namespace anvil {

// With tint_ left out, a clone of a greyed image starts at neutral white. A new field must be
// added here or clones lose it.
Image::Image(const Image& other)
    : ComponentOf<Image>(other),
      color(other.color),
      fillAmount(other.fillAmount),
      fillMethod(other.fillMethod),
      cornerRadius(other.cornerRadius),
      picture(other.picture),
      raycastTarget(other.raycastTarget) {}

void Image::Bind(Binder<Image> b) {
    b.FieldOf("r", [](Image& c) -> auto& { return c.color.r; });
    b.FieldOf("g", [](Image& c) -> auto& { return c.color.g; });
    b.FieldOf("b", [](Image& c) -> auto& { return c.color.b; });
    b.FieldOf("a", [](Image& c) -> auto& { return c.color.a; });
    b.Field("fillAmount", &Image::fillAmount);
    b.Field("fillMethod", &Image::fillMethod);
    b.Field("cornerRadius", &Image::cornerRadius);
    b.Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace anvil
