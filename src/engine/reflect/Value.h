#pragma once
// A value read from or written to a reflected field, as the scenario driver
// and the scene's bindings see it.
#include <cstdint>
#include <string>
#include <variant>

namespace anvil {

class Component;
class GameObject;

using Value = std::variant<std::monostate, bool, int64_t, double, std::string, Component*, GameObject*>;

std::string ValueToText(const Value& v);  // short human form, for messages

}  // namespace anvil
