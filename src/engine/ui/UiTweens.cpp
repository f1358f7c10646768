/*
 * Starts tweens that read and write opacity or fill through callbacks on the target itself.
 */
#include "engine/ui/UiTweens.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace anvil {

TweenHandle TweenOpacity(GameObject& o, float to, float duration, Ease ease) {
    return TweensOf(o).TweenFloat(o.Id(), [&o] { return OpacityOf(o); }, [&o](float a) { SetOpacity(o, a); }, to,
                                  duration, ease);
}

// The tween is started under the id of the object holding the image, while its callbacks work on
// the image's own fillAmount.
TweenHandle TweenFill(Image& image, float to, float duration, Ease ease) {
    GameObject& o = image.Object();
    return TweensOf(o).TweenFloat(o.Id(), [&image] { return image.fillAmount; },
                                  [&image](float f) { image.fillAmount = f; }, to, duration, ease);
}

}  // namespace anvil
