/*
 * Looks up one declaration by running the component's whole Describe against a collector that
 * keeps the first entry with the wanted name. No match gives an empty optional. Nothing is cached,
 * so each lookup repeats the full Describe.
 */
#include "engine/reflect/Lookup.h"

#include "engine/scene/Component.h"

namespace anvil {

namespace {
class Finder : public Describer {
public:
    explicit Finder(std::string_view name) : name_(name) {}
    void OnField(std::string_view name, FieldAccess access) override {
        if (name == name_ && !field) field = std::move(access);
    }
    void OnOp(std::string_view name, Operation op) override {
        if (name == name_ && !operation) operation = std::move(op);
    }
    std::optional<FieldAccess> field;
    std::optional<Operation> operation;

private:
    // Views the caller's characters; a Finder lives only as long as the lookup call.
    std::string_view name_;
};
}  // namespace

std::optional<FieldAccess> FindField(Component& component, std::string_view name) {
    Finder f(name);
    component.Describe(f);
    return std::move(f.field);
}

std::optional<Operation> FindOperation(Component& component, std::string_view name) {
    Finder f(name);
    component.Describe(f);
    return std::move(f.operation);
}

}  // namespace anvil
