/*
 * Moves the whole store out as text and back in as an import of two steps. Both sources of an
 * import end in ImportText, which parses the text into pending_ and opens the panel. Only
 * ConfirmImport writes to the store, and it uses the parsed values, so a clipboard or file that
 * changes in the meantime has no effect on what the player agreed to. pending_ and
 * awaitingConfirmation are set and cleared together.
 */
#include "game/persistence/SaveTransfer.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clipboard.h"
#include "engine/store/SaveText.h"
#include "engine/ui/Label.h"

namespace anvil::game {

void SaveTransfer::OnCreate() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

void SaveTransfer::Say(const std::string& message) {
    if (messageText) messageText->text = message;
    GetScene().GetLog().Write(message);
}

void SaveTransfer::Export() {
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    const std::string text = EncodeSaveText(store->AllValues());
    Clipboard* clipboard = GetScene().GetServices().clipboard;
    const bool copied = clipboard && clipboard->Write(text);
    // The message is built from two independent outcomes, so a clipboard that refuses the text
    // does not stop the file from being written.
    std::string where = copied ? "Save copied to the clipboard" : "The clipboard would not take the save";
    if (const std::string file = SaveTextFileBeside(store->Path()); !file.empty()) {
        std::ofstream out(file, std::ios::trunc);
        out << text << "\n";
        // Closing flushes what is still buffered, so the stream test after it also catches a write
        // that fails only then, such as on a full disk.
        out.close();
        where += out ? " and written to " + file : "; it could not be written to " + file;
    }
    Say(where);
}

void SaveTransfer::ImportFromClipboard() {
    Clipboard* clipboard = GetScene().GetServices().clipboard;
    // A missing clipboard becomes empty text and takes the same path through the check as text
    // that was read.
    ImportText(clipboard ? clipboard->Read() : std::string());
}

void SaveTransfer::ImportFromFile() {
    const PreferenceStore* store = GetScene().Store();
    const std::string file = store ? SaveTextFileBeside(store->Path()) : std::string();
    std::ifstream in(file);
    if (file.empty() || !in) {
        Say("Import failed: there is no exported save file" + (file.empty() ? std::string() : " at " + file));
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    ImportText(text.str());
}

void SaveTransfer::ImportText(const std::string& text) {
    try {
        pending_ = CheckSaveText(text);
    } catch (const SaveTextError& refused) {
        // A text accepted earlier may still be waiting here, since the throw came before the
        // assignment. Without the reset, ConfirmImport could write that older save after the
        // player was told the import failed.
        pending_.reset();
        awaitingConfirmation = false;
        if (confirmPanel) confirmPanel->SetActive(false);
        Say(std::string("Import failed: ") + refused.what() + ". Nothing was changed.");
        return;
    }
    awaitingConfirmation = true;
    if (summaryText) summaryText->text = SummaryText(pending_->summary);
    if (confirmPanel) confirmPanel->SetActive(true);
    Say("Save to import: " + SummaryText(pending_->summary));
}

void SaveTransfer::ConfirmImport() {
    // Nothing is pending before a text has passed, after a cancel, or on a second press once the
    // import is done.
    if (!pending_) return;
    PreferenceStore* store = GetScene().Store();
    if (!store) return;
    try {
        ReplaceStoreWith(*store, pending_->values);
    } catch (const std::exception& failed) {
        Say(std::string("Import failed: the current save could not be backed up (") + failed.what() +
            "). Nothing was changed.");
        // The pending save and the open panel stay as they are, so the player can confirm again or
        // cancel.
        return;
    }
    pending_.reset();
    awaitingConfirmation = false;
    Say("Save imported; the previous one is kept as a backup");
    GetScene().RequestRestart();
}

void SaveTransfer::CancelImport() {
    pending_.reset();
    awaitingConfirmation = false;
    if (confirmPanel) confirmPanel->SetActive(false);
    Say("Import cancelled. Nothing was changed.");
}

void SaveTransfer::Bind(Binder<SaveTransfer> b) {
    b.Field("messageText", &SaveTransfer::messageText);
    b.Field("confirmPanel", &SaveTransfer::confirmPanel);
    b.Field("summaryText", &SaveTransfer::summaryText);
    b.Field("awaitingConfirmation", &SaveTransfer::awaitingConfirmation);
    b.Op("Export", &SaveTransfer::Export);
    b.Op("ImportFromClipboard", &SaveTransfer::ImportFromClipboard);
    b.Op("ImportFromFile", &SaveTransfer::ImportFromFile);
    b.Op("ConfirmImport", &SaveTransfer::ConfirmImport);
    b.Op("CancelImport", &SaveTransfer::CancelImport);
}

}  // namespace anvil::game
