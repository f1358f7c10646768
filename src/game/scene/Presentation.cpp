/*
 * Adds the presentation pieces to a room and craft panels that are already built: the camera's
 * fit, the furnace flicker with its sparks, and the craft panels' window sound. The numbers come
 * from content.presentation, and objects are found by name, so names in the content must match
 * those in the scene. The eras share one spark template, while each gets its own controller and
 * its own place for the sparks.
 */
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

// Made as a template for the controllers to point at. The burst is set to play when created and to
// remove itself when done, so a copy needs no one to start it or clear it away.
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

// The settings are looked up by the name of the camera's object, so renaming that object, such as
// RoomCamera, means renaming its entry in the content too.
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

    // Each era's room has its own furnace, which flickers while its room is shown.
    const FurnaceData& furnace = content.presentation.furnace;
    GameObject& sparkTemplate = SparkTemplate(scene, furnace.sparks);
    for (const EraRoomPart& era : room.eraRooms) {
        // Searched inside this era's root, so each room must have a light of this name with a
        // PointLight on it.
        GameObject* light = era.root->FindChild(furnace.light);
        if (!light || !light->GetComponent<PointLight>())
            throw ContentError(content.folder + "/presentation.json: the furnace light '" + furnace.light + "' is not a light of the room '" +
                               era.root->Name() + "' in rooms.json");
        // Made beside the light, not under it, so sparksAt and sparksEuler are relative to the
        // light's parent.
        GameObject& sparks = scene.CreateObject("FurnaceSparks", light->Parent());
        sparks.SetLocalPosition(furnace.sparksAt);
        sparks.SetLocalEuler(furnace.sparksEuler);
        auto& controller = light->AddComponent<FurnaceLightController>();
        // Keeps the first era's controller; with no era rooms it stays unset.
        if (!part.furnace) part.furnace = &controller;
        controller.lightIntensity = furnace.lightIntensity;
        controller.lightCoefficient = furnace.lightCoefficient;
        controller.particles = &sparkTemplate;
        controller.particlesParent = &sparks;
    }

    // Showing a craft panel again (from another panel) plays the window sound.
    for (GameObject* panel : craft.panels) panel->AddComponent<OnWindowAppear>().activateOnEnable = true;
    return part;
}

}  // namespace anvil::game
