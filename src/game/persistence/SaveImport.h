#pragma once
// What an imported save must be: readable save text (see SaveText.h) whose
// every key is one the game knows, holding that key's kind. And what it
// holds, in a few words for the player before it replaces anything.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"

namespace anvil::game {

struct SaveSummary {
    int64_t money = 0;
    int32_t rate = 0;
    int32_t dungeonLevel = 0;
    int32_t rowsFinished = 0;
};

struct CheckedSave {
    PreferenceStore::Values values;
    SaveSummary summary;
};

// Throws SaveTextError with a message for the player; changes nothing.
CheckedSave CheckSaveText(std::string_view text);
SaveSummary Summarize(const PreferenceStore::Values& values);
// "Money 1.5K, income 20/s, dungeon level 3, 2 wares finished"
std::string SummaryText(const SaveSummary& summary);

// Keeps the current store as a backup (none for a store that keeps nothing),
// then replaces every key with the save's. Throws std::runtime_error when
// the backup cannot be made, before anything is replaced.
void ReplaceStoreWith(PreferenceStore& store, const PreferenceStore::Values& values);

// The data folder's file that export writes and file import reads; empty for a store that keeps nothing.
std::string SaveTextFileBeside(const std::string& storePath);

}  // namespace anvil::game
