#pragma once
// Starts the two outside services: the social service, told of each app
// activation (once per creation of this component, so again after a scene
// restart, without a second start), and the analytics service on the first
// frame. While the social service has the game hidden the clock stops.
#include "engine/scene/Component.h"
#include "engine/services/SocialService.h"

namespace anvil::game {

class SDKImplement : public ComponentOf<SDKImplement> {
public:
    static constexpr std::string_view kTypeName = "SDKImplement";

    void OnCreate() override;
    void OnFirstFrame() override;
    // Completion of the social service's start.
    void InitCallback();
    static void Bind(Binder<SDKImplement>) {}
};

// Hidden: the time scale goes to 0. Shown again: back to the scale in force
// when the game was hidden (the tutorial's slow strike stays slow), and left
// as it is when the game was not hidden.
SocialService::VisibilityCallback PauseWhileHidden(Scene& scene);

}  // namespace anvil::game
