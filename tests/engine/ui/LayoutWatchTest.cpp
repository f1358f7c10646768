/*
 * Tests when LayoutWatch::Ensure runs a layout pass, which it reports by returning true, and when
 * it finds that nothing a layout reads has changed. Most tests build a small interface, call
 * Ensure until it returns false, make a change, and then check the answer or the placement. The
 * settling loop is needed because a new watch returns true more than once even on an untouched
 * scene. One test goes through UiSystem instead and compares its placement with what a watch
 * started afresh arrives at.
 */
#include "engine/ui/LayoutWatch.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/UiFrame.h"

namespace anvil::testing {
namespace {

// A canvas holding a stack of three rows under a vertical layout, and a
// free-standing badge no layout places.
struct Stack {
    GameObject* content = nullptr;
    GameObject* rows[3] = {};
    GameObject* badge = nullptr;
};

// Rows are 100 tall with 10 between them, so their tops start at 0, 110 and 220. The expected
// values in the table of changes are worked out from these.
Stack MakeStack(Scene& s) {
    Stack st;
    GameObject& canvas = MakeCanvas(s);
    st.content = &s.CreateObject("Content", &canvas);
    st.content->AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{720, 0});
    st.content->AddComponent<VerticalLayout>(10.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        st.rows[i] = &s.CreateObject("Row" + std::to_string(i), st.content);
        st.rows[i]->AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{700, 100});
    }
    st.badge = &s.CreateObject("Badge", &canvas);
    st.badge->AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{50, 50});
    st.badge->AddComponent<Label>().text = "1";
    return st;
}

float TopOf(const GameObject& o) { return o.GetComponent<UiRect>()->WorldRect().y; }

using LayoutWatchTest = UiTest;

