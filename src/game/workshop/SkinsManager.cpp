/*
 * Chooses which decoration look is active in the room and the dungeon, and keeps that choice and
 * the enemy skin count in the store. OnCreate reads the two numbers, and Initialization later
 * supplies the current era's looks and applies the index to them.
 */
#include "game/workshop/SkinsManager.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/world/Visuals.h"
#include "game/persistence/KeyTable.h"

namespace anvil::game {

namespace {
void ShowLook(const std::vector<GameObject*>& looks, int32_t index) {
    // With no looks the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (looks.empty()) return;
    const size_t shown = static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(looks.size()) - 1));
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i]) looks[i]->SetActive(i == shown);
}
}  // namespace

void SkinsManager::OnCreate() {
    if (PreferenceStore* store = GetScene().Store()) {
        // A negative stored number is raised to 0. Nothing is shown yet, as that waits for
        // Initialization or ChangeSkin.
        currentSkinIndex = std::max(store->GetInt(std::string(keys::kSkinIndex)), 0);
        dungeonEnemySkinCount = std::max(store->GetInt(std::string(keys::kEnemySkinCount)), 0);
    }
}

void SkinsManager::Initialization(const std::vector<GameObject*>& newSkins, const std::vector<GameObject*>& newDungeonSkins) {
    skins = newSkins;
    dungeonSkins = newDungeonSkins;
    ChangeSkin(false);
}

// Each list limits the index for itself: index 3 with four room looks and two dungeon looks shows
// 3 and 1. currentSkinIndex stays 3, so a longer list supplied later can still show it.
void SkinsManager::ChangeSkin(bool needShowParticles) {
    ShowLook(skins, currentSkinIndex);
    ShowLook(dungeonSkins, currentSkinIndex);
    if (needShowParticles)
        for (ParticleBurst* p : particles)
            if (p) p->Play();
}

// The integer overload stores and saves the index before the bool overload shows it with
// particles.
void SkinsManager::ChangeSkin(int32_t skinIndex) {
    currentSkinIndex = std::max(skinIndex, 0);
    SaveData();
    ChangeSkin(true);
}

void SkinsManager::AddEnemySkin() {
    ++dungeonEnemySkinCount;
    SaveData();
}

void SkinsManager::SaveData() {
    if (PreferenceStore* store = GetScene().Store()) {
        store->SetInt(std::string(keys::kSkinIndex), currentSkinIndex);
        store->SetInt(std::string(keys::kEnemySkinCount), dungeonEnemySkinCount);
    }
}

void SkinsManager::Bind(Binder<SkinsManager> b) {
    b.Field("currentSkinIndex", &SkinsManager::currentSkinIndex);
    b.Field("dungeonEnemySkinCount", &SkinsManager::dungeonEnemySkinCount);
    b.Field("particles", &SkinsManager::particles);
    b.Field("skins", &SkinsManager::skins);
    b.Field("dungeonSkins", &SkinsManager::dungeonSkins);
    // ChangeSkin is overloaded, so lambdas pick the version; the cast selects the integer one.
    b.OpInt("ChangeSkin", [](SkinsManager& s, int index) { s.ChangeSkin(static_cast<int32_t>(index)); });
    b.Op("ChangeSkinWithParticles", [](SkinsManager& s) { s.ChangeSkin(true); });
    b.Op("AddEnemySkin", &SkinsManager::AddEnemySkin);
    b.Op("SaveData", &SkinsManager::SaveData);
}

}  // namespace anvil::game
