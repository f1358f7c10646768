#pragma once
// The command-line save tools: export to a file, import from one (after the
// player's yes on standard input), and listing and restoring backups. Each
// returns the exit status and writes what it did to `out`, errors to `err`.
#include <iosfwd>
#include <string>

namespace anvil::app {

int ExportSave(const std::string& storePath, const std::string& file, std::ostream& out, std::ostream& err);
int ImportSave(const std::string& storePath, const std::string& file, std::istream& answer, std::ostream& out,
               std::ostream& err);
// choice 0: list the backups, newest first, numbered from 1; n: restore the n-th.
int RestoreBackup(const std::string& storePath, int choice, std::ostream& out, std::ostream& err);

}  // namespace anvil::app
