#pragma once
// Keys from older saves, read once on the first frame: "WorkshopGameobject"
// + n marks a bought room object, "UpgradeItem" + n the state of a craft
// row. Also writes the whole money count as text every 3 s.
#include "engine/scene/Component.h"

namespace anvil::game {

class PrefsHandler : public ComponentOf<PrefsHandler> {
public:
    static constexpr std::string_view kTypeName = "PrefsHandler";
    static inline PrefsHandler* Instance = nullptr;

    void SaveMoney();
    void LoadMoney() {}
    void LoadWorkshopItems();
    void LoadUpgrades();

    void OnFirstFrame() override;
    static void Bind(Binder<PrefsHandler> b);
};

}  // namespace anvil::game
