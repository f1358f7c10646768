/*
 * Turns selector text into a value and, where the target can be written, a pair of get and set
 * functions. ParseSelector cuts the text into steps and classifies the first; Select finds that
 * start in the scene, and Walk follows the remaining steps, replacing the current Selection at
 * each one. Parsing needs no scene, so SelectorCache keeps its results and repeats only the
 * lookup. The get and set functions refer to live components, objects, the clock or the screen, so
 * they must not be called after their target is gone. Selectors that cannot be resolved throw
 * SelectorError.
 */
#include "app/scenario/Selector.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace anvil {

// Both functions capture the component and the binding by reference, so each must outlive the
// FieldAccess. A binding without a setter makes set return false instead of calling an empty
// function.
FieldAccess AccessOf(Component& component, const FieldBinding& field) {
    FieldAccess a;
    a.get = [&component, &field] { return field.get(component); };
    a.set = [&component, &field](const Value& v) { return field.set && field.set(component, v); };
    return a;
}

namespace {


// Numbers are compared first and as doubles, so an integer field holding 3 matches a filter
// written 3.0. The later branches depend on the type of a, the field's value: a string matches
// only a string, while a bool accepts whatever ValueToBool can convert.
bool ValuesEqual(const Value& a, const Value& b) {
    double x, y;
    if (detail::ValueToDouble(a, x) && detail::ValueToDouble(b, y)) return x == y;
    if (auto s = std::get_if<std::string>(&a)) {
        if (auto t = std::get_if<std::string>(&b)) return *s == *t;
        return false;
    }
    if (auto p = std::get_if<bool>(&a)) {
        bool q;
        return detail::ValueToBool(b, q) && *p == q;
    }
    return a == b;
}

// tweenCount: the object's live tweens; tweenProgress: 0..1 of the least
// advanced of them, null when none runs.
std::optional<Selection> TweenStep(GameObject& o, const std::string& step) {
    // An empty result means the step is not about tweens, which lets ObjectStep go on to component
    // names.
    if (step != "tweenCount" && step != "tweenProgress") return std::nullopt;
    const std::vector<TweenRunner::Progress> running = TweensOf(o).ProgressOf(o.Id());
    if (step == "tweenCount") return Selection{Value{static_cast<int64_t>(running.size())}, std::nullopt};
    if (running.empty()) return Selection{Value{}, std::nullopt};
    // Starts at 1 and only goes down: tweens at 0.25 and 0.8 give 0.25.
    double least = 1;
    for (const TweenRunner::Progress& p : running) least = std::min(least, p.Fraction());
    return Selection{Value{least}, std::nullopt};
}

// Built-in names are tried before component types, so a component whose type is called "name"
// could not be reached here. Only activeSelf comes with a setter; the other built-in steps are
// read-only. An unknown step returns nullopt and leaves the error to Walk, which knows the path so
// far.
std::optional<Selection> ObjectStep(GameObject& o, const std::string& step) {
    auto num = [](double d) { return Selection{Value{d}, std::nullopt}; };
    if (step == "active") return Selection{Value{o.ActiveInHierarchy()}, std::nullopt};
    if (step == "activeSelf") {
        FieldAccess a;
        a.get = [&o] { return Value{o.ActiveSelf()}; };
        a.set = [&o](const Value& v) {
            bool b;
            if (!detail::ValueToBool(v, b)) return false;
            o.SetActive(b);
            return true;
        };
        // The value is a reading taken now, while the stored get reads the object again whenever
        // it is called.
        return Selection{a.get(), a};
    }
    if (step == "name") return Selection{Value{o.Name()}, std::nullopt};
    if (step == "path") return Selection{Value{o.Path()}, std::nullopt};
    if (step == "childCount") return Selection{Value{static_cast<int64_t>(o.ChildCount())}, std::nullopt};
    Vec3 p = o.Position(), l = o.LocalPosition(), s = o.LocalScale();
    if (step == "x") return num(p.x);
    if (step == "y") return num(p.y);
    if (step == "z") return num(p.z);
    if (step == "localX") return num(l.x);
    if (step == "localY") return num(l.y);
    if (step == "localZ") return num(l.z);
    if (step == "scaleX") return num(s.x);
    if (step == "scaleY") return num(s.y);
    if (step == "scaleZ") return num(s.z);
    Vec3 e = o.LocalEuler();
    if (step == "eulerX") return num(e.x);
    if (step == "eulerY") return num(e.y);
    if (step == "eulerZ") return num(e.z);
    if (auto tweens = TweenStep(o, step)) return tweens;
    // The first component of the type wins; a second one of the same type on this object cannot be
    // named by a step.
    for (auto& c : o.Components())
        if (c->TypeName() == step) return Selection{Value{c.get()}, std::nullopt};
    return std::nullopt;
}

// The result has at least one part, even for empty text, and callers rely on that when they take
// front(). For example, Coin[size=1.5].x gives "Coin[size=1.5]" and "x", because the dot in 1.5 is
// at depth 1.
std::vector<std::string> SplitSteps(const std::string& text) {
    // Splits at dots outside brackets and quotes, reading only the characters that matter.
    std::vector<std::string> parts;
    size_t from = 0;
    int depth = 0;
    bool quoted = false;
    for (size_t i = text.find_first_of(".[]\""); i != std::string::npos; i = text.find_first_of(".[]\"", i + 1)) {
        const char ch = text[i];
        if (ch == '"') quoted = !quoted;
        // Brackets inside quotes are not counted, so a quoted value with a lone bracket does not
        // upset the depth.
        if (!quoted && ch == '[') ++depth;
        if (!quoted && ch == ']') --depth;
        if (ch == '.' && depth == 0 && !quoted) {
            parts.emplace_back(text, from, i - from);
            from = i + 1;
        }
    }
    parts.emplace_back(text, from);
    return parts;
}

// The selector up to and including step `last`, for messages.
std::string Walked(const std::vector<std::string>& steps, size_t last) {
    std::string walked = steps.front();
    for (size_t i = 1; i <= last; ++i) walked += "." + steps[i];
    return walked;
}

}  // namespace

