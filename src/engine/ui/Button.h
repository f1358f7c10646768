#pragma once
// A control that runs its listeners on a completed tap. It darkens its target
// image while held and greys it while not interactable; the image's own
// colour stays whatever game code set. A switched-off button ignores taps
// and keeps its image as it is.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {

class Image;

class Button final : public ComponentOf<Button> {
public:
    static constexpr std::string_view kTypeName = "Button";

    static constexpr Color kHeldTint{0.78f, 0.78f, 0.78f, 1.0f};
    // Darker but opaque, so the dark text of a button still reads on it.
    static constexpr Color kNotInteractableTint{0.7f, 0.7f, 0.7f, 1.0f};

    // The image the look applies to; the image on the same object when unset at creation.
    Image* targetImage = nullptr;

    Button() = default;
    // Copies the look and the operation bindings; listeners stay with the original.
    Button(const Button& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    // Code listeners, called in the order added. Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    // False when no listener has that id.
    bool RemoveListener(int id);
    void RemoveAllListeners();
    // Calls an operation declared in `target`'s Bind on each tap. Kept by
    // clones, with the target pointed at the clone's own part. An operation
    // that takes a number gets `argument` (a panel index, say). Throws
    // BindingError when `target` has no such operation.
    void BindOperation(Component& target, std::string_view operation, int argument = 0);

    // What a completed tap does: the bound operations, then the listeners,
    // only while the button is active, switched on and interactable. A
    // listener removed during the call is not called after its removal; one
    // added during it waits for the next tap.
    void Press();

    // Set by the pointer logic while a press on this button is held over it.
    void SetHeld(bool held);
    bool Held() const { return held_; }

    void OnCreate() override;
    void OnEnable() override { RefreshLook(); }
    void OnDisable() override;
    static void Bind(Binder<Button> b);

private:
    struct Listener {
        int id;
        std::function<void()> call;
        bool removed = false;
    };
    void RefreshLook();
    void CompactListeners();

    bool interactable_ = true;
    bool held_ = false;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int dispatchDepth_ = 0;
    std::vector<std::pair<BoundOperation, int>> bound_;
};

}  // namespace anvil
