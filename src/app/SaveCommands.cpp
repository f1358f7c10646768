/*
 * Works on the save from the command line without building the game. Import and restore read the
 * replacement values in full before they open the player's store, and only then pass them to
 * ReplaceStoreWith, so a source that cannot be read leaves the save's values as they were. What
 * opening the store logged is printed to `err`. The status is 0 when done, 1 when refused,
 * declined or failed on a file, and 2 for a backup number that is not on the list.
 */
#include "app/SaveCommands.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveText.h"
#include "engine/store/StoreBackups.h"
#include "engine/store/StoreFile.h"
#include "game/persistence/SaveImport.h"

namespace anvil::app {

namespace {

// The log is declared before the store, so it exists when Open is given it and is destroyed only
// after the store.
struct OpenedStore {
    anvil::Log log;
    std::unique_ptr<anvil::PreferenceStore> store;
    explicit OpenedStore(const std::string& path) { store = anvil::PreferenceStore::Open(path, log); }
};

void PrintLog(const anvil::Log& log, std::ostream& err) {
    for (const std::string& line : log.All()) err << line << "\n";
}

}  // namespace

int ExportSave(const std::string& storePath, const std::string& file, std::ostream& out, std::ostream& err) {
    OpenedStore opened(storePath);
    PrintLog(opened.log, err);
    std::ofstream text(file, std::ios::trunc);
    text << anvil::EncodeSaveText(opened.store->AllValues()) << "\n";
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the test below. A file that never opened is caught there too.
    text.close();
    if (!text) {
        err << "Cannot write the save to " << file << "\n";
        return 1;
    }
    out << "Exported " << game::SummaryText(game::Summarize(opened.store->AllValues())) << " to " << file << "\n";
    return 0;
}

int ImportSave(const std::string& storePath, const std::string& file, std::istream& answer, std::ostream& out,
               std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << "Cannot read " << file << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    game::CheckedSave save;
    try {
        save = game::CheckSaveText(text.str());
    } catch (const anvil::SaveTextError& refused) {
        err << "Import refused: " << refused.what() << ". Nothing was changed.\n";
        return 1;
    }
    OpenedStore opened(storePath);
    PrintLog(opened.log, err);
    out << "The save in " << file << " holds: " << game::SummaryText(save.summary) << "\n"
        << "Your save now: " << game::SummaryText(game::Summarize(opened.store->AllValues())) << "\n"
        << "Replace your save with it? The current one is kept as a backup. [y/N] " << std::flush;
    std::string reply;
    // At the end of input the reply stays empty, which counts as a no, like anything but the three
    // answers accepted below.
    std::getline(answer, reply);
    if (reply != "y" && reply != "Y" && reply != "yes") {
        out << "\nNothing was changed.\n";
        return 1;
    }
    game::ReplaceStoreWith(*opened.store, save.values);
    out << "\nImported.\n";
    return 0;
}

int RestoreBackup(const std::string& storePath, int choice, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> backups = anvil::ListBackups(storePath);
    if (choice == 0) {
        if (backups.empty()) out << "No backups of " << storePath << "\n";
        for (size_t i = 0; i < backups.size(); ++i) {
            out << i + 1 << ". " << backups[i] << ": ";
            // Caught per backup, so an unreadable one keeps its line and its number, and the
            // numbers go on matching the list that a restore picks from.
            try {
                out << game::SummaryText(game::Summarize(anvil::store_file::ReadStoreFile(backups[i]).values)) << "\n";
            } catch (const std::exception& e) {
                out << "unreadable (" << e.what() << ")\n";
            }
        }
        if (!backups.empty()) out << "Restore one with --restore-backup N\n";
        return 0;
    }
    // With 3 backups, 1 to 3 pass and 3 picks index 2. Negative choices are stopped before the
    // cast to an unsigned type.
    if (choice < 1 || static_cast<size_t>(choice) > backups.size()) {
        err << "There is no backup " << choice << "; there are " << backups.size() << " (see --restore-backup)\n";
        return 2;
    }
    const std::string chosen = backups[static_cast<size_t>(choice) - 1];
    anvil::PreferenceStore::Values values;
    try {
        // The values are in memory before the store is touched, so the replacement no longer
        // depends on the backup file.
        values = anvil::store_file::ReadStoreFile(chosen).values;
    } catch (const std::exception& e) {
        err << "The backup " << chosen << " cannot be read (" << e.what() << "). Nothing was changed.\n";
        return 1;
    }
    OpenedStore opened(storePath);
    PrintLog(opened.log, err);
    game::ReplaceStoreWith(*opened.store, values);
    out << "Restored " << chosen << ": " << game::SummaryText(game::Summarize(values))
        << "; the save it replaced is kept as a backup\n";
    return 0;
}

}  // namespace anvil::app
