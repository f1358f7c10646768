#pragma once
// The "+ 20$" that floats up every 3 s; removes itself after 8 s.
#include "engine/scene/Component.h"

namespace anvil {
class Label;
class Animator;
}  // namespace anvil

namespace anvil::game {

class CurrencyPopup : public ComponentOf<CurrencyPopup> {
public:
    static constexpr std::string_view kTypeName = "CurrencyPopup";
    Label* currencyText = nullptr;
    Animator* animator = nullptr;

    void OnCreate() override;
    void OnFirstFrame() override;
    static void Bind(Binder<CurrencyPopup> b);
};

}  // namespace anvil::game