// Parses without exceptions, so a bare word comes back as discarded and is kept as text. Thus 12
// is an integer, 1.5 a double, "12" in quotes a string and hello a string. Arrays and objects are
// valid JSON but have no Value form here, so they too stay as the text written.
Value ParseValue(const std::string& text) {
    if (text.empty()) return Value{std::string{}};
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Value{text};
    if (j.is_null()) return Value{};
    if (j.is_boolean()) return Value{j.get<bool>()};
    // Tested before is_number, which is also true for integers and would turn them all into
    // doubles.
    if (j.is_number_integer()) return Value{j.get<int64_t>()};
    if (j.is_number()) return Value{j.get<double>()};
    if (j.is_string()) return Value{j.get<std::string>()};
    return Value{text};
}

namespace {
Selection Walk(Selection at, const std::vector<std::string>& steps);

// A clock field that takes only values from `low` to `high`: outside them a
// frame would never end, or the clock would stop meaning anything.
FieldAccess BoundedAccess(float& field, const char* name, double low, double high) {
    // The plain setter is copied out before a.set is replaced; calling a.set from inside the new
    // function would call itself. The name is kept as a bare pointer, so it has to be a literal or
    // something equally long-lived.
    FieldAccess a = AccessOf(field);
    auto set = a.set;
    a.set = [set, name, low, high](const Value& v) {
        double d = 0;
        // Written as a negated range test so that NaN is refused too. A value that is no number
        // skips this check and is left to the plain setter. For fixedDeltaTime the message ends
        // "must be from 0.0001 to 10".
        if (detail::ValueToDouble(v, d) && !(d >= low && d <= high)) {
            char range[96];
            std::snprintf(range, sizeof range, " must be from %g to %g", low, high);
            throw SelectorError{std::string("Time.") + name + range};
        }
        return set(v);
    };
    return a;
}

// "Time.timeScale" and the like: the scene's clock.
Selection TimeStep(Time& time, const std::vector<std::string>& steps) {
    // The clock's fields are plain numbers with nothing to step into, so exactly two steps are
    // accepted.
    if (steps.size() != 2) throw SelectorError{"write Time.FIELD: timeScale, fixedDeltaTime, time, frameCount"};
    const std::string& field = steps[1];
    FieldAccess a;
    if (field == "timeScale") a = BoundedAccess(time.timeScale, "timeScale", 0, 100);
    else if (field == "fixedDeltaTime") a = BoundedAccess(time.fixedDeltaTime, "fixedDeltaTime", 0.0001, 10);
    else if (field == "time") a = AccessOf(time.time);
    else if (field == "frameCount") a = AccessOf(time.frameCount);
    else throw SelectorError{"Time has no field '" + field + "': use timeScale, fixedDeltaTime, time, frameCount"};
    return Selection{a.get(), a};
}
// "Screen.width" and "Screen.height": the output in pixels, which the
// interface canvas, the camera fitting and screenshots follow.
Selection ScreenStep(Screen& screen, const std::vector<std::string>& steps) {
    constexpr int64_t kLargest = 8192;
    if (steps.size() != 2) throw SelectorError{"write Screen.FIELD: width, height"};
    // The lambdas copy this pointer, not the local variable, so they stay valid as long as the
    // screen does.
    int* side = nullptr;
    if (steps[1] == "width") side = &screen.width;
    else if (steps[1] == "height") side = &screen.height;
    else throw SelectorError{"Screen has no field '" + steps[1] + "': use width, height"};
    FieldAccess a;
    a.get = [side] { return Value{static_cast<int64_t>(*side)}; };
    a.set = [side](const Value& v) {
        // Only integers fit: 800 is accepted, but 800.0 parses as a double and is refused. The
        // range is checked before the value is narrowed to int.
        auto pixels = std::get_if<int64_t>(&v);
        if (!pixels || *pixels < 1 || *pixels > kLargest) return false;
        *side = static_cast<int>(*pixels);
        return true;
    };
    return Selection{a.get(), a};
}
}  // namespace

