#pragma once
// Moves `moved` to the first place whose view is active (and whose `unless`
// is not), and back to its rest otherwise: a card that would cover one view's
// interface finds room elsewhere in it.
#include <vector>

#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil::game {

struct ViewPlace {
    GameObject* view = nullptr;
    GameObject* unless = nullptr;
    Vec2 at;
};

class PlacedWithView : public ComponentOf<PlacedWithView> {
public:
    static constexpr std::string_view kTypeName = "PlacedWithView";

    GameObject* moved = nullptr;
    Vec2 rest;
    std::vector<ViewPlace> places;

    // Where `moved` belongs now.
    Vec2 Target() const;
    void OnFrame() override;
    static void Bind(Binder<PlacedWithView> b);

private:
    // Out of line, so a frame that leaves `moved` where it is only compares.
    [[gnu::noinline]] void Place(Vec2 at);
};

}  // namespace anvil::game
