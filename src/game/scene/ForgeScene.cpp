#include "game/scene/ForgeScene.h"

namespace anvil::game {

void BuildForgeScene(Scene& scene, const GameContent& content) {
    BuildAudio(scene, content);
    ForgeRoom room = BuildRoom(scene, content);
    UiRect& canvas = BuildInterfaceRoot(scene);
    BuildEconomy(scene, content, canvas, room);
    BuildCraftPanel(scene, content, canvas);
}

}  // namespace anvil::game
