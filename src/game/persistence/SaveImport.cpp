/*
 * Checks save text, sums it up for the player and puts it in place of the store's contents.
 * CheckSaveText decodes the text, tests every entry against the known keys and only then builds
 * the summary, so a caller gets either a complete CheckedSave or an exception. ReplaceStoreWith
 * does no checking of its own; pass it values that have been through CheckSaveText.
 */
#include "game/persistence/SaveImport.h"

#include <charconv>
#include <filesystem>

#include "engine/store/SaveText.h"
#include "engine/store/StoreBackups.h"
#include "game/common/PanelItemState.h"
#include "game/economy/FormatNumsHelper.h"
#include "game/persistence/KeyTable.h"
#include "game/persistence/KnownKeys.h"

namespace anvil::game {

namespace {

const char* KindName(PreferenceStore::Kind kind) {
    switch (kind) {
    case PreferenceStore::Kind::Int: return "an int";
    case PreferenceStore::Kind::Float: return "a float";
    default: return "a string";
    }
}

// Returns null both for a missing key and for a value of another type, so Summarize simply keeps
// its defaults. The pointer refers into the map and lasts only as long as that entry.
template <class T>
const T* Held(const PreferenceStore::Values& values, std::string_view key) {
    auto found = values.find(std::string(key));
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

CheckedSave CheckSaveText(std::string_view text) {
    CheckedSave save{DecodeSaveText(text), {}};
    for (const auto& [key, value] : save.values) {
        const std::optional<PreferenceStore::Kind> kind = KnownKindOf(key);
        if (!kind) throw SaveTextError("the save holds the key \"" + key + "\", which this game does not know");
        // Compares the enum's number with the variant's index, so Kind must list its members in
        // the same order as the alternatives of the stored value.
        if (static_cast<size_t>(*kind) != value.index())
            throw SaveTextError("the save's key \"" + key + "\" should hold " + KindName(*kind) + ", not " +
                                KindName(static_cast<PreferenceStore::Kind>(value.index())));
    }
    save.summary = Summarize(save.values);
    return save;
}

SaveSummary Summarize(const PreferenceStore::Values& values) {
    SaveSummary summary;
    if (const int32_t* money = Held<int32_t>(values, FormatKey(keys::kMoneyCountInt, 0))) summary.money = *money;
    // The text count goes second because it can exceed an int: 2147483647 in the int key and
    // "5000000000" in the text give 5000000000. Text that does not parse to its end, such as
    // "12x", leaves the int count standing.
    if (const std::string* full = Held<std::string>(values, keys::kMoneyCountText)) {
        int64_t parsed = 0;
        auto [end, error] = std::from_chars(full->data(), full->data() + full->size(), parsed);
        if (error == std::errc() && end == full->data() + full->size()) summary.money = parsed;
    }
    if (const int32_t* rate = Held<int32_t>(values, FormatKey(keys::kMoneyPerSecond, 0))) summary.rate = *rate;
    if (const int32_t* level = Held<int32_t>(values, FormatKey(keys::kDungeonManagerLevel, 0))) summary.dungeonLevel = *level;
    for (const auto& [key, value] : values) {
        const int32_t* state = std::get_if<int32_t>(&value);
        // Counts craft rows by key shape instead of by id, so rows of any number are included.
        if (state && *state == static_cast<int32_t>(PanelItemState::Collapsed) && key.starts_with("PanelItem") &&
            key.ends_with("State"))
            ++summary.rowsFinished;
    }
    return summary;
}

std::string SummaryText(const SaveSummary& summary) {
    // The stored level counts from 0 and the shown one from 1: a stored 2 reads as level 3.
    return "Money " + FormatNumsHelper::FormatNum(summary.money) + ", income " + FormatNumsHelper::FormatNum(summary.rate) +
           "/s, dungeon level " + std::to_string(summary.dungeonLevel + 1) + ", " + std::to_string(summary.rowsFinished) +
           (summary.rowsFinished == 1 ? " ware" : " wares") + " finished";
}

void ReplaceStoreWith(PreferenceStore& store, const PreferenceStore::Values& values) {
    MakeBackup(store);
    store.ReplaceAll(values);
    store.Flush();
}

std::string SaveTextFileBeside(const std::string& storePath) {
    // Neither of these paths names a file on disk, so there is no folder to write beside. A bare
    // file name has an empty parent path and gives a relative result.
    if (storePath.empty() || storePath == ":memory:") return "";
    return (std::filesystem::path(storePath).parent_path() / "anvilheart-save.txt").string();
}

}  // namespace anvil::game
