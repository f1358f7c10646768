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

// Meets volumes pair by pair after every fixed step. A volume is shaped
// again only when its world matrix or its own settings changed; a pair of
// volumes neither of which changed keeps the last step's answer, and a pair
// whose bounds lie apart is not looked at closer.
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
    // A volume's own settings, as its shape was last worked out from them.
    struct Settings {
        TriggerVolume::Shape shape;
        Vec3 centre, size;
        float radius, height;
        int layer;
        uint32_t collidesWith;
    };
    struct Entry {
        TriggerVolume* volume;
        const GameObject* object;
        uint64_t worldStamp = 0;
        Vec3 lossyScale{};  // capsule
        Settings settings{};
        WorldTriggerShape shape{};
        Vec3 boundsMin{}, boundsMax{};  // around the shape, with room for rounding
        bool shaped = false;
        bool changed = true;
    };
    // Whether the entry's shape still follows from its volume as it is now.
    static bool Holds(const Entry& e);
    // Shapes the changed volumes again, tests the pairs they are in and tells of the entries.
    void Meet();
    void Reshape(Entry& e);
    void TestPair(size_t i, size_t j);

    std::vector<Entry> volumes_;
    std::vector<size_t> changed_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> overlapping_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> now_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> entered_;
};

bool VolumesOverlap(const TriggerVolume& a, const TriggerVolume& b);

}  // namespace anvil
