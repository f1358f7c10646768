#include "app/scenario/JsonOut.h"

#include <cmath>

#include "engine/reflect/Describe.h"
#include "engine/scene/GameObject.h"

namespace anvil {

namespace {
nlohmann::json ObjectJson(const GameObject& o) {
    return {{"path", o.Path()}, {"active", o.ActiveInHierarchy()}};
}

class FieldCollector : public Describer {
public:
    explicit FieldCollector(int depth) : depth_(depth) {}
    void OnField(std::string_view name, FieldAccess access) override {
        Value v = access.get();
        // Referenced components print briefly so cycles end.
        if (auto c = std::get_if<Component*>(&v); c && *c)
            json[std::string(name)] = {{"type", std::string((*c)->TypeName())}, {"path", (*c)->Object().Path()}};
        else
            json[std::string(name)] = ToJson(v, depth_ + 1);
    }
    nlohmann::json json = nlohmann::json::object();

private:
    int depth_;
};
}  // namespace

nlohmann::json ToJson(const Value& value, int depth) {
    struct Visitor {
        int depth;
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(int64_t n) const { return n; }
        nlohmann::json operator()(double d) const {
            if (!std::isfinite(d)) return nullptr;
            // Floats held in single precision print without float noise.
            float f = static_cast<float>(d);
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
            FieldCollector collector(depth);
            c->Describe(collector);
            collector.json["type"] = std::string(c->TypeName());
            collector.json["object"] = ObjectJson(c->Object());
            return collector.json;
        }
        nlohmann::json operator()(GameObject* o) const { return o ? ObjectJson(*o) : nlohmann::json(nullptr); }
    };
    return std::visit(Visitor{depth}, value);
}

std::string Dump(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace anvil
