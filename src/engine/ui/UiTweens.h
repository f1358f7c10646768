#pragma once
// Tweens of what the interface shows: opacity and an image's fill amount.
#include "engine/tween/TweenSystem.h"

namespace anvil {

class Image;

// The opacity of the object's image, label or solid.
TweenHandle TweenOpacity(GameObject& object, float to, float duration, Ease ease = kDefaultEase);
TweenHandle TweenFill(Image& image, float to, float duration, Ease ease = kDefaultEase);

}  // namespace anvil
