#pragma once
// A whole store as one line of text, to copy between machines:
//   "ANVIL1." + base64(zlib(JSON of every key, kind and value)) + "." + CRC-32 of the middle, 8 hex digits
// Decoding checks the form, the version and the checksum, and that each
// value is of the kind it names; which keys belong in a save is the game's
// to check.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace anvil {

inline constexpr int kSaveTextVersion = 1;

struct SaveTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string EncodeSaveText(const PreferenceStore::Values& values);
// Throws SaveTextError with a message for the player.
PreferenceStore::Values DecodeSaveText(std::string_view text);

}  // namespace anvil
