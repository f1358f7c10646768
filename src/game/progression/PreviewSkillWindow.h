#pragma once
// The window shown after a level-up: the skill's icon, name, old and new level.
#include "engine/scene/Component.h"

namespace anvil {
class Image;
class Label;
}  // namespace anvil

namespace anvil::game {

struct SkillItem;

class PreviewSkillWindow : public ComponentOf<PreviewSkillWindow> {
public:
    static constexpr std::string_view kTypeName = "PreviewSkillWindow";

    Image* iconImage = nullptr;
    Label* title = nullptr;
    Label* lastLevel = nullptr;
    Label* nextLevel = nullptr;
    Image* borderImage = nullptr;

    void ItemInitialization(const SkillItem& newItem);
    void ClosedWindow();

    static void Bind(Binder<PreviewSkillWindow> b);
};

}  // namespace anvil::game
