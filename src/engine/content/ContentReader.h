#pragma once
// The one way content files are read: JSON, checked once at start. Every
// error names the file and the entry, and every field of an entry must be
// read by the code that reads the entry, so a misspelt field is an error too.
// A field whose name starts with "_" is a note for the people who edit the
// file and is not read.
//
//   std::vector<Row> rows = ReadContentFile(path, [](ContentEntry& file) {
//       std::vector<Row> out;
//       file.ForEach("rows", [&](ContentEntry& row) {
//           out.push_back({row.Text("name"), row.Int("price", 1, 1'000'000)});
//       });
//       return out;
//   });
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace anvil {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses `path`; throws ContentError naming the file when it is missing or is not valid JSON.
nlohmann::json ParseContentFile(const std::string& path);

// One object of a content file and where it sits ("content/craft.json: row 3 'Iron Dagger'").
class ContentEntry {
public:
    ContentEntry(const nlohmann::json& value, std::string where);

    const std::string& Where() const { return where_; }
    [[noreturn]] void Fail(const std::string& problem) const;
    bool Has(const char* field) const;
    // The names of the entry's fields, for maps of names to values (notes excluded).
    std::vector<std::string> FieldNames() const;

    std::string Text(const char* field);  // a non-empty text
    std::string TextOr(const char* field, std::string fallback);
    int Int(const char* field, int min, int max);
    int IntOr(const char* field, int min, int max, int fallback);
    float Number(const char* field, float min, float max);
    float NumberOr(const char* field, float min, float max, float fallback);
    bool BoolOr(const char* field, bool fallback);
    // A list of exactly `count` numbers, each within [min, max].
    std::vector<float> Numbers(const char* field, size_t count, float min, float max);
    // One of the named values.
    template <class E>
    E Choice(const char* field, std::initializer_list<std::pair<const char*, E>> choices);
    // The raw value, for forms read by code of their own (marks it read).
    const nlohmann::json& Raw(const char* field);

    // Reads each object of the list `field` (at least `minCount`); an entry is
    // named "<field> <index>", with its "name" when it has one.
    template <class F>
    void ForEach(const char* field, F&& read, size_t minCount = 0);
    // Reads each entry of the object `field`, a map of names to objects; an
    // entry is named "<field> 'name'" and `read` gets the name too.
    template <class F>
    void ForEachNamed(const char* field, F&& read);
    // The entries of the list `field`, for readers that go over them more
    // than once; the caller finishes each.
    std::vector<ContentEntry> Entries(const char* field, size_t minCount = 0);
    // Reads the object `field`.
    template <class F>
    auto Object(const char* field, F&& read);
    // Refuses any field that nothing read.
    void Finish() const;

private:
    const nlohmann::json& Need(const char* field);

    const nlohmann::json& value_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

// Runs `read` on `entry`, then refuses what it left unread; returns what `read` returns.
template <class F>
auto ReadAndFinish(ContentEntry& entry, F&& read) {
    if constexpr (std::is_void_v<decltype(read(entry))>) {
        read(entry);
        entry.Finish();
    } else {
        auto result = read(entry);
        entry.Finish();
        return result;
    }
}

// Reads the whole file through `read`, which gets its top object.
template <class F>
auto ReadContentFile(const std::string& path, F&& read) {
    nlohmann::json document = ParseContentFile(path);
    ContentEntry top(document, path);
    return ReadAndFinish(top, read);
}

template <class E>
E ContentEntry::Choice(const char* field, std::initializer_list<std::pair<const char*, E>> choices) {
    std::string text = Text(field);
    std::string names;
    for (const auto& [name, value] : choices) {
        if (text == name) return value;
        names += names.empty() ? name : std::string(", ") + name;
    }
    Fail("'" + std::string(field) + "' is '" + text + "'; use one of " + names);
}

template <class F>
void ContentEntry::ForEach(const char* field, F&& read, size_t minCount) {
    for (ContentEntry& entry : Entries(field, minCount)) ReadAndFinish(entry, read);
}

template <class F>
void ContentEntry::ForEachNamed(const char* field, F&& read) {
    ContentEntry map(Need(field), where_ + ": " + field);
    std::string singular = field;
    if (singular.size() > 1 && singular.back() == 's') singular.pop_back();
    for (const std::string& name : map.FieldNames()) {
        ContentEntry entry(map.Need(name.c_str()), where_ + ": " + singular + " '" + name + "'");
        read(name, entry);
        entry.Finish();
    }
}

template <class F>
auto ContentEntry::Object(const char* field, F&& read) {
    ContentEntry entry(Need(field), where_ + ": " + field);
    return ReadAndFinish(entry, read);
}

}  // namespace anvil
