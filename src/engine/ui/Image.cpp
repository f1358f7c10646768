#include "engine/ui/Image.h"

namespace anvil {

Image::Image(const Image& other)
    : ComponentOf<Image>(other),
      color(other.color),
      fillAmount(other.fillAmount),
      fillMethod(other.fillMethod),
      cornerRadius(other.cornerRadius),
      picture(other.picture),
      raycastTarget(other.raycastTarget) {}

void Image::Describe(Describer& d) {
    d.Field("r", color.r);
    d.Field("g", color.g);
    d.Field("b", color.b);
    d.Field("a", color.a);
    d.Field("fillAmount", fillAmount);
    d.Field("fillMethod", fillMethod);
    d.Field("cornerRadius", cornerRadius);
    d.Field("raycastTarget", raycastTarget);
}

}  // namespace anvil
