#include "game/content/ContentFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace anvil::game {

nlohmann::json ReadContentFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot be opened; is the content folder in place?");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    }
}

const nlohmann::json& Require(const nlohmann::json& entry, const char* field, const std::string& where) {
    if (!entry.is_object() || !entry.contains(field)) throw ContentError(where + ": '" + field + "' is missing");
    return entry.at(field);
}

std::string RequireString(const nlohmann::json& entry, const char* field, const std::string& where) {
    const auto& v = Require(entry, field, where);
    if (!v.is_string() || v.get<std::string>().empty())
        throw ContentError(where + ": '" + field + "' must be a non-empty text");
    return v.get<std::string>();
}

int RequireInt(const nlohmann::json& entry, const char* field, const std::string& where, int min, int max) {
    const auto& v = Require(entry, field, where);
    if (!v.is_number_integer()) throw ContentError(where + ": '" + field + "' must be a whole number");
    auto n = v.get<int64_t>();
    if (n < min || n > max)
        throw ContentError(where + ": '" + field + "' is " + std::to_string(n) + ", outside " + std::to_string(min) +
                           " to " + std::to_string(max));
    return static_cast<int>(n);
}

float RequireFloat(const nlohmann::json& entry, const char* field, const std::string& where) {
    const auto& v = Require(entry, field, where);
    if (!v.is_number() || !std::isfinite(v.get<double>())) throw ContentError(where + ": '" + field + "' must be a number");
    return v.get<float>();
}

}  // namespace anvil::game
