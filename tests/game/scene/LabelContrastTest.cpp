// Every text the forge shows must stand out from what it is drawn on by at
// least 4.5:1 (relative luminance contrast). The background is measured in
// the drawn frame with the texts left out, over each label's rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/offscreen/OffscreenCanvas.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "game/panels/PanelsHandler.h"
#include "engine/render/RenderTestSupport.h"

namespace anvil::game {
namespace {

constexpr double kLeastContrast = 4.5;

// Turns an sRGB channel from 0 to 1 into linear light: a straight line near black, a power curve
// above it. A channel of 0.5 gives ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.21.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white has luminance 1 and black 0.
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

// The order of the arguments does not matter. The 0.05 keeps black from dividing by zero: white on
// black is 1.05 / 0.05 = 21, and equal colours give 1.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The whole rectangle has to fit; shared edges count as inside, and a partial overlap does not.
bool Inside(const CanvasRect& inner, const CanvasRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Inside the view of every scroll view it sits in: rows scrolled out of a list are not seen.
bool InsideItsScrollViews(const GameObject& object, const CanvasRect& rect) {
    // Climbs all the way up, so nested scroll views each have their say. A scroll view without a
    // UiRect has no rectangle to compare with and hides nothing.
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (o->GetComponent<ScrollView>())
            if (auto* view = o->GetComponent<UiRect>(); view && !Inside(rect, view->WorldRect())) return false;
    return true;
}

// The label belongs to the scene, so an entry is good only until the next Restart. The text is a
// copy, since the label's own is emptied for the measurement.
struct Shown {
    Label* label;
    CanvasRect rect;
    std::string text;
};

class LabelContrastTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options options;
        options.store = ":memory:";
        options.content = ANVIL_CONTENT_DIR;
        options.seed = 1;
        options.quiet = true;
        app_ = std::make_unique<app::GameApp>(options, std::make_unique<NullAudioBackend>());
    }

    Engine& GetEngine() { return app_->GetEngine(); }

    // Builds the scene again so that it picks up the stored preferences, then runs 30 frames of
    // 1/60 s, half a second of game time, before anything is measured.
    void Restart() {
        GetEngine().Restart();
        for (int i = 0; i < 30; ++i) GetEngine().Frame(1.0f / 60);
    }

    // The texts on screen now, with where they are.
    std::vector<Shown> ShownLabels() {
        Scene& scene = GetEngine().GetScene();
        const CanvasRect canvas{0, 0, kCanvasWidth, kCanvasHeight};
        std::vector<Shown> shown;
        for (Component* c : scene.LiveComponents()) {
            auto* label = dynamic_cast<Label*>(c);
            // Labels with an empty text are passed over, so the list has to be collected before
            // ExpectReadable clears the texts.
            if (!label || label->text.empty() || !label->Object().ActiveInHierarchy()) continue;
            auto* rect = label->Object().GetComponent<UiRect>();
            if (!rect) continue;
            CanvasRect r = rect->WorldRect();
            // A label that sticks out of the canvas even partly is left out, not measured on the
            // part that shows.
            if (!Inside(r, canvas)) continue;
            if (!InsideItsScrollViews(label->Object(), r)) continue;
            shown.push_back({label, r, label->text});
        }
        return shown;
    }

    // Each shown label's worst contrast against the frame drawn without texts.
    void ExpectReadable(const std::string& situation) {
        std::vector<Shown> shown = ShownLabels();
        ASSERT_FALSE(shown.empty());
        // Cleared before the frame is gathered, so the pixels read below are pure background and
        // not the letters themselves.
        for (Shown& s : shown) s.label->text.clear();
        // The target has the size of the canvas, so a label's rectangle can be used directly as
        // pixel coordinates.
        testing_support::SoftwareTarget target(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
        FontLibrary fonts;
        Renderer renderer(target.Renderer(), fonts);
        DrawList list;
        app::GatherFrame(GetEngine().GetScene(), kCanvasWidth / kCanvasHeight, list);
        ASSERT_TRUE(renderer.Draw(list, target.Width(), target.Height())) << renderer.LastError();
        for (Shown& s : shown) {
            s.label->text = s.text;
            const Color c = s.label->color;
            // Far above 21, the highest contrast there is, so the first point measured replaces
            // it.
            double worst = 1e9;
            SDL_Color worstBackground{};
            // The middle band of the rectangle, where the letters are.
            for (int i = 0; i <= 8; ++i)
                for (int j = 1; j <= 3; ++j) {
                    // Nine columns from edge to edge, drawn in slightly: a label 100 wide is read
                    // from 1 to 99 past its left side.
                    const int x = static_cast<int>(s.rect.x + s.rect.w * static_cast<float>(i) / 8.0f * 0.98f + 1);
                    // Rows at a quarter, half and three quarters of the height: 10, 20 and 30
                    // below the top of a label 40 high.
                    const int y = static_cast<int>(s.rect.y + s.rect.h * static_cast<float>(j) / 4.0f);
                    // The added 1 can step past the canvas. A label 20 wide at the right edge ends
                    // at 19.6 + 1 = 20.6 from its left side, and clamping brings that back to the
                    // last column.
                    const SDL_Color bg = target.At(std::clamp(x, 0, target.Width() - 1), std::clamp(y, 0, target.Height() - 1));
                    const double br = bg.r / 255.0, bgg = bg.g / 255.0, bb = bg.b / 255.0;
                    // A see-through text shows part of what is behind it.
                    const double a = std::clamp(static_cast<double>(c.a), 0.0, 1.0);
                    // The channels are mixed as they are stored and made linear afterwards. At
                    // alpha 0 the text equals its background, and the contrast falls to 1.
                    const double text = Luminance(a * c.r + (1 - a) * br, a * c.g + (1 - a) * bgg, a * c.b + (1 - a) * bb);
                    const double contrast = Contrast(text, Luminance(br, bgg, bb));
                    if (contrast < worst) {
                        worst = contrast;
                        worstBackground = bg;
                    }
                }
            EXPECT_GE(worst, kLeastContrast) << situation << ": \"" << s.text << "\" at " << s.label->Object().Path()
                                             << " on " << testing_support::Describe(worstBackground);
        }
    }

    std::unique_ptr<app::GameApp> app_;
};

TEST_F(LabelContrastTest, EveryTextStandsOutWhetherARowCanBeBoughtOrNot) {
    PreferenceStore& store = GetEngine().Store();
    // Row 0 on sale, row 1 open, row 3 finished, the rest still hidden.
    store.SetInt("PanelItem1State", 2);
    store.SetInt("PanelItem3State", 3);
    store.SetInt("PanelItem3Count", 16);
    store.SetString("MoneyCount", "0");
    // Must follow the writes to the store, as the scene is built anew from them.
    Restart();
    ExpectReadable("without money (grey buy buttons)");

    store.SetString("MoneyCount", "900000000");
    Restart();
    ExpectReadable("with money to spare");
}

TEST_F(LabelContrastTest, EveryPanelOfTheBottomBarIsReadable) {
    // The panels are opened in turn without a restart, so each one is measured in the state that
    // the switch from the one before leaves.
    for (int panel = 0; panel < 6; ++panel) {
        PanelsHandler& panels = *PanelsHandler::Instance;
        panels.OpenPanel(panel);
        panels.ShowPanelName(panel);
        // Gives the panel and its name half a second to settle before their rectangles and colours
        // are read.
        for (int i = 0; i < 30; ++i) GetEngine().Frame(1.0f / 60);
        ExpectReadable("panel " + std::to_string(panel));
    }
}

}  // namespace
}  // namespace anvil::game
