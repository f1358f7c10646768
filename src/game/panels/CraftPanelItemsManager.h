#pragma once
// The current era's craft rows, and the blueprint that opens the next one.
#include <array>
#include <vector>

#include "engine/scene/Component.h"

namespace anvil {
class Label;
}

namespace anvil::game {

class PanelItem;

class CraftPanelItemsManager : public ComponentOf<CraftPanelItemsManager> {
public:
    static constexpr std::string_view kTypeName = "CraftPanelItemsManager";
    static inline CraftPanelItemsManager* Instance = nullptr;

    std::vector<PanelItem*> craftPanelItemsList;

    void Initialization(const std::vector<PanelItem*>& newPanelItems);
    // The first row in list order that is still Unknown becomes Available.
    void OpenNewBlueprint();

    static void Bind(Binder<CraftPanelItemsManager> b);
};

// The buy multiplier every craft row reads: 1x, 10x or 25x.
class CoefficientManager : public ComponentOf<CoefficientManager> {
public:
    static constexpr std::string_view kTypeName = "CoefficientManager";
    static inline int32_t coefficientValue = 1;

    Label* toggleCoefficientText = nullptr;
    std::vector<Label*> otherCoefficientTexts;  // the same button on the other eras' panels
    std::vector<int32_t> toggleCoefficient{1, 10, 25};
    int32_t currentCoefNumber = 0;

    void InitializationUI();
    void ChangeCoefficient();

    void OnCreate() override;
    static void Bind(Binder<CoefficientManager> b);
};

}  // namespace anvil::game
