#pragma once
// Finding a component's declared field or operation by name.
#include <optional>
#include <string_view>

#include "engine/reflect/Describe.h"

namespace anvil {

std::optional<FieldAccess> FindField(Component& component, std::string_view name);
std::optional<Operation> FindOperation(Component& component, std::string_view name);

}  // namespace anvil
