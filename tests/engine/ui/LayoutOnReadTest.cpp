// Frames lay nothing out by themselves; whatever reads a laid-out rect sees
// the layout as the latest fields make it.
#include <functional>

#include "UiFixture.h"
#include "engine/animation/Animator.h"

namespace anvil::testing {
namespace {

// A viewport 200 tall at the top of the canvas, scrolling a stack of three
// rows 100 tall, 10 apart, each an image that takes taps, placed from the
// content's top edge.
struct Scroller {
    ScrollView* view = nullptr;
    GameObject* content = nullptr;
    GameObject* rows[3] = {};
};

Scroller MakeScroller(Scene& s) {
    Scroller sc;
    GameObject& canvas = MakeCanvas(s);
    GameObject& view = s.CreateObject("View", &canvas);
    view.AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{720, 200});
    sc.content = &s.CreateObject("Content", &view);
    sc.content->AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{720, 0});
    sc.content->AddComponent<VerticalLayout>(10.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        sc.rows[i] = &s.CreateObject("Row" + std::to_string(i), sc.content);
        sc.rows[i]->AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0.5f}, Vec2{700, 100});
        sc.rows[i]->AddComponent<Image>();
    }
    sc.view = &view.AddComponent<ScrollView>();
    sc.view->content = sc.content;
    return sc;
}

// The interface and animation systems outlive the scene, which tells them when it ends.
struct World {
    Log log;
    Random random{42};
    Input input;
    UiSystem ui{scene};
    AnimationSystem animation;
    Scene scene{Services{&log, &random, nullptr, nullptr, &input}};

    World() {
        scene.AddSystem(&ui);
        scene.AddSystem(&animation);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kUiFrame);
    }
};

TEST(LayoutOnReadTest, EveryReaderSeesTheLayoutOfTheLatestFields) {
    // The first row shrinks to 40 tall: the second then starts at 50, the
    // content is 260 tall and scrolls 60 in the viewport.
    struct Case {
        const char* reader;
        std::function<float(Scroller&, UiSystem&)> read;
        float expected;
    };
    const Case cases[] = {
        {"a row's canvas rect", [](Scroller& sc, UiSystem&) { return sc.rows[1]->GetComponent<UiRect>()->WorldRect().y; }, 50},
        {"the content's size", [](Scroller& sc, UiSystem&) { return sc.content->GetComponent<UiRect>()->Size().y; }, 260},
        {"a canvas point in a row's space",
         [](Scroller& sc, UiSystem&) { return sc.rows[1]->GetComponent<UiRect>()->CanvasToLocal({360, 50}).y; }, -50},
        {"a row's point on the canvas",
         [](Scroller& sc, UiSystem&) { return sc.rows[2]->GetComponent<UiRect>()->LocalToCanvas({0, -50}).y; }, 160},
        {"the scroll view's reach", [](Scroller& sc, UiSystem&) { return sc.view->MaxScroll(); }, 60},
        {"a scroll past the end", [](Scroller& sc, UiSystem&) {
             sc.view->SetScrollPosition(1000);
             return sc.view->ScrollPosition();
         }, 60},
        {"a hit test where the first row was", [](Scroller& sc, UiSystem& ui) {
             return ui.HitTest({360, 60}) == sc.rows[1] ? 1.0f : 0.0f;
         }, 1},
        {"the driver's point in a rect", [](Scroller& sc, UiSystem& ui) { return ui.CentreOf(*sc.rows[2])->y; }, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        World w;
        Scroller sc = MakeScroller(w.scene);
        w.ui.EnsureLayout();
        ASSERT_FLOAT_EQ(sc.rows[1]->LocalPosition().y, 160);
        sc.rows[0]->GetComponent<UiRect>()->height = 40;
        w.Frames(3);
        // Nothing read the layout in those frames, so nothing placed the rows again.
        EXPECT_FLOAT_EQ(sc.rows[1]->LocalPosition().y, 160);
        EXPECT_FLOAT_EQ(c.read(sc, w.ui), c.expected);
    }
}

TEST(LayoutOnReadTest, AnAnimatorOnAPlacedRowRestsWhereTheLayoutPutsIt) {
    const AnimationLibrary library = AnimationLibrary::Parse(R"({
      "clips": {"Nudge": {"length": 1, "loop": true,
        "tracks": [{"target": "", "property": "position", "keys": [{"time": 0, "value": [0, 5, 0]}, {"time": 1, "value": [0, 5, 0]}]}]}},
      "controllers": {"Nudge": {"layers": [{"states": [{"name": "Nudge", "clip": "Nudge"}]}]}}
    })", "test clips");
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "pose laid when read" : "pose laid each frame");
        World w;
        w.animation.DeferPoses(deferred);
        Scroller sc = MakeScroller(w.scene);
        sc.rows[1]->AddComponent<Animator>(library.FindController("Nudge"));
        w.Frames(2);
        // Laid with its top 110 below the content's, its centre at 160; the clip moves it 5 down from there.
        EXPECT_FLOAT_EQ(sc.rows[1]->LocalPosition().y, 165);
    }
}

}  // namespace
}  // namespace anvil::testing
