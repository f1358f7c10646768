/*
 * Renders a Value as text for people and converts it to the type a field setter needs. The number
 * and bool conversions accept a few neighbouring kinds and report a misfit by returning false; the
 * reference conversions report it as null. Text is never parsed into a number or bool.
 */
#include "engine/reflect/Value.h"

#include <cmath>
#include <limits>

#include "engine/reflect/Bindings.h"
#include "engine/scene/GameObject.h"

namespace anvil {

std::string ValueToText(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t n) const { return std::to_string(n); }
        std::string operator()(double d) const {
            char buf[64];
            // Nine significant digits are enough to tell any two floats apart: 0.5 prints as 0.5,
            // but a float 0.1 widened to double prints as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", d);
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Component* c) const {
            return c ? std::string(c->TypeName()) + " on " + c->Object().Path() : "null";
        }
        std::string operator()(GameObject* o) const { return o ? o->Path() : "null"; }
    };
    return std::visit(Visitor{}, v);
}

namespace detail {

bool ValueToInt64(const Value& v, int64_t& out) {
    if (auto n = std::get_if<int64_t>(&v)) {
        out = *n;
        return true;
    }
    if (auto d = std::get_if<double>(&v)) {
        // Only whole, finite numbers pass: 3.0 becomes 3, while 3.5, NaN and infinity are refused.
        if (!std::isfinite(*d) || std::trunc(*d) != *d) return false;
        out = static_cast<int64_t>(*d);
        return true;
    }
    if (auto b = std::get_if<bool>(&v)) {
        out = *b ? 1 : 0;
        return true;
    }
    return false;
}

bool ValueToDouble(const Value& v, double& out) {
    if (auto d = std::get_if<double>(&v)) {
        out = *d;
        return true;
    }
    if (auto n = std::get_if<int64_t>(&v)) {
        out = static_cast<double>(*n);
        return true;
    }
    return false;
}

bool ValueToBool(const Value& v, bool& out) {
    if (auto b = std::get_if<bool>(&v)) {
        out = *b;
        return true;
    }
    // 0 and 1 are the only numbers taken as a bool; 2 is refused, and so is the double 1.0.
    if (auto n = std::get_if<int64_t>(&v); n && (*n == 0 || *n == 1)) {
        out = *n == 1;
        return true;
    }
    return false;
}

Component* ValueToComponent(const Value& v) {
    if (auto c = std::get_if<Component*>(&v)) return *c;
    return nullptr;
}

GameObject* ValueToObject(const Value& v) {
    if (auto o = std::get_if<GameObject*>(&v)) return *o;
    // A component stands for its object. The second test stops a null component pointer from being
    // dereferenced.
    if (auto c = std::get_if<Component*>(&v); c && *c) return &(*c)->Object();
    return nullptr;
}

}  // namespace detail
}  // namespace anvil
