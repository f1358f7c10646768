#pragma once
// The looks of a bought row as data: which parts each look switches on, off
// or leaves as they are, the name it shows and the row's size. Craft,
// booster, dungeon-upgrade, workshop and hub rows each keep a table of their
// looks and show one with ShowRowLook.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace anvil {
class GameObject;
class Label;
}  // namespace anvil

namespace anvil::game {

enum class RowPart : uint8_t { Conditions, Blur, UnknownSign, ProgressBar, BuyButton, CompletedSign, Icon, ActivateButton };
inline constexpr size_t kRowPartCount = 8;

enum class Switch : uint8_t { Leave, On, Off };

struct RowLook {
    std::array<Switch, kRowPartCount> parts{};  // indexed by RowPart
    // The name label's text: nullopt leaves it, "" writes the row's own name.
    std::optional<std::string_view> nameText;
    std::optional<Vec2> size;  // the row's own rectangle
};

// The row's scene objects, by part; a missing one is skipped.
struct RowParts {
    std::array<GameObject*, kRowPartCount> objects{};
    Label* name = nullptr;
    GameObject* row = nullptr;  // carries the rectangle the size applies to

    GameObject*& operator[](RowPart part) { return objects[static_cast<size_t>(part)]; }
};

void ShowRowLook(const RowLook& look, const RowParts& parts, std::string_view rowName);

// The parts of a row whose fields carry the usual names (itemConditionsGO,
// blurPanel, unknownSign, progressBar, buyButton, completedSign, itemIcon,
// activateButton, itemNameText); a row without one of them leaves it out.
template <class Row>
RowParts PartsOf(Row& row) {
    RowParts parts;
    if constexpr (requires { row.itemConditionsGO; }) parts[RowPart::Conditions] = row.itemConditionsGO;
    if constexpr (requires { row.blurPanel; }) parts[RowPart::Blur] = row.blurPanel;
    if constexpr (requires { row.unknownSign; }) parts[RowPart::UnknownSign] = row.unknownSign;
    if constexpr (requires { row.progressBar; }) parts[RowPart::ProgressBar] = row.progressBar;
    if constexpr (requires { row.buyButton; }) parts[RowPart::BuyButton] = row.buyButton;
    if constexpr (requires { row.completedSign; }) parts[RowPart::CompletedSign] = row.completedSign;
    if constexpr (requires { row.itemIcon; }) parts[RowPart::Icon] = row.itemIcon;
    if constexpr (requires { row.activateButton; }) parts[RowPart::ActivateButton] = row.activateButton;
    parts.name = row.itemNameText;
    parts.row = &row.Object();
    return parts;
}

}  // namespace anvil::game
