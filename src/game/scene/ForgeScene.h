#pragma once
// The forge: the room, the money at the top, the customer, the craft panel.
namespace anvil {
class Scene;
class GameObject;
class UiRect;
}  // namespace anvil

namespace anvil::game {

struct GameContent;

// Builds the whole scene; the order of the parts is the order of creation.
void BuildForgeScene(Scene& scene, const GameContent& content);

// The parts, each in its own file.
struct ForgeRoom {
    GameObject* smith = nullptr;       // carries the customer's controller and the smith's animator
    GameObject* swordOnAnvil = nullptr;
    GameObject* sparks = nullptr;
};
void BuildAudio(Scene& scene, const GameContent& content);
ForgeRoom BuildRoom(Scene& scene, const GameContent& content);
// The interface canvas; returns its root rect.
UiRect& BuildInterfaceRoot(Scene& scene);
void BuildEconomy(Scene& scene, const GameContent& content, UiRect& canvas, const ForgeRoom& room);
void BuildCraftPanel(Scene& scene, const GameContent& content, UiRect& canvas);

}  // namespace anvil::game
