/*
 * Translates between ease curves and their written names through one table, searched from the top
 * in both directions. Lookup by name compacts both sides first, so case and separators make no
 * difference.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <string>
#include <utility>

namespace anvil {

namespace {

// A new Ease needs a row here and a larger count; without the row, EaseName gives "linear" for it.
constexpr std::array<std::pair<Ease, std::string_view>, 14> kNames{{
    {Ease::Linear, "linear"},
    {Ease::InQuad, "in-quad"},
    {Ease::OutQuad, "out-quad"},
    {Ease::InOutQuad, "in-out-quad"},
    {Ease::InCubic, "in-cubic"},
    {Ease::OutCubic, "out-cubic"},
    {Ease::InOutCubic, "in-out-cubic"},
    {Ease::InBack, "in-back"},
    {Ease::OutBack, "out-back"},
    {Ease::InOutBack, "in-out-back"},
    {Ease::OutBounce, "out-bounce"},
    {Ease::InSine, "in-sine"},
    {Ease::OutSine, "out-sine"},
    {Ease::InOutSine, "in-out-sine"},
}};

// Lower case letters only, so "In-Out_Back" and "inoutback" compare equal.
std::string Compact(std::string_view name) {
    // One character outside letters and separators, such as a digit, empties the whole result,
    // which EaseFromName takes as no match.
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (c >= 'a' && c <= 'z') out.push_back(c);
        else if (c != '-' && c != '_' && c != ' ') return {};
    }
    return out;
}

}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
    std::string wanted = Compact(name);
    if (wanted.empty()) return std::nullopt;
    for (const auto& [ease, written] : kNames) {
        if (Compact(written) == wanted) return ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, written] : kNames) {
        if (e == ease) return written;
    }
    return "linear";
}

}  // namespace anvil
