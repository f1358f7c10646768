#pragma once
// While the fighter fights a boss, the boss's name and health show in the
// band at the top of the screen: the boss stands too tall for the bar over
// its head to stay in view.
#include <cstdint>

#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
}  // namespace anvil

namespace anvil::game {

class DungeonBoss;
class DungeonEnemy;

class BossBanner : public ComponentOf<BossBanner> {
public:
    static constexpr std::string_view kTypeName = "BossBanner";

    GameObject* banner = nullptr;
    Label* nameText = nullptr;
    Image* healthFill = nullptr;
    Label* healthText = nullptr;

    void OnFrame() override;
    static void Bind(Binder<BossBanner> b);

private:
    // Out of line, so a frame without a boss is only the look for one.
    [[gnu::noinline]] void Show(const DungeonEnemy& boss, const DungeonBoss& b);
    uint64_t notBoss_ = UINT64_MAX;  // the id of the last enemy fought that is no boss
};

}  // namespace anvil::game
