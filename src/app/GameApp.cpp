/*
 * Puts the running game together in a fixed order: content, sounds, the engine with its store, a
 * backup of the save, then the scene. The scene is built from the content this object owns, so the
 * content has to outlive the engine. Shutting down runs the other way, with the sound worker
 * stopped while the engine's log can still take its notes.
 */
#include "app/GameApp.h"

#include <filesystem>

#include "app/ContentFolder.h"
#include "app/StartTrace.h"
#include "app/showcase/Showcase.h"
#include "engine/store/StoreBackups.h"
#include "game/presentation/SoundCache.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"

namespace anvil::app {

std::string AnalyticsFileBeside(const std::string& storePath) {
    // These stores have no folder to put a file in. Otherwise the file is a sibling of the store:
    // /data/save.db gives /data/analytics.jsonl.
    if (storePath.empty() || storePath == ":memory:") return "";
    return (std::filesystem::path(storePath).parent_path() / "analytics.jsonl").string();
}

std::unique_ptr<game::GameContent> LoadContent(const Options& options) {
    return game::LoadGameContent(FindContentFolder(options.content, ExecutableFolder()));
}

GameApp::GameApp(const Options& options, std::unique_ptr<anvil::AudioBackend> audio)
    : GameApp(options, LoadContent(options), std::move(audio)) {}

GameApp::GameApp(const Options& options, std::unique_ptr<game::GameContent> loaded,
                 std::unique_ptr<anvil::AudioBackend> audio)
    : content_(std::move(loaded)) {
    TraceStart("content read");
    // Without output nothing reads the samples; lengths still pace the music.
    game::PreparedSounds sounds = game::PrepareSounds({audio->HasOutput(), game::DefaultSoundCacheFolder()});
    // The bank has to be in the content before the scene is built from it.
    content_->sounds = std::move(sounds.bank);
    soundWorker_ = std::move(sounds.worker);
    TraceStart("sounds prepared");
    anvil::EngineOptions engineOptions;
    engineOptions.storePath = options.store.empty() ? anvil::DefaultStorePath(kApplicationName) : options.store;
    engineOptions.seed = options.seed;
    engineOptions.echoLog = !options.quiet;
    engineOptions.analytics.file = AnalyticsFileBeside(engineOptions.storePath);
    engineOptions.analytics.enabled = !options.noAnalytics;
    engineOptions.posesOnDemand = options.headless;
    engine_ = std::make_unique<anvil::Engine>(engineOptions, std::move(audio));
    TraceStart("engine made, store open");
    // The notes had to wait until here, since the log belongs to the engine.
    for (const std::string& note : sounds.notes) engine_->GetLog().Write(note);
    // A copy of the save at each start, before anything of this run is written.
    try {
        anvil::MakeBackup(engine_->Store());
    } catch (const std::exception& e) {
        // A failed backup is only logged, and the start goes on.
        engine_->GetLog().Write(std::string("No backup of the save at this start: ") + e.what());
    }
    TraceStart("backup made");
    const game::GameContent& content = *content_;
    if (options.scene == "showcase") {
        engine_->Load([&content](anvil::Scene& scene) { BuildShowcase(scene, content); });
    } else {
        engine_->Load([&content](anvil::Scene& scene) { game::BuildForgeScene(scene, content); });
    }
    TraceStart("scene built");
}

GameApp::~GameApp() {
    if (soundWorker_) {
        soundWorker_->Stop();
        for (const std::string& note : soundWorker_->TakeNotes()) engine_->GetLog().Write(note);
    }
    // Left to the members' reverse order, soundWorker_ would be destroyed before the engine; the
    // reset ends the engine while the worker object and the content still exist.
    engine_.reset();
}

}  // namespace anvil::app
