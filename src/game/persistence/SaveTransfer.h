#pragma once
// Export and import of the whole save from the settings panel. Export puts
// the save text on the clipboard and in a file in the data folder. Import
// reads the clipboard or that file, checks the text, shows what it holds and
// waits for the player's yes; the save it replaces is kept as a backup first,
// then the scene starts again from the imported store. Text that does not
// pass says why and changes nothing.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/persistence/SaveImport.h"

namespace anvil {
class Label;
}

namespace anvil::game {

class SaveTransfer : public ComponentOf<SaveTransfer> {
public:
    static constexpr std::string_view kTypeName = "SaveTransfer";

    Label* messageText = nullptr;  // the outcome of the last export or import
    GameObject* confirmPanel = nullptr;
    Label* summaryText = nullptr;
    bool awaitingConfirmation = false;

    void Export();
    void ImportFromClipboard();
    void ImportFromFile();
    // Import text from anywhere: checks it and asks.
    void ImportText(const std::string& text);
    void ConfirmImport();
    void CancelImport();

    void OnCreate() override;
    static void Bind(Binder<SaveTransfer> b);

private:
    void Say(const std::string& message);
    std::optional<CheckedSave> pending_;
};

}  // namespace anvil::game
