#pragma once
// Brings a tab to the front by moving it to a fixed place among its siblings.
#include <cstdint>

#include "engine/scene/Component.h"

namespace anvil::game {

class TabController : public ComponentOf<TabController> {
public:
    static constexpr std::string_view kTypeName = "TabController";

    int32_t tabCount = 0;

    void SetTabFront(GameObject& tab);

    static void Bind(Binder<TabController> b);
};

}  // namespace anvil::game
