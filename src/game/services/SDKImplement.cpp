/*
 * Starts the social service when the component is created and analytics on the first frame. The
 * social service answers through InitCallback and reports visibility to the closure from
 * PauseWhileHidden, which stops and restores the scene's clock.
 */
#include "game/services/SDKImplement.h"

#include <optional>

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/PreferenceStore.h"
#include "game/persistence/AwayEarningsHandler.h"
#include "game/persistence/KeyTable.h"
#include "game/services/GameEvents.h"

namespace anvil::game {

SocialService::VisibilityCallback PauseWhileHidden(Scene& scene) {
    // The saved scale lives inside the closure, and the scene is held by reference, so it must
    // outlive the callback.
    return [&scene, before = std::optional<float>()](bool isGameShown) mutable {
        Time& time = scene.GetTime();
        if (AwayEarningsHandler* away = AwayEarningsHandler::Instance) away->OnGameVisibility(isGameShown);
        if (!isGameShown) {
            // Only the first of several hidden reports is kept. Otherwise a second one would save
            // the 0 set below, and the clock would stay stopped.
            if (!before) before = time.timeScale;
            time.timeScale = 0;
        } else if (before) {
            time.timeScale = *before;
            before.reset();
        }
    };
}

void SDKImplement::OnCreate() {
    SocialService* social = GetScene().GetServices().social;
    if (!social) return;
    if (social->IsInitialised()) {
        social->ActivateApp();
        return;
    }
    social->Initialise([this] { InitCallback(); }, PauseWhileHidden(GetScene()));
}

void SDKImplement::InitCallback() {
    SocialService* social = GetScene().GetServices().social;
    if (social && social->IsInitialised()) social->ActivateApp();
    else GetScene().GetLog().Write("Social service failed to initialise");
}

void SDKImplement::OnFirstFrame() {
    AnalyticsService* analytics = GetScene().GetServices().analytics;
    if (!analytics) return;
    // A missing key counts as on, and so does a missing store.
    if (PreferenceStore* store = GetScene().Store();
        store && !IntToBool(store->GetInt(std::string(keys::kAnalyticsOn), BoolToInt(true)))) {
        analytics->Stop();
        GetScene().GetLog().Write("Analytics are off in the settings: nothing is recorded");
        return;
    }
    std::string error;
    if (!analytics->Initialise(error)) {
        GetScene().GetLog().Write("Analytics failed to start: " + error);
        return;
    }
    // Reached only after a successful start.
    ReportEvent(*this, events::kStart);
}

}  // namespace anvil::game
