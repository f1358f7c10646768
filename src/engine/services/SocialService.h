#pragma once
// The social-network service the game reports app activations to, as a
// local stand-in: it needs no network and sends nothing anywhere. It lives
// with the engine, so it stays started across scene restarts. The window's
// hidden and shown events reach the game through its visibility callback.
#include <functional>

namespace anvil {

class Log;

class SocialService {
public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool isGameShown)>;

    // An unavailable service never finishes starting (is-initialised stays false).
    explicit SocialService(Log& log, bool available = true) : log_(log), available_(available) {}

    bool IsInitialised() const { return initialised_; }
    // Starts the service, then calls `onInitComplete` once; from then on
    // `onVisibility` hears each hiding and showing of the game.
    void Initialise(InitCallback onInitComplete, VisibilityCallback onVisibility);
    // Records one app activation.
    void ActivateApp();
    // The window was hidden (minimised, covered) or shown again.
    void GameVisibilityChanged(bool isGameShown);

    int Initialisations() const { return initialisations_; }
    int Activations() const { return activations_; }

private:
    Log& log_;
    bool available_;
    bool initialised_ = false;
    int initialisations_ = 0;
    int activations_ = 0;
    VisibilityCallback onVisibility_;
};

}  // namespace anvil
