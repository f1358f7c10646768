/*
 * Builds the services, the frame systems and the scene, runs them a frame at a time and takes them
 * down in order. The scene works through raw pointers to members of the engine, which keeps
 * ownership of them all.
 */
#include "engine/Engine.h"

#include "engine/animation/Animator.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace anvil {

Engine::Engine(const EngineOptions& options, std::unique_ptr<AudioBackend> audio)
    : random_(options.seed), audio_(std::move(audio)) {
    log_.SetEcho(options.echoLog);
    store_ = PreferenceStore::Open(options.storePath, log_);
    social_ = std::make_unique<SocialService>(log_);
    analytics_ = std::make_unique<AnalyticsService>(log_, options.analytics);
    // The store and services must exist by now, since their plain pointers are copied into the
    // scene's Services.
    scene_ = std::make_unique<Scene>(
        Services{&log_, &random_, store_.get(), audio_.get(), &input_, social_.get(), analytics_.get(), &clipboard_});
    triggers_ = std::make_unique<TriggerSystem>();
    ui_ = std::make_unique<UiSystem>(*scene_);
    tweens_ = std::make_unique<TweenSystem>();
    animation_ = std::make_unique<AnimationSystem>();
    animation_->DeferPoses(options.posesOnDemand);
    scene_->AddSystem(ui_.get());
    scene_->AddSystem(triggers_.get());
    scene_->AddSystem(tweens_.get());
    scene_->AddSystem(animation_.get());
}

Engine::~Engine() {
    // The scene goes before the flush, so what its quitting and teardown write to the store is
    // still saved.
    scene_->Quit();
    scene_.reset();
    if (store_) store_->Flush();
}

void Engine::Frame(float unscaledDt) {
    // Audio gets the scene's time as it stands before this frame runs.
    audio_->SetClock(scene_->GetTime().time);
    scene_->Frame(unscaledDt);
    store_->CommitFrame();
}

void Engine::Restart() {
    scene_->Restart();
    store_->CommitFrame();
}

}  // namespace anvil
