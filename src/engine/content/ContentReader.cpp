/*
 * Loads JSON content files and reads checked values out of their objects, reporting bad content as
 * a ContentError that names the place. The getters that return a field's value go through Need,
 * which notes the field in `read_`; Finish then rejects fields not noted there. It must therefore
 * run after all the reads of an entry, and separately for each entry that Entries returns, since
 * each keeps its own record.
 */
#include "engine/content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace anvil {

namespace {
std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// "line L" of the first place `token` appears in `text`, for errors the JSON
// reader reports without a position.
std::string LineOf(const std::string& text, const std::string& token) {
    const std::size_t at = token.empty() ? std::string::npos : text.find(token);
    if (at == std::string::npos) return "somewhere";
    return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The quoted text in a message such as "number overflow parsing '1e400'".
std::string QuotedIn(const std::string& message) {
    // Without a pair of quotes the result is empty, and LineOf then answers "somewhere".
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}

// Stream output drops trailing zeros: 0.5 shows as 0.5, where std::to_string gives 0.500000.
std::string Show(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}
}  // namespace

nlohmann::json ParseContentFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path + ": cannot be opened; is the content folder in place?");
    std::stringstream text;
    text << in.rdbuf();
    // Kept as a string so that LineOf can search it if parsing fails on a number.
    const std::string content = text.str();
    // parse_error derives from json::exception, so its handler has to come first to be reached.
    try {
        return nlohmann::json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(path + ": not valid JSON (" + e.what() + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the reader's range arrives without a position.
        const std::string number = QuotedIn(e.what());
        throw ContentError(path + ": " + LineOf(content, number) + ": the number " +
                           (number.empty() ? std::string() : number + " ") + "is too large to read (" + e.what() + ")");
    }
}

ContentEntry::ContentEntry(const nlohmann::json& value, std::string where) : value_(value), where_(std::move(where)) {
    if (!value_.is_object()) Fail(std::string("expected an object, got ") + value_.type_name());
}

void ContentEntry::Fail(const std::string& problem) const { throw ContentError(where_ + ": " + problem); }

// Does not count as reading the field. A field set to null is present, so the Or getters check it
// and fail instead of using their fallback.
bool ContentEntry::Has(const char* field) const { return value_.contains(field); }

std::vector<std::string> ContentEntry::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& item : value_.items())
        if (!item.key().starts_with('_')) names.push_back(item.key());
    return names;
}

const nlohmann::json& ContentEntry::Need(const char* field) {
    auto it = value_.find(field);
    if (it == value_.end()) Fail(Quoted(field) + " is missing");
    read_.insert(field);
    return *it;
}

// Checks presence only; the type, and unknown fields inside the value, are left to the caller.
const nlohmann::json& ContentEntry::Raw(const char* field) { return Need(field); }

std::string ContentEntry::Text(const char* field) {
    const auto& v = Need(field);
    // The type test must come first, as get_ref throws on a value that is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(Quoted(field) + " must be a non-empty text");
    return v.get<std::string>();
}

std::string ContentEntry::TextOr(const char* field, std::string fallback) {
    return Has(field) ? Text(field) : std::move(fallback);
}

int ContentEntry::Int(const char* field, int min, int max) {
    const auto& v = Need(field);
    // 1.0 and 1e3 are stored as floating point and so are refused.
    if (!v.is_number_integer()) Fail(Quoted(field) + " must be a whole number");
    // Unsigned values above the signed range compare as out of range too.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max))
        Fail(Quoted(field) + " is " + v.dump() + ", outside " + std::to_string(min) + " to " + std::to_string(max));
    // Large unsigned values have to be gone by now: 18446744073709551615 would turn into -1 here
    // and pass a range that includes -1.
    int64_t n = v.get<int64_t>();
    if (n < min || n > max)
        Fail(Quoted(field) + " is " + std::to_string(n) + ", outside " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(n);
}

int ContentEntry::IntOr(const char* field, int min, int max, int fallback) {
    return Has(field) ? Int(field, min, max) : fallback;
}

float ContentEntry::Number(const char* field, float min, float max) {
    const auto& v = Need(field);
    if (!v.is_number()) Fail(Quoted(field) + " must be a number");
    double d = v.get<double>();
    // 1e39 is finite as a double but infinite as a float, so both are tested.
    if (!std::isfinite(d) || !std::isfinite(static_cast<float>(d))) Fail(Quoted(field) + " must be a finite number");
    if (d < min || d > max)
        Fail(Quoted(field) + " is " + Show(d) + ", outside " + Show(min) + " to " + Show(max));
    return static_cast<float>(d);
}

float ContentEntry::NumberOr(const char* field, float min, float max, float fallback) {
    return Has(field) ? Number(field, min, max) : fallback;
}

bool ContentEntry::BoolOr(const char* field, bool fallback) {
    if (!Has(field)) return fallback;
    const auto& v = Need(field);
    if (!v.is_boolean()) Fail(Quoted(field) + " must be true or false");
    return v.get<bool>();
}

std::vector<float> ContentEntry::Numbers(const char* field, size_t count, float min, float max) {
    const auto& v = Need(field);
    // The length must match exactly, so callers can count on `count` values in the result.
    if (!v.is_array() || v.size() != count) Fail(Quoted(field) + " must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const auto& n : v) {
        if (!n.is_number() || !std::isfinite(n.get<double>())) Fail(Quoted(field) + " must hold finite numbers only");
        double d = n.get<double>();
        if (d < min || d > max)
            Fail(Quoted(field) + " holds " + Show(d) + ", outside " + Show(min) + " to " +
                 Show(max));
        out.push_back(static_cast<float>(d));
    }
    return out;
}

std::vector<ContentEntry> ContentEntry::Entries(const char* field, size_t minCount) {
    const auto& list = Need(field);
    if (!list.is_array()) Fail(Quoted(field) + " must be a list");
    if (list.size() < minCount)
        Fail(Quoted(field) + " must hold at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries"));
    std::vector<ContentEntry> out;
    out.reserve(list.size());
    // Names one element in messages: item 0 of "waves" becomes "wave 0", with its name added when
    // it has one.
    std::string singular = field;
    if (singular.size() > 1 && singular.back() == 's') singular.pop_back();
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = where_ + ": " + singular + " " + std::to_string(i);
        const auto& e = list[i];
        // On a const object, [] needs an existing key, so contains comes first. This look does not
        // mark "name" as read.
        if (e.is_object() && e.contains("name") && e["name"].is_string()) where += " '" + e["name"].get<std::string>() + "'";
        out.emplace_back(e, std::move(where));
    }
    return out;
}

// Catches a misspelt optional field, whose Or getter would otherwise quietly take the fallback.
// Names starting with an underscore pass, just as FieldNames skips them.
void ContentEntry::Finish() const {
    for (const auto& item : value_.items())
        if (!item.key().starts_with('_') && !read_.contains(item.key())) Fail("unknown field " + Quoted(item.key()));
}

}  // namespace anvil
