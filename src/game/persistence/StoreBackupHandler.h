#pragma once
// A backup of the save every hour of play (see StoreBackups.h); the start's
// own backup is made before the scene exists.
#include "engine/scene/Component.h"

namespace anvil::game {

class StoreBackupHandler : public ComponentOf<StoreBackupHandler> {
public:
    static constexpr std::string_view kTypeName = "StoreBackupHandler";
    static constexpr float kPeriodSeconds = 3600;

    int32_t backupsMade = 0;

    void BackUp();
    void OnFirstFrame() override;
    static void Bind(Binder<StoreBackupHandler> b);
};

}  // namespace anvil::game
