// The forge drawn frame after frame into one kept picture, where only what
// changed is drawn again, looks exactly like the same frame drawn from
// nothing: idle, after a purchase and its animations, after the camera moves,
// while pop-ups come and go, and after the screen changes shape (the room
// re-fitted, the interface laid out again) and changes back.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/GameApp.h"
#include "app/offscreen/OffscreenCanvas.h"
#include "app/scenario/GameAppHost.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/TempPath.h"

namespace anvil::app {
namespace {

using anvil::testing_support::TempPath;

// Pixels that differ between two PNG files of one size; -1 when unreadable.
long DifferentPixels(const std::string& a, const std::string& b) {
    SDL_Surface* first = IMG_Load(a.c_str());
    SDL_Surface* second = IMG_Load(b.c_str());
    long different = -1;
    if (first && second && first->w == second->w && first->h == second->h) {
        SDL_Surface* x = SDL_ConvertSurfaceFormat(first, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* y = SDL_ConvertSurfaceFormat(second, SDL_PIXELFORMAT_ARGB8888, 0);
        different = 0;
        for (int row = 0; row < x->h; ++row) {
            const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(x->pixels) + row * x->pitch);
            const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(y->pixels) + row * y->pitch);
            for (int col = 0; col < x->w; ++col) different += p[col] != q[col];
        }
        SDL_FreeSurface(x);
        SDL_FreeSurface(y);
    }
    if (first) SDL_FreeSurface(first);
    if (second) SDL_FreeSurface(second);
    return different;
}

// Each screenshot is taken twice: from the canvas kept all along, and from a
// new one; the test compares the two.
class ComparingHost : public GameAppHost {
public:
    explicit ComparingHost(GameApp& app) : GameAppHost(app) {}
    bool Screenshot(const std::string& name, std::string& error) override {
        const std::string kept = TempPath("kept-" + name, ".png"), fresh = TempPath("fresh-" + name, ".png");
        OffscreenCanvas newCanvas(720, 1280);
        if (!kept_.Screenshot(GetScene(), kept, error) || !newCanvas.Screenshot(GetScene(), fresh, error)) return false;
        differences.emplace_back(name, DifferentPixels(kept, fresh));
        std::filesystem::remove(kept);
        std::filesystem::remove(fresh);
        return true;
    }

    std::vector<std::pair<std::string, long>> differences;

private:
    OffscreenCanvas kept_{720, 1280};
};

TEST(ForgeRedrawTest, KeptPictureMatchesAFreshOneThroughPurchasesCameraMovesAndPopups) {
    Options options;
    options.store = ":memory:";
    options.seed = 1;
    options.quiet = true;
    options.content = ANVIL_CONTENT_DIR;
    GameApp app(options, std::make_unique<NullAudioBackend>());
    ComparingHost host(app);
    std::istringstream script(R"(
        screenshot start
        wait 1.2
        screenshot idle
        set MoneyHandler.moneyCount 100000
        frames 2
        screenshot affordable
        tap PanelItem#0.buyButton
        frames 6
        screenshot jumping
        tap /Interface/CustomerTapArea
        frames 4
        screenshot tapped
        wait 2.5
        screenshot popup
        set Camera.verticalFov 52
        frames 1
        screenshot camera
        set Camera.verticalFov 60
        wait 1
        screenshot back
        set Screen.height 1560
        frames 2
        expect Camera.verticalFov > 65
        screenshot taller
        set Screen.width 1280
        set Screen.height 720
        frames 2
        screenshot wider
        set Screen.width 720
        set Screen.height 1280
        wait 1
        screenshot reshaped-back
    )");
    std::ostringstream out, err;
    ScenarioRunner runner(host, out, err);
    const ScenarioResult result = runner.Run(script, "redraw");
    ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
    ASSERT_EQ(host.differences.size(), 11u);
    for (const auto& [name, different] : host.differences) EXPECT_EQ(different, 0) << name;
}

}  // namespace
}  // namespace anvil::app
