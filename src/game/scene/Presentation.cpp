#include "engine/content/ContentReader.h"
#include "engine/scene/Scene.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/presentation/CameraWidth.h"
#include "game/presentation/FurnaceLightController.h"
#include "game/presentation/OnWindowAppear.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"

namespace anvil::game {

namespace {

GameObject& SparkTemplate(Scene& scene, const SparkData& data) {
    GameObject& sparks = scene.CreateTemplate("FurnaceSparkBurst");
    auto& burst = sparks.AddComponent<ParticleBurst>();
    burst.count = data.count;
    burst.speed = data.speed;
    burst.spread = data.spread;
    burst.gravity = data.gravity;
    burst.lifetime = data.lifetime;
    burst.size = data.size;
    burst.color = data.color;
    burst.colorEnd = data.colorEnd;
    burst.playOnCreate = true;
    burst.removeWhenDone = true;
    return sparks;
}

}  // namespace

CameraWidth& FitCamera(Camera& camera, const GameContent& content) {
    const CameraFitData& data = content.presentation.CameraFit(camera.Object().Name());
    auto& fit = camera.Object().AddComponent<CameraWidth>();
    fit.DefaultResolution = data.defaultResolution;
    fit.WidthOrHeight = data.widthOrHeight;
    fit.expandWhenWider = data.expandWhenWider;
    return fit;
}

PresentationPart BuildPresentation(Scene& scene, const GameContent& content, const RoomPart& room, const CraftPanelPart& craft) {
    PresentationPart part;
    part.roomCameraFit = &FitCamera(*room.camera, content);

    const FurnaceData& furnace = content.presentation.furnace;
    GameObject* light = room.root->FindChild(furnace.light);
    if (!light || !light->GetComponent<PointLight>())
        throw ContentError(content.folder + "/presentation.json: the furnace light '" + furnace.light +
                           "' is not a light of the room in rooms.json");
    GameObject& sparks = scene.CreateObject("FurnaceSparks", light->Parent());
    sparks.SetLocalPosition(furnace.sparksAt);
    sparks.SetLocalEuler(furnace.sparksEuler);
    auto& controller = *(part.furnace = &light->AddComponent<FurnaceLightController>());
    controller.lightIntensity = furnace.lightIntensity;
    controller.lightCoefficient = furnace.lightCoefficient;
    controller.particles = &SparkTemplate(scene, furnace.sparks);
    controller.particlesParent = &sparks;

    // Showing the craft panel again (from another panel) plays the window sound.
    craft.panel->AddComponent<OnWindowAppear>().activateOnEnable = true;
    return part;
}

}  // namespace anvil::game
