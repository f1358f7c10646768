#pragma once
// Keeps a container of pop-ups active exactly while `view` is (the forge's
// money pop-ups follow the forge's camera, whichever control or routine
// switches it). Pop-ups put into it while it is hidden are dropped: they
// would otherwise wait there and all rise at once when the view comes back.
#include "engine/scene/Component.h"

namespace anvil::game {

class PopupsWithView : public ComponentOf<PopupsWithView> {
public:
    static constexpr std::string_view kTypeName = "PopupsWithView";

    GameObject* view = nullptr;
    GameObject* container = nullptr;

    void OnFrame() override;
    static void Bind(Binder<PopupsWithView> b);

private:
    // Out of line, so a frame that keeps the container as it is only compares.
    [[gnu::noinline]] void DropPopups();
};

}  // namespace anvil::game
