/*
 * Passes a game event to the analytics service of the calling component's scene, and drops it when
 * there is none.
 */
#include "game/services/GameEvents.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"

namespace anvil::game {

void ReportEvent(const Component& from, std::string_view event, const nlohmann::json& fields) {
    if (AnalyticsService* analytics = from.GetScene().GetServices().analytics) analytics->Record(event, fields);
}

}  // namespace anvil::game
