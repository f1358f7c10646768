#pragma once
// Joins pieces of label text. (GCC 12 misreads `"literal" + std::string` at
// -O3 as an overlapping copy; appending keeps every build level quiet.)
#include <initializer_list>
#include <string>
#include <string_view>

namespace anvil::game {

inline std::string Concat(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (auto p : parts) size += p.size();
    std::string out;
    out.reserve(size);
    for (auto p : parts) out.append(p);
    return out;
}

}  // namespace anvil::game
