#pragma once
// Puts the engine together: log, random source, input, preference store,
// audio back end, the scene and the frame systems. The game hands it a scene
// builder; the window or the scenario driver calls Frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/audio/AudioBackend.h"
#include "engine/input/Input.h"
#include "engine/services/Clipboard.h"
#include "engine/scene/Scene.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/SocialService.h"
#include "engine/store/PreferenceStore.h"

namespace anvil {

class TriggerSystem;
class UiSystem;
class TweenSystem;
class AnimationSystem;

struct EngineOptions {
    std::string storePath;  // ":memory:" keeps nothing
    uint64_t seed = 1;
    bool echoLog = true;
    AnalyticsSettings analytics;
    // Nothing draws the scene (headless): animators lay their poses only when
    // something reads the objects they move.
    bool posesOnDemand = false;
};

class Engine {
public:
    // The audio back end is the caller's choice (the null one for tests).
    Engine(const EngineOptions& options, std::unique_ptr<AudioBackend> audio);
    // Quitting: the scene's OnQuit calls, its teardown, then the store's last commit.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& GetLog() { return log_; }
    Random& GetRandom() { return random_; }
    Input& GetInput() { return input_; }
    PreferenceStore& Store() { return *store_; }
    AudioBackend& Audio() { return *audio_; }
    Scene& GetScene() { return *scene_; }
    UiSystem& Ui() { return *ui_; }
    SocialService& Social() { return *social_; }
    AnalyticsService& Analytics() { return *analytics_; }
    Clipboard& GetClipboard() { return clipboard_; }

    void Load(std::function<void(Scene&)> build) { scene_->Load(std::move(build)); }
    // One frame, then the store's commit.
    void Frame(float unscaledDt);
    void Restart();

private:
    Log log_;
    Random random_;
    Input input_;
    Clipboard clipboard_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<SocialService> social_;  // both outlast scene restarts
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<TriggerSystem> triggers_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace anvil
