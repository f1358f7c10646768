/*
 * Turns reflected scenario values into JSON and prints JSON as one line. ToJson visits the value's
 * type and hands a component to FieldsJson, which calls ToJson again for each field it can read. A
 * component held in a field is cut down to type and path, so that recursion does not follow
 * references.
 */
#include "app/scenario/JsonOut.h"

#include <cmath>

#include "engine/reflect/Bindings.h"
#include "engine/scene/GameObject.h"

namespace anvil {

namespace {
nlohmann::json ObjectJson(const GameObject& o) {
    return {{"path", o.Path()}, {"active", o.ActiveInHierarchy()}};
}

nlohmann::json FieldsJson(Component& component, int depth) {
    nlohmann::json json = nlohmann::json::object();
    for (const FieldBinding& f : component.Bindings().Fields()) {
        // A field without a getter cannot be read and is left out.
        if (!f.get) continue;
        Value v = f.get(component);
        // Referenced components print briefly so cycles end.
        if (auto c = std::get_if<Component*>(&v); c && *c)
            json[f.name] = {{"type", std::string((*c)->TypeName())}, {"path", (*c)->Object().Path()}};
        else if (f.references && std::holds_alternative<std::monostate>(v))
            continue;  // reference slots without a value of their own
        else
            json[f.name] = ToJson(v, depth + 1);
    }
    return json;
}
}  // namespace

nlohmann::json ToJson(const Value& value, int depth) {
    struct Visitor {
        int depth;
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(int64_t n) const { return n; }
        nlohmann::json operator()(double d) const {
            // JSON has no way to write NaN or infinity, so both become null.
            if (!std::isfinite(d)) return nullptr;
            // Floats held in single precision print without float noise.
            float f = static_cast<float>(d);
            // The float 0.1 widens to 0.10000000149011612, which survives the round trip through
            // float, so it is printed to seven digits and read back as 0.1. The double 0.1 does
            // not survive it and is returned unchanged.
            if (static_cast<double>(f) == d) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.7g", f);
                return std::strtod(buf, nullptr);
            }
            return d;
        }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(Component* c) const {
            if (!c) return nullptr;
            nlohmann::json json = FieldsJson(*c, depth);
            // Written after the fields, so these two keys replace any field named "type" or
            // "object".
            json["type"] = std::string(c->TypeName());
            json["object"] = ObjectJson(c->Object());
            return json;
        }
        nlohmann::json operator()(GameObject* o) const { return o ? ObjectJson(*o) : nlohmann::json(nullptr); }
    };
    return std::visit(Visitor{depth}, value);
}

std::string Dump(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace anvil
