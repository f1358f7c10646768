#pragma once
// The game put together: the engine, the content and the scene.
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/Engine.h"

namespace anvil::game {
struct GameContent;
}

namespace anvil::app {

class GameApp {
public:
    // Throws with a message a person can act on when the content or the store cannot be used.
    GameApp(const Options& options, std::unique_ptr<anvil::AudioBackend> audio);
    ~GameApp();

    anvil::Engine& GetEngine() { return *engine_; }
    const game::GameContent& Content() const { return *content_; }

private:
    std::unique_ptr<game::GameContent> content_;
    std::unique_ptr<anvil::Engine> engine_;
};

// The analytics file in the game's data folder, the store's folder; none for
// a store that keeps nothing.
std::string AnalyticsFileBeside(const std::string& storePath);

// The folder of content files: the option, else next to the executable, else the source tree's.
std::string FindContentFolder(const std::string& given);

}  // namespace anvil::app
