#pragma once
// A weapon trail: while emitting, the object's path is kept for `lifetime`
// seconds and drawn as a fading ribbon of specks.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace anvil {

class WeaponTrail : public ComponentOf<WeaponTrail> {
public:
    static constexpr std::string_view kTypeName = "WeaponTrail";

    float lifetime = 0.25f;  // seconds a point of the path stays
    float size = 0.12f;
    Color color{0.85f, 0.95f, 1, 0.9f};

    bool Emitting() const { return emitting_; }
    // A trail that neither emits nor has a point left takes no frame calls.
    void SetEmitting(bool on);
    void OnFirstFrame() override;
    void OnFrame() override;
    void Gather(std::vector<ParticleDraw>& out) const;
    static void Bind(Binder<WeaponTrail> b);

private:
    struct Point {
        Vec3 position;
        float age;
    };
    std::vector<Point> points_;
    bool emitting_ = false;
    bool Idle() const { return !emitting_ && points_.empty(); }
};

}  // namespace anvil
