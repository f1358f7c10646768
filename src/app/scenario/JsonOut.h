#pragma once
// Scenario values as JSON: a component prints as an object of its fields, a
// scene object as {"path": ..., "active": ...}.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/Value.h"

namespace anvil {

nlohmann::json ToJson(const Value& value, int depth = 0);

// One line of output. Text that is not valid UTF-8 (a script's own bytes, a
// stored string) is printed with U+FFFD in place of the bad bytes.
std::string Dump(const nlohmann::json& json);

}  // namespace anvil
