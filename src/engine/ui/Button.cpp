/*
 * Handles the press, the look and the listeners of a button. Press runs the bound operations and
 * then the listeners, which may themselves add or remove listeners or press again. Removal
 * therefore only marks an entry, and CompactListeners erases the marked ones once dispatchDepth_
 * is back to zero. Each change of state ends in a tint on the target image, never in a change to
 * its colour.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

namespace anvil {

Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      targetImage(other.targetImage),
      interactable_(other.interactable_),
      bound_(other.bound_) {}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Otherwise the held tint would come back when the button is made interactable again.
    if (!interactable) held_ = false;
    // While the button is off its look is left alone; OnEnable refreshes it later.
    if (IsActiveAndEnabled()) RefreshLook();
}

int Button::AddListener(std::function<void()> listener) {
    // The counter only rises, even across RemoveAllListeners, so an old id does not match a later
    // listener.
    int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

bool Button::RemoveListener(int id) {
    for (auto& l : listeners_)
        if (l.id == id && !l.removed) {
            l.removed = true;
            // Frees what the listener captured at once. A listener that removes itself keeps
            // running on the copy made in Press.
            l.call = nullptr;
            CompactListeners();
            return true;
        }
    return false;
}

void Button::RemoveAllListeners() {
    for (auto& l : listeners_) {
        l.removed = true;
        l.call = nullptr;
    }
    CompactListeners();
}

void Button::CompactListeners() {
    // Erasing during a dispatch would shift entries under the index loop in Press and skip some of
    // them.
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void Button::BindOperation(Component& target, std::string_view operation, int argument) {
    bound_.push_back({anvil::BindOperation(target, operation), argument});
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !interactable_) return;
    for (const auto& [operation, argument] : bound_)
        if (operation) operation(argument);
    ++dispatchDepth_;
    // A destructor, so the depth is restored and marked entries are swept even when a listener
    // throws.
    struct Leave {
        Button& b;
        ~Leave() {
            if (--b.dispatchDepth_ == 0) b.CompactListeners();
        }
    } leave{*this};
    // Nothing is erased while the depth is above zero, so indices below this count stay valid
    // however the vector grows.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        if (listeners_[i].removed) continue;
        // A copy: the listener may add listeners and so move the vector.
        std::function<void()> call = listeners_[i].call;
        call();
    }
}

void Button::SetHeld(bool held) {
    // Asking for a hold on a button that is off or not interactable releases it instead.
    held_ = held && interactable_ && IsActiveAndEnabled();
    RefreshLook();
}

void Button::OnCreate() {
    if (!targetImage) targetImage = Object().GetComponent<Image>();
}

void Button::OnDisable() {
    held_ = false;
    if (targetImage) targetImage->SetTint({1, 1, 1, 1});
}

void Button::RefreshLook() {
    if (!targetImage) return;
    if (!IsActiveAndEnabled()) {
        targetImage->SetTint({1, 1, 1, 1});
        return;
    }
    // Not interactable wins over held, and white is the neutral multiplier.
    targetImage->SetTint(!interactable_ ? kNotInteractableTint : held_ ? kHeldTint : Color{1, 1, 1, 1});
}

void Button::Bind(Binder<Button> b) {
    b.Accessor("interactable", &Button::Interactable, &Button::SetInteractable);
    b.Field("targetImage", &Button::targetImage);
    b.References("boundTargets", [](Button& button, ReferenceVisitor& visitor) {
        for (auto& bound : button.bound_) visitor.Visit(bound.first.TargetSlot());
    });
    b.Op("Press", &Button::Press);
}

}  // namespace anvil
