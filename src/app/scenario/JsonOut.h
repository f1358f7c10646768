#pragma once
// Scenario values as JSON: a component prints as an object of its fields, a
// scene object as {"path": ..., "active": ...}.
#include <nlohmann/json.hpp>

#include "engine/reflect/Value.h"

namespace anvil {

nlohmann::json ToJson(const Value& value, int depth = 0);

}  // namespace anvil
