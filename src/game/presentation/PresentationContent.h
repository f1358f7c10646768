#pragma once
// The authored look of the scene's effects, from content/presentation.json:
// how each camera is fitted to the screen, and the furnace's flicker and
// sparks.
#include <map>
#include <string>

#include "engine/Math.h"
#include "game/common/CostCurve.h"

namespace anvil::game {

struct CameraFitData {
    Vec2 defaultResolution{720, 1280};
    float widthOrHeight = 0;
    bool expandWhenWider = false;
};

struct SparkData {
    int count = 24;
    float speed = 2.4f;
    float spread = 40;   // degrees around the burst's up
    float gravity = 5;
    float lifetime = 1.4f;
    float size = 0.06f;
    Color color{1, 0.85f, 0.4f, 1};
    Color colorEnd{1, 0.3f, 0.05f, 0};
};

struct FurnaceData {
    std::string light;  // path of the furnace light in the room
    CostCurve lightIntensity;
    float lightCoefficient = 1;
    Vec3 sparksAt{};  // where the bursts start, in the light's parent's space
    Vec3 sparksEuler{};
    SparkData sparks;
};

struct PresentationData {
    std::map<std::string, CameraFitData, std::less<>> cameras;  // by camera object name
    FurnaceData furnace;

    // Throws ContentError naming the file when `camera` has no entry.
    const CameraFitData& CameraFit(std::string_view camera) const;
};

// Throws ContentError naming the file and the entry for anything wrong.
PresentationData LoadPresentation(const std::string& path);

}  // namespace anvil::game
