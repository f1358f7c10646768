#pragma once
// The skin counters: which decoration look the era's room and dungeon show,
// and how many extra enemy looks the dungeon may use. Both are kept in the
// store whenever they change.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class ParticleBurst;
}

namespace anvil::game {

class SkinsManager : public ComponentOf<SkinsManager> {
public:
    static constexpr std::string_view kTypeName = "SkinsManager";
    static inline SkinsManager* Instance = nullptr;

    int32_t currentSkinIndex = 0;
    int32_t dungeonEnemySkinCount = 0;
    std::vector<ParticleBurst*> particles;
    std::vector<GameObject*> skins;
    std::vector<GameObject*> dungeonSkins;

    void Initialization(const std::vector<GameObject*>& newSkins, const std::vector<GameObject*>& newDungeonSkins);
    // Shows the look of currentSkinIndex (the last look when there are fewer), with a burst when asked.
    void ChangeSkin(bool needShowParticles);
    void ChangeSkin(int32_t skinIndex);
    void AddEnemySkin();
    void SaveData();

    void OnCreate() override;
    static void Bind(Binder<SkinsManager> b);
};

}  // namespace anvil::game
