#pragma once
// The pointer and the keyboard as the frame sees them. The window or the
// scenario driver feeds events; the scene reads the state during the frame.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace anvil {

struct PointerEvent {
    enum class Kind { Press, Move, Release, Wheel } kind;
    Vec2 canvas;          // position on the 720 x 1280 canvas
    float wheel = 0;      // wheel steps, positive away from the user
};

// Key names looked up by view: asking about a key makes no string.
struct KeyNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using KeySet = std::unordered_set<std::string, KeyNameHash, std::equal_to<>>;

struct Input {
    // Fed between frames.
    std::vector<PointerEvent> pendingPointer;
    std::vector<std::pair<std::string, bool>> pendingKeys;  // key name, down

    // State during the frame.
    Vec2 pointer{};        // current canvas position
    bool pointerHeld = false;
    std::vector<PointerEvent> pointerThisFrame;
    KeySet keysHeld;
    KeySet keysPressed;   // went down this frame
    KeySet keysReleased;  // went up this frame

    // Most frames carry no key at all; then these are a test of a size.
    bool KeyDown(std::string_view key) const { return !keysPressed.empty() && keysPressed.contains(key); }
    bool KeyHeld(std::string_view key) const { return !keysHeld.empty() && keysHeld.contains(key); }
    bool KeyReleased(std::string_view key) const { return !keysReleased.empty() && keysReleased.contains(key); }

    // Moves pending events into this frame's state.
    void BeginFrame() {
        // Most frames have no events: nothing to move, nothing to clear
        // (clearing a set wipes all its buckets even when it holds nothing).
        if (pendingPointer.empty() && pendingKeys.empty() && pointerThisFrame.empty() && keysPressed.empty() &&
            keysReleased.empty())
            return;
        pointerThisFrame.clear();
        if (!keysPressed.empty()) keysPressed.clear();
        if (!keysReleased.empty()) keysReleased.clear();
        pointerThisFrame.swap(pendingPointer);
        for (auto& e : pointerThisFrame) {
            if (e.kind != PointerEvent::Kind::Wheel) pointer = e.canvas;
            if (e.kind == PointerEvent::Kind::Press) pointerHeld = true;
            if (e.kind == PointerEvent::Kind::Release) pointerHeld = false;
        }
        for (auto& [key, down] : pendingKeys) {
            if (down) {
                if (keysHeld.insert(key).second) keysPressed.insert(key);
            } else if (keysHeld.erase(key)) {
                keysReleased.insert(key);
            }
        }
        pendingKeys.clear();
    }
};

}  // namespace anvil