TEST_F(LayoutWatchTest, EveryKindOfChangeLaysOutAgainAndTheResultIsCurrent) {
    struct Case {
        const char* what;
        std::function<void(Stack&, Scene&)> change;
        float secondRowTop;  // after the change
        float thirdRowTop;
    };
    // With row 0 cut to 40, the next tops are 40 + 10 = 50 and 50 + 100 + 10 = 160. A new row of
    // 30 in front puts row 0 at 40, row 1 at 150 and row 2 at 260.
    const Case cases[] = {
        {"a rect's height written directly", [](Stack& st, Scene&) { st.rows[0]->GetComponent<UiRect>()->height = 40; }, 50, 160},
        {"a layout's spacing written directly", [](Stack& st, Scene&) { st.content->GetComponent<VerticalLayout>()->spacing = 0; }, 100, 200},
        {"a placed row moved by something else", [](Stack& st, Scene&) { st.rows[1]->SetLocalPosition({0, 999, 0}); }, 110, 220},
        {"a row deactivated", [](Stack& st, Scene&) { st.rows[0]->SetActive(false); }, 0, 110},
        {"a row reordered", [](Stack& st, Scene&) { st.rows[2]->SetAsFirstSibling(); }, 220, 0},
        {"a row added", [](Stack& st, Scene& s) {
             GameObject& row = s.CreateObject("New", st.content);
             row.AddComponent<UiRect>(Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{700, 30});
             row.SetAsFirstSibling();
         }, 150, 260},
        {"the layout disabled, then a row resized", [](Stack& st, Scene&) {
             // Switching the layout off is itself a change, so Ensure still returns true, but the
             // rows stay at 110 and 220 because nothing stacks them any more.
             st.content->GetComponent<VerticalLayout>()->SetEnabled(false);
             st.rows[0]->GetComponent<UiRect>()->height = 40;
         }, 110, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps one change from leaking into the next. No UiSystem is
        // added to it, so the test asks for the passes through its own watch.
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        Stack st = MakeStack(s);
        LayoutWatch watch;
        EXPECT_TRUE(watch.Ensure(s));
        EXPECT_FLOAT_EQ(TopOf(*st.rows[1]), 110);
        // Settles the scene first. Otherwise the true expected after the change could be left over
        // from building the stack.
        while (watch.Ensure(s)) {
        }
        c.change(st, s);
        EXPECT_TRUE(watch.Ensure(s));
        EXPECT_FLOAT_EQ(TopOf(*st.rows[1]), c.secondRowTop);
        EXPECT_FLOAT_EQ(TopOf(*st.rows[2]), c.thirdRowTop);
    }
}

TEST_F(LayoutWatchTest, WhatLayoutsDoNotReadLaysOutNothing) {
    Stack st = MakeStack(scene);
    LayoutWatch watch;
    int passes = 0;
    // The bool adds as 0 or 1, so the sum counts the calls that laid out: true, true, then false.
    for (int i = 0; i < 3; ++i) passes += watch.Ensure(scene);
    // The first pass and the one that finds it settled.
    EXPECT_EQ(passes, 2);
    // One Ensure answers for the four changes together, so none of them may count. That includes
    // the scale of a row the layout does place, since rows are stacked by their unscaled size.
    st.badge->SetLocalPosition({30, 40, 0});
    st.badge->SetLocalScale({1.5f, 1.5f, 1});
    st.badge->GetComponent<Label>()->text = "12";
    st.rows[1]->SetLocalScale({1.2f, 1.2f, 1});
    EXPECT_FALSE(watch.Ensure(scene));
}

TEST_F(LayoutWatchTest, TheScreenChangingShapeLaysOutAgain) {
    GameObject& canvas = MakeCanvas(scene);
    GameObject& panel = scene.CreateObject("Panel", &canvas);
    panel.AddComponent<UiRect>(UiRect::Stretched());
    GameObject& view = scene.CreateObject("View", &panel);
    view.AddComponent<UiRect>(UiRect::Stretched());
    GameObject& content = scene.CreateObject("Content", &view);
    content.AddComponent<UiRect>(Vec2{0.5f, 0}, Vec2{0.5f, 0}, Vec2{720, 5000});
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.content = &content;
    // A position far past the end parks the view at its limit. There a taller viewport has to pull
    // it back, while a view near the top could keep its position and the check would show nothing.
    scroll.SetScrollPosition(1e9f);
    LayoutWatch watch;
    while (watch.Ensure(scene)) {
    }
    const float before = scroll.ScrollPosition();
    // A plain field write, with no call through which the watch could be told.
    scene.GetScreen().height *= 2;
    EXPECT_TRUE(watch.Ensure(scene));
    // A taller viewport can scroll less far: the pass clamped the position again.
    EXPECT_LT(scroll.ScrollPosition(), before);
}

// Two stacks side by side in a panel whose width shapes them: each stack
// stretches across its half and centres its rows, which anchor on its left
// edge, so a row's x is half its stack's width.
struct Halves {
    GameObject* panel = nullptr;
    GameObject* stacks[2] = {};
    GameObject* rows[2][2] = {};
};

// Rows are 50 tall with centred pivots and no spacing, so their local y is 25 and 75. With the
// panel 400 wide their local x is 200.
Halves MakeHalves(Scene& s) {
    Halves h;
    GameObject& canvas = MakeCanvas(s);
    h.panel = &s.CreateObject("Panel", &canvas);
    h.panel->AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{400, 600});
    for (int i = 0; i < 2; ++i) {
        GameObject& half = s.CreateObject("Half" + std::to_string(i), h.panel);
        half.AddComponent<UiRect>(UiRect::Stretched());
        h.stacks[i] = &s.CreateObject("Stack", &half);
        UiRect& rect = h.stacks[i]->AddComponent<UiRect>(UiRect::Stretched());
        rect.pivot = {0, 0};
        h.stacks[i]->AddComponent<VerticalLayout>(0.0f, 0.0f);
        for (int j = 0; j < 2; ++j) {
            h.rows[i][j] = &s.CreateObject("Row" + std::to_string(j), h.stacks[i]);
            h.rows[i][j]->AddComponent<UiRect>(Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{100, 50});
        }
    }
    return h;
}

