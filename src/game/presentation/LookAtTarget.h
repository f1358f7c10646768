#pragma once
// Turns its object smoothly toward a target: each frame the look point
// closes frame time x `_speed` of its distance to the target (all of it at
// most), and the object's forward axis points at it, world up kept up.
#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil::game {

class LookAtTarget : public ComponentOf<LookAtTarget> {
public:
    static constexpr std::string_view kTypeName = "LookAtTarget";

    GameObject* _target = nullptr;
    float _speed = 0.5f;
    Vec3 _lookAtTarget{};  // starts at the world origin

    void OnFrame() override;
    static void Bind(Binder<LookAtTarget> b);

private:
    KeptLookRotation look_;  // once the look point has closed on a still target, the same rotation again
};

}  // namespace anvil::game
