/*
 * Tracks in memory whether the service has started, and passes window visibility on to the
 * callback given at initialisation.
 */
#include "engine/services/SocialService.h"

#include "engine/Log.h"

namespace anvil {

void SocialService::Initialise(InitCallback onInitComplete, VisibilityCallback onVisibility) {
    ++initialisations_;
    if (available_) {
        initialised_ = true;
        onVisibility_ = std::move(onVisibility);
        log_.Write("Social service initialised");
    }
    // Runs even when the service is unavailable, so callers must check IsInitialised to learn the
    // outcome.
    if (onInitComplete) onInitComplete();
}

void SocialService::ActivateApp() {
    if (!initialised_) return;
    ++activations_;
    log_.Write("App activation reported (" + std::to_string(activations_) + " this run)");
}

void SocialService::GameVisibilityChanged(bool isGameShown) {
    if (onVisibility_) onVisibility_(isGameShown);
}

}  // namespace anvil