// Works on the text alone; whether the type, path or field exists is found out in Select. Start is
// decided from the whole head, so only the exact words Time and Screen name the clock and the
// output.
ParsedSelector ParseSelector(const std::string& selector) {
    ParsedSelector parsed;
    parsed.steps = SplitSteps(selector);
    const std::string& head = parsed.steps.front();
    // A view into parsed.steps, which must not change until the type has been copied out below.
    std::string_view type = head;
    std::string filterValue;
    if (auto b = head.find('['); b != std::string::npos) {
        // The last ']' and the first '=' are the limits, so a value may contain both characters.
        // Coin[name=a=b] gives the field "name" and the value "a=b".
        auto e = head.rfind(']');
        auto eq = head.find('=', b);
        if (e == std::string::npos || eq == std::string::npos || eq > e)
            throw SelectorError{"malformed filter in '" + head + "': write Type[field=value]"};
        type = std::string_view(head).substr(0, b);
        parsed.filterField = head.substr(b + 1, eq - b - 1);
        filterValue = head.substr(eq + 1, e - eq - 1);
    } else if (auto h = head.find('#'); h != std::string::npos) {
        type = std::string_view(head).substr(0, h);
        char* end = nullptr;
        parsed.index = std::strtol(head.c_str() + h + 1, &end, 10);
        // The number must reach the end of the head: Coin#2 gives index 2, while Coin#2x throws.
        if (*end != '\0' || parsed.index < 0) throw SelectorError{"malformed index in '" + head + "': write Type#n"};
    }
    if (head == "Time") parsed.start = ParsedSelector::Start::Time;
    else if (head == "Screen") parsed.start = ParsedSelector::Start::Screen;
    else if (!head.empty() && head[0] == '/') parsed.start = ParsedSelector::Start::Path;
    parsed.type = type;
    parsed.filterValue = ParseValue(filterValue);
    return parsed;
}

