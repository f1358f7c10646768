/*
 * Reads a JSON file into memory, parses it, and hands out its fields through typed checks that
 * throw ContentError. ReadContentFile turns the parser's own exceptions into that one type, using
 * QuotedIn and LineOf to place a number the parser rejects. The typed readers go through Require
 * first, so a missing field is reported the same way for each of them. Nothing is kept between
 * calls.
 */
#include "game/content/ContentFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace anvil::game {

namespace {
// "line L" of the first place `token` appears in `text`, for errors the JSON
// reader reports without a position.
std::string LineOf(const std::string& text, const std::string& token) {
    const std::size_t at = token.empty() ? std::string::npos : text.find(token);
    if (at == std::string::npos) return "somewhere";
    return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The quoted text in a message such as "number overflow parsing '1e400'".
std::string QuotedIn(const std::string& message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}
}  // namespace

nlohmann::json ReadContentFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot be opened; is the content folder in place?");
    std::stringstream text;
    text << in.rdbuf();
    // The whole text is kept so that lines can still be counted after a failed parse.
    const std::string content = text.str();
    try {
        return nlohmann::json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from the general exception, so it has to be caught first; its
        // message already carries the position.
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the reader's range arrives without a position.
        const std::string number = QuotedIn(e.what());
        throw ContentError(path + ": " + LineOf(content, number) + ": the number " +
                           (number.empty() ? std::string() : number + " ") + "is too large to read (" + e.what() +
                           ")");
    }
}

const nlohmann::json& Require(const nlohmann::json& entry, const char* field, const std::string& where) {
    if (!entry.is_object() || !entry.contains(field)) throw ContentError(where + ": '" + field + "' is missing");
    // The result refers into entry, so entry must outlive it.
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
    // A number written 3.0 is stored as a float and refused here.
    if (!v.is_number_integer()) throw ContentError(where + ": '" + field + "' must be a whole number");
    // Held in 64 bits until the range is checked: 3000000000 is reported as outside the range
    // rather than narrowed to some other int.
    auto n = v.get<int64_t>();
    if (n < min || n > max)
        throw ContentError(where + ": '" + field + "' is " + std::to_string(n) + ", outside " + std::to_string(min) +
                           " to " + std::to_string(max));
    return static_cast<int>(n);
}

float RequireFloat(const nlohmann::json& entry, const char* field, const std::string& where) {
    const auto& v = Require(entry, field, where);
    if (!v.is_number() || !std::isfinite(v.get<double>())) throw ContentError(where + ": '" + field + "' must be a number");
    const double d = v.get<double>();
    // A finite double such as 1e39 can still exceed the float limit of about 3.4e38, and
    // converting it would be undefined.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw ContentError(where + ": '" + field + "' is " + v.dump() + ", too large for a float");
    return static_cast<float>(d);
}

}  // namespace anvil::game
