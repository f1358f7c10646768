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
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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

// A selector taken apart: what it starts from and the steps after that.
// It names no scene part, so it stays good whatever the scene does.
struct ParsedSelector {
    enum class Start { Time, Screen, Path, Component };
    Start start = Start::Component;
    std::vector<std::string> steps;  // the head first
    // Component: the type, and a field filter (Type[field=value]) or an index (Type#n).
    std::string type;
    std::string filterField;
    Value filterValue;
    long index = -1;
};

// Both throw SelectorError with a message a scenario author can act on.
ParsedSelector ParseSelector(const std::string& selector);
Selection Select(const Scene& scene, const ParsedSelector& selector);
inline Selection Select(const Scene& scene, const std::string& selector) {
    return Select(scene, ParseSelector(selector));
}

// Takes each selector apart once: a script names the same few again and
// again. What they land on is looked up afresh at every call.
class SelectorCache {
public:
    Selection Select(const Scene& scene, const std::string& selector);

private:
    static constexpr size_t kMaxKept = 512;  // a script that names ever new ones starts over
    std::unordered_map<std::string, ParsedSelector> parsed_;
};

// Parses a scenario value: JSON numbers, strings, true, false, null; any
// other word is taken as a string.
Value ParseValue(const std::string& text);

}  // namespace anvil
