#pragma once
// The game put together: the engine, the content and the scene.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/Engine.h"

namespace anvil::game {
struct GameContent;
class SoundWorker;
}

namespace anvil::app {

// Names the game's folder under the user's data folder.
inline constexpr const char* kApplicationName = "anvilheart";

// The content in the folder the options name, else the one found beside the
// binary. Throws with a message a person can act on.
std::unique_ptr<game::GameContent> LoadContent(const Options& options);

class GameApp {
public:
    // Throws with a message a person can act on when the content or the store cannot be used.
    GameApp(const Options& options, std::unique_ptr<anvil::AudioBackend> audio);
    GameApp(const Options& options, std::unique_ptr<game::GameContent> content, std::unique_ptr<anvil::AudioBackend> audio);
    ~GameApp();

    anvil::Engine& GetEngine() { return *engine_; }
    const game::GameContent& Content() const { return *content_; }

private:
    std::unique_ptr<game::GameContent> content_;
    std::unique_ptr<anvil::Engine> engine_;
    std::unique_ptr<game::SoundWorker> soundWorker_;  // the sounds still being made, when no cache had them
};

// The analytics file in the game's data folder, the store's folder; none for
// a store that keeps nothing.
std::string AnalyticsFileBeside(const std::string& storePath);

}  // namespace anvil::app
