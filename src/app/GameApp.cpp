#include "app/GameApp.h"

#include <filesystem>
#include <unistd.h>

#include "app/showcase/Showcase.h"
#include "game/presentation/SoundCache.h"
#include "game/scene/ForgeScene.h"
#include "game/scene/GameContent.h"

namespace anvil::app {

namespace {
std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

std::string FindContentFolder(const std::string& given) {
    if (!given.empty()) return given;
    for (const std::string& candidate : {ExecutableFolder() + "/content", ExecutableFolder() + "/../content",
                                         std::string(ANVIL_CONTENT_DIR)})
        if (std::filesystem::exists(candidate + "/craft.json")) return candidate;
    return ANVIL_CONTENT_DIR;
}

GameApp::GameApp(const Options& options, std::unique_ptr<anvil::AudioBackend> audio) {
    content_ = game::LoadGameContent(FindContentFolder(options.content));
    // Without output nothing reads the samples; lengths still pace the music.
    game::PreparedSounds sounds = game::PrepareSounds({audio->HasOutput(), game::DefaultSoundCacheFolder()});
    content_->sounds = std::move(sounds.bank);
    anvil::EngineOptions engineOptions;
    engineOptions.storePath = options.store.empty() ? anvil::DefaultStorePath() : options.store;
    engineOptions.seed = options.seed;
    engineOptions.echoLog = !options.quiet;
    engine_ = std::make_unique<anvil::Engine>(engineOptions, std::move(audio));
    for (const std::string& note : sounds.notes) engine_->GetLog().Write(note);
    const game::GameContent& content = *content_;
    if (options.scene == "showcase") {
        engine_->Load([&content](anvil::Scene& scene) { BuildShowcase(scene, content); });
    } else {
        engine_->Load([&content](anvil::Scene& scene) { game::BuildForgeScene(scene, content); });
    }
}

GameApp::~GameApp() { engine_.reset(); }

}  // namespace anvil::app
