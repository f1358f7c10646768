#pragma once
// A small scene that shows what the engine draws and how it takes taps: a
// spinning shaded solid, a label, a button that counts its taps and a
// scrolling list of rows. Used to check the window and the scenario driver.
namespace anvil {
class Scene;
}
namespace anvil::game {
struct GameContent;
}

namespace anvil::app {

void BuildShowcase(anvil::Scene& scene, const game::GameContent& content);

}  // namespace anvil::app
