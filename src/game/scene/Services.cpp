/*
 * Creates the SDK object with its SDKImplement component and returns a pointer to it.
 */
#include "engine/scene/Scene.h"
#include "game/scene/ForgeScene.h"
#include "game/services/SDKImplement.h"

namespace anvil::game {

ServicesPart BuildServices(Scene& scene) {
    ServicesPart part;
    part.sdk = &scene.CreateObject("SDK").AddComponent<SDKImplement>();
    return part;
}

}  // namespace anvil::game