TEST_F(LayoutWatchTest, WhatShapesALayoutIsWatchedWhereverItSits) {
    struct Case {
        const char* what;
        std::function<void(Halves&, Scene&)> change;
        std::function<void(Halves&)> check;
    };
    const Case cases[] = {
        {"the width of a panel above, which no layout places",
         [](Halves& h, Scene&) { h.panel->GetComponent<UiRect>()->width = 600; },
         [](Halves& h) { EXPECT_FLOAT_EQ(h.rows[1][0]->LocalPosition().x, 300); }},
        {"a row handed to the next stack where a walk still meets it in the same place",
         [](Halves& h, Scene&) {
             // The four rows are met in the same order before and after the move, so comparing
             // that order alone would miss it. The moved row is now first in the second stack, at
             // 25, and pushes the old first one to 75.
             h.rows[0][1]->SetParent(h.stacks[1], false);
             h.rows[0][1]->SetAsFirstSibling();
         },
         [](Halves& h) {
             EXPECT_FLOAT_EQ(h.rows[0][1]->LocalPosition().y, 25);
             EXPECT_FLOAT_EQ(h.rows[1][0]->LocalPosition().y, 75);
         }},
        {"a stack made under an object that places nothing",
         [](Halves& h, Scene& s) {
             // The clone becomes the panel's third child, hence Child(2) in the check. Its first
             // row is cut to 10, so the second has its centre at 10 + 25 = 35, which it gets only
             // if the new stack is laid out too.
             GameObject& copy = s.Clone(*h.stacks[0]->Parent(), h.panel);
             copy.Child(0).Child(0).GetComponent<UiRect>()->height = 10;
         },
         [](Halves& h) { EXPECT_FLOAT_EQ(h.panel->Child(2).Child(0).Child(1).LocalPosition().y, 35); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s{Services{&log, &random, nullptr, nullptr, &input}};
        Halves h = MakeHalves(s);
        LayoutWatch watch;
        while (watch.Ensure(s)) {
        }
        EXPECT_FLOAT_EQ(h.rows[1][0]->LocalPosition().x, 200);
        c.change(h, s);
        // The change must be reported by the very next call. The loop then settles whatever is
        // left before positions are read.
        EXPECT_TRUE(watch.Ensure(s));
        while (watch.Ensure(s)) {
        }
        c.check(h);
    }
}

// Where every interface rect sits as it stands, read without laying out.
std::vector<std::pair<std::string, std::array<float, 4>>> Placement(const Scene& s) {
    std::vector<std::pair<std::string, std::array<float, 4>>> out;
    // Goes depth first and does not ask whether an object is active, so parts that were switched
    // off are compared as well. The lambda takes itself as a parameter because it has no name to
    // call itself by.
    auto walk = [&](auto& self, const GameObject& o) -> void {
        if (o.GetComponent<UiRect>()) {
            const CanvasRect r = FrameOf(o).World();
            out.push_back({o.Path(), {r.x, r.y, r.w, r.h}});
        }
        for (auto& child : o.Children()) self(self, *child);
    };
    for (auto& root : s.Roots()) walk(walk, *root);
    return out;
}

TEST_F(LayoutWatchTest, ChangedSubtreesLeaveTheSystemsWatchAsAFreshOneFindsIt) {
    // Each change is followed by a field a layout reads being written, which
    // only a watch that still holds the right objects sees.
    struct Case {
        const char* what;
        std::function<void(Halves&, Scene&, const GameObject& circle)> change;
    };
    // Runs a frame on the case's own scene; the fixture's Frames would advance the fixture's scene
    // instead.
    auto frame = [](Scene& s) { s.Frame(kUiFrame); };
    const Case cases[] = {
        {"circles cloned onto the canvas, a half and a placed row",
         [](Halves& h, Scene& s, const GameObject& circle) {
             // The circles land on the canvas, beside a stack and inside a placed row. The height
             // written last belongs to that same row, so the watch must still hold it after it
             // gained a child.
             s.Clone(circle, h.panel->Parent());
             s.Clone(circle, h.stacks[0]->Parent());
             s.Clone(circle, h.rows[1][0]);
             h.rows[1][0]->GetComponent<UiRect>()->height = 10;
         }},
        {"circles cloned and removed again",
         [frame](Halves& h, Scene& s, const GameObject& circle) {
             s.Remove(s.Clone(circle, h.panel));
             s.Remove(s.Clone(circle, h.rows[0][1]));
             frame(s);
             h.rows[0][0]->GetComponent<UiRect>()->height = 10;
         }},
        {"a stack cloned beside the others, then its first row shortened",
         [](Halves& h, Scene& s, const GameObject&) {
             GameObject& copy = s.Clone(*h.stacks[0]->Parent(), h.panel);
             copy.Child(0).Child(0).GetComponent<UiRect>()->height = 10;
         }},
        {"a row cloned into a stack",
         [](Halves& h, Scene& s, const GameObject&) { s.Clone(*h.rows[0][0], h.stacks[0]); }},
        {"a circle cloned into a stack",
         [](Halves& h, Scene& s, const GameObject& circle) { s.Clone(circle, h.stacks[1]); }},
        {"a stack's first row removed",
         [frame](Halves& h, Scene& s, const GameObject&) {
             s.Remove(*h.rows[1][0]);
             frame(s);
         }},
        {"a circle on a half moved first and switched off and on again",
         [](Halves& h, Scene& s, const GameObject& circle) {
             // Moving the circle to the front makes the stack the second child of its half, and
             // switching it off and on takes it out and puts it back. The row written last sits in
             // the stack that was shifted.
             GameObject& copy = s.Clone(circle, h.stacks[0]->Parent());
             copy.SetAsFirstSibling();
             copy.SetActive(false);
             copy.SetActive(true);
             h.rows[0][0]->GetComponent<UiRect>()->height = 10;
         }},
        {"a stack's last row moved first",
         [](Halves& h, Scene&, const GameObject&) { h.rows[1][1]->SetAsFirstSibling(); }},
        {"a stack's first row switched off",
         [](Halves& h, Scene&, const GameObject&) { h.rows[0][0]->SetActive(false); }},
        {"a half switched off with its stack, then the panel widened",
         [](Halves& h, Scene&, const GameObject&) {
             h.stacks[0]->Parent()->SetActive(false);
             h.panel->GetComponent<UiRect>()->width = 600;
         }},
        {"a half removed with its stack, then the panel widened",
         [frame](Halves& h, Scene& s, const GameObject&) {
             // The frame lays out once without the half before the panel is widened. The watch
             // must have let go of the removed stack by then and still notice the width for the
             // one that remains.
             s.Remove(*h.stacks[0]->Parent());
             frame(s);
             h.panel->GetComponent<UiRect>()->width = 600;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Members are destroyed in reverse order, so with ui declared first the scene can still
        // reach its system while it ends. The price is that ui receives a reference to a scene not
        // yet constructed, which it may store but not use in its constructor.
        struct Interface {
            UiSystem ui{scene};
            Scene scene;
            explicit Interface(Services services) : scene(services) { scene.AddSystem(&ui); }
        } in{Services{&log, &random, nullptr, nullptr, &input}};
        Halves h = MakeHalves(in.scene);
        // A template stays outside the scene, so it serves as a source for clones without being
        // placed or compared itself.
        GameObject& circle = in.scene.CreateTemplate("Circle");
        circle.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{20, 20});
        circle.AddComponent<Image>();
        // Gives the system's watch a known state to carry across the change. Without this call the
        // next one would be a first look at the whole scene and would say nothing about updating.
        in.ui.EnsureLayout();
        c.change(h, in.scene, circle);
        in.ui.EnsureLayout();
        const auto incremental = Placement(in.scene);
        // The new watch starts from the scene as the system left it. If that placement was right,
        // its passes move nothing and the two lists are equal.
        LayoutWatch fresh;
        while (fresh.Ensure(in.scene)) {
        }
        EXPECT_EQ(incremental, Placement(in.scene));
    }
}

TEST_F(LayoutWatchTest, ObjectsMadeAndRemovedWhereNoLayoutReadsLayOutNothing) {
    Halves h = MakeHalves(scene);
    scene.Frame(kUiFrame);
    LayoutWatch watch;
    while (watch.Ensure(scene)) {
    }
    // A root object with neither a canvas nor a rect.
    GameObject& spark = scene.CreateObject("Spark");
    EXPECT_FALSE(watch.Ensure(scene)) << "an object outside the interface";
    GameObject& marker = scene.CreateObject("Marker", h.stacks[0]->Parent());
    marker.AddComponent<UiRect>();
    EXPECT_FALSE(watch.Ensure(scene)) << "a rect beside a stack";
    // The row is placed by a layout but has none of its own, so no layout reads its children.
    GameObject& badge = scene.CreateObject("Badge", h.rows[1][1]);
    badge.AddComponent<UiRect>().width = 30;
    EXPECT_FALSE(watch.Ensure(scene)) << "a rect on a row";
    scene.Remove(spark);
    scene.Remove(badge);
    scene.Frame(kUiFrame);
    EXPECT_FALSE(watch.Ensure(scene)) << "both removed";
}

}  // namespace
}  // namespace anvil::testing
