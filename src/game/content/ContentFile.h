#pragma once
// Reading the game's content files: JSON, checked once at start, every
// error naming the file and the entry.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace anvil::game {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses `path`; throws ContentError naming the file for a missing or malformed file.
nlohmann::json ReadContentFile(const std::string& path);

// Typed field access that throws ContentError("<where>: <field> ...").
const nlohmann::json& Require(const nlohmann::json& entry, const char* field, const std::string& where);
std::string RequireString(const nlohmann::json& entry, const char* field, const std::string& where);
int RequireInt(const nlohmann::json& entry, const char* field, const std::string& where, int min, int max);
float RequireFloat(const nlohmann::json& entry, const char* field, const std::string& where);

}  // namespace anvil::game
