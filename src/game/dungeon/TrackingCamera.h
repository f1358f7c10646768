#pragma once
#include "engine/scene/Component.h"

namespace anvil::game {

// The dungeon camera: stays `targetDistance` behind its target along z.
class TrackingCamera : public ComponentOf<TrackingCamera> {
public:
    static constexpr std::string_view kTypeName = "TrackingCamera";
    static inline TrackingCamera* Instance = nullptr;

    GameObject* target = nullptr;
    float targetDistance = 5;

    void OnFrame() override;
    static void Bind(Binder<TrackingCamera> b);
};

}  // namespace anvil::game
