#pragma once
// One entry of the reward panel's list: an icon and a title.
#include <string>

#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
struct Picture;
}  // namespace anvil

namespace anvil::game {

class RewardUIItem : public ComponentOf<RewardUIItem> {
public:
    static constexpr std::string_view kTypeName = "RewardUIItem";
    Label* title = nullptr;
    Image* icon = nullptr;

    void InitializePanel(const Picture* sprite, const std::string& text);
    static void Bind(Binder<RewardUIItem> b);
};

}  // namespace anvil::game
