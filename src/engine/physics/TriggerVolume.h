#pragma once
// A box or capsule that reports when it starts to overlap another volume.
// Detection runs after every fixed step; `OnTriggerEntry` is called once on
// the components of both objects when an overlap begins.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace anvil {

class TriggerVolume : public ComponentOf<TriggerVolume> {
public:
    static constexpr std::string_view kTypeName = "TriggerVolume";
    enum class Shape { Box, Capsule };

    Shape shape = Shape::Box;
    Vec3 centre{};              // in the object's local space
    Vec3 size{1, 1, 1};         // box
    float radius = 0.5f;        // capsule, along local y
    float height = 2.0f;        // capsule, end to end
    int layer = 0;              // owner layer
    uint32_t collidesWith = ~0u;  // layers this volume meets

    static void Bind(Binder<TriggerVolume> b);
    void OnEnable() override;
    void OnDisable() override;
};

// A volume's shape in world space, worked out once per fixed step.
struct WorldTriggerShape {
    TriggerVolume::Shape shape = TriggerVolume::Shape::Box;
    Vec3 min, max;   // box, axis-aligned around the turned box
    Vec3 a, b;       // capsule: the segment between its end spheres' centres
    float radius = 0;
};
WorldTriggerShape ShapeOf(const TriggerVolume& v);
bool ShapesOverlap(const WorldTriggerShape& a, const WorldTriggerShape& b);

class TriggerSystem : public FrameSystem {
public:
    void Register(TriggerVolume* v);
    void Unregister(TriggerVolume* v);
    void AfterFixedStep(Scene& scene) override;
    void OnSceneCleared(Scene&) override {
        volumes_.clear();
        overlapping_.clear();
    }

private:
    std::vector<TriggerVolume*> volumes_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> overlapping_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> now_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> entered_;
    std::vector<WorldTriggerShape> shapes_;
};

bool VolumesOverlap(const TriggerVolume& a, const TriggerVolume& b);

}  // namespace anvil