Selection Select(const Scene& scene, const ParsedSelector& selector) {
    const std::vector<std::string>& steps = selector.steps;
    const std::string& head = steps.front();
    switch (selector.start) {
        // The scene comes in as const, but the Selection must be able to write the clock or the
        // screen, hence the casts.
        case ParsedSelector::Start::Time: return TimeStep(const_cast<Scene&>(scene).GetTime(), steps);
        case ParsedSelector::Start::Screen: return ScreenStep(const_cast<Scene&>(scene).GetScreen(), steps);
        case ParsedSelector::Start::Path: {
            GameObject* object = scene.FindPath(std::string_view(head).substr(1));
            if (!object) throw SelectorError{"no scene object at '" + head + "'"};
            return Walk(Selection{Value{object}, std::nullopt}, steps);
        }
        case ParsedSelector::Start::Component: break;
    }

    const std::string_view type = selector.type;
    Component* found = nullptr;
    long seen = 0;
    bool typeExists = false;
    for (Component* c : scene.LiveComponents()) {
        if (c->TypeName() != type) continue;
        typeExists = true;
        if (!selector.filterField.empty()) {
            // A component that lacks the filter field is passed over like one whose value differs.
            const FieldBinding* f = c->Bindings().FindField(selector.filterField);
            // The counter moves only for components of the right type. Coin#2 skips those seen as
            // 0 and 1 and takes the third; with neither filter nor index the first is taken.
            if (!f || !ValuesEqual(f->get(*c), selector.filterValue)) continue;
        } else if (selector.index >= 0 && seen++ != selector.index) {
            continue;
        }
        found = c;
        break;
    }
    if (!found) {
        // Two messages, so that a misspelt or absent type can be told from a filter or index that
        // matched nothing.
        if (!typeExists) throw SelectorError{"no live component of type '" + std::string(type) + "'"};
        throw SelectorError{"no " + std::string(type) + " matches '" + head + "'"};
    }
    return Walk(Selection{Value{found}, std::nullopt}, steps);
}

Selection SelectorCache::Select(const Scene& scene, const std::string& selector) {
    auto at = parsed_.find(selector);
    if (at == parsed_.end()) {
        // Parsed before the map is touched, so malformed text throws without adding or dropping
        // entries.
        ParsedSelector parsed = ParseSelector(selector);
        // Emptied before the insertion, since clearing afterwards would invalidate the iterator
        // used below.
        if (parsed_.size() >= kMaxKept) parsed_.clear();
        at = parsed_.emplace(selector, std::move(parsed)).first;
    }
    // The qualification is needed because the member Select hides the free function of the same
    // name.
    return anvil::Select(scene, at->second);
}

namespace {
// Starts at step 1 because the caller has already resolved the head. A null component or object
// pointer fails both pointer branches and ends in the last error. The result carries the setter of
// the final step only.
Selection Walk(Selection at, const std::vector<std::string>& steps) {
    for (size_t i = 1; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        if (auto c = std::get_if<Component*>(&at.value); c && *c) {
            // The component's own fields come first, then the steps of its object: Coin.x is the
            // object's world x unless Coin binds a field called x.
            const FieldBinding* f = (*c)->Bindings().FindField(step);
            if (!f) {
                auto obj = ObjectStep((*c)->Object(), step);
                if (!obj) throw SelectorError{Walked(steps, i - 1) + " (" + std::string((*c)->TypeName()) + ") has no field '" + step + "'"};
                at = std::move(*obj);
            } else {
                FieldAccess access = AccessOf(**c, *f);
                // Braced initialisers run left to right, so get is called before access is moved
                // from. The accessor refers to the component itself, not to at.value, so
                // overwriting at does not break it.
                at = Selection{access.get(), std::move(access)};
            }
        } else if (auto o = std::get_if<GameObject*>(&at.value); o && *o) {
            auto obj = ObjectStep(**o, step);
            if (!obj) throw SelectorError{Walked(steps, i - 1) + " (scene object " + (*o)->Path() + ") has no step '" + step + "'"};
            at = std::move(*obj);
        } else {
            throw SelectorError{Walked(steps, i - 1) + " is " + ValueToText(at.value) + ", which has no field '" + step + "'"};
        }
    }
    return at;
}
}  // namespace

}  // namespace anvil
