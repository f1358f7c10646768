/*
 * Looks up a component class's fields and operations by a linear scan on the name, and ties an
 * operation to one component so that later calls need no scan.
 */
#include "engine/reflect/Bindings.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace anvil {

const FieldBinding* ClassBindings::FindField(std::string_view name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const FieldBinding& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

const OperationBinding* ClassBindings::FindOperation(std::string_view name) const {
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [&](const OperationBinding& o) { return o.name == name; });
    return it == operations_.end() ? nullptr : &*it;
}

void ClassBindings::VisitReferences(Component& component, ReferenceVisitor& visitor) const {
    // Only fields with a `references` function are listed here; calling an empty std::function
    // would throw.
    for (size_t i : referenceFields_) fields_[i].references(component, visitor);
}

void ClassBindings::AddField(FieldBinding field) {
    // Names inherited through Base::Bind share this table, as does "enabled", so a derived class
    // cannot reuse them.
    if (FindField(field.name)) throw BindingError("the field '" + field.name + "' is bound twice");
    // Taken before the append, the size is the new field's index: 2 for the third field.
    if (field.references) referenceFields_.push_back(fields_.size());
    fields_.push_back(std::move(field));
}

void ClassBindings::AddOperation(OperationBinding operation) {
    if (FindOperation(operation.name)) throw BindingError("the operation '" + operation.name + "' is bound twice");
    operations_.push_back(std::move(operation));
}

BoundOperation BindOperation(Component& target, std::string_view name) {
    const OperationBinding* op = target.Bindings().FindOperation(name);
    if (!op) {
        std::string where = target.HasObject() ? target.Object().Path() : std::string("(no object)");
        throw BindingError(where + ": " + std::string(target.TypeName()) + " has no operation '" + std::string(name) +
                           "'");
    }
    // The result points at the component and the table's entry, so both must outlive it.
    return BoundOperation(target, *op);
}

}  // namespace anvil
