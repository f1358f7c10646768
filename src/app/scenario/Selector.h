#pragma once
// Selectors name what a scenario line acts on:
//   Type                the first live component of that type, in creation order
//   Type[field=value]   the first whose field equals value
//   Type#n              the n-th (from 0)
//   /Path/To/Object     the scene object at that path
//   Time.FIELD          the scene's clock: timeScale, fixedDeltaTime, time, frameCount
//   Screen.FIELD        the output in pixels: width, height (1 to 8192)
// each optionally followed by .field steps (every component also has
// `enabled`); a step that lands on a component
// or a scene object continues from there. On a scene object a step may name
// one of its components by type, or one of: active, activeSelf, name, path,
// childCount, x, y, z (world position), localX, localY, localZ, scaleX,
// scaleY, scaleZ, eulerX, eulerY, eulerZ (local Euler degrees), tweenCount,
// tweenProgress (0..1 of its least advanced live tween; null when none runs).
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "engine/reflect/Bindings.h"
#include "engine/reflect/Value.h"

namespace anvil {

class Scene;

// One field of one thing, read and written by the driver.
struct FieldAccess {
    std::function<Value()> get;
    std::function<bool(const Value&)> set;  // false when the value does not fit or the field is read-only
};
FieldAccess AccessOf(Component& component, const FieldBinding& field);
template <class T>
FieldAccess AccessOf(T& plain) {
    return {[&plain] { return detail::ToValue(plain); }, [&plain](const Value& v) { return detail::FromValue(v, plain); }};
}

struct SelectorError {
    std::string message;
};

// Where a selector lands: a value, plus how to write it when it is a field.
struct Selection {
    Value value;
    std::optional<FieldAccess> field;
};

// Throws SelectorError with a message a scenario author can act on.
Selection Select(const Scene& scene, const std::string& selector);

// Parses a scenario value: JSON numbers, strings, true, false, null; any
// other word is taken as a string.
Value ParseValue(const std::string& text);

}  // namespace anvil
