/*
 * Replaces a pattern's first {0} with the id; a pattern without one comes back unchanged.
 */
#include "game/persistence/KeyTable.h"

namespace anvil::game {

std::string FormatKey(std::string_view pattern, int32_t id) {
    std::string key(pattern);
    if (auto at = key.find("{0}"); at != std::string::npos) key.replace(at, 3, std::to_string(id));
    return key;
}

}  // namespace anvil::game
