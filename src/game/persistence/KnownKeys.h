#pragma once
// Every key a save may hold, with the one kind it holds: what an imported
// save is checked against. A key the game writes must be listed here, or a
// save holding it cannot be imported.
#include <optional>
#include <span>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace anvil::game {

struct KnownKey {
    std::string_view pattern;  // "{0}" stands for a decimal id without leading zeros
    PreferenceStore::Kind kind;
};

std::span<const KnownKey> KnownKeys();

// The kind the key must hold; none for a key no entry matches.
std::optional<PreferenceStore::Kind> KnownKindOf(std::string_view key);

}  // namespace anvil::game
