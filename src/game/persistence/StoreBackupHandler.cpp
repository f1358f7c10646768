/*
 * Runs BackUp on a repeating timer and turns a failure into a log line, so a backup that throws
 * does not stop the game.
 */
#include "game/persistence/StoreBackupHandler.h"

#include "engine/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/StoreBackups.h"

namespace anvil::game {

// The first delay is a full period too, so nothing is backed up on the first frame.
void StoreBackupHandler::OnFirstFrame() { InvokeRepeating("BackUp", kPeriodSeconds, kPeriodSeconds); }

void StoreBackupHandler::BackUp() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    try {
        if (MakeBackup(*store)) ++backupsMade;
    } catch (const std::exception& e) {
        GetScene().GetLog().Write(std::string("The hourly backup of the save failed: ") + e.what());
    }
}

void StoreBackupHandler::Bind(Binder<StoreBackupHandler> b) {
    b.ReadOnly("backupsMade", &StoreBackupHandler::backupsMade);
    b.Op("BackUp", &StoreBackupHandler::BackUp);
}

}  // namespace anvil::game
