#pragma once
// The file filter of -r: which files of a walked directory are picked. The
// words are those of the main window's filter list: "html" is its first
// entry (*.htm, *.html, *.shtml, the default), "all" its second (*.*);
// anything else is a list of patterns separated by ";", such as
// "*.htm;*.php". Names are matched as the main window matches them: without
// regard to case, "*.*" matching every name.

#include <string>
#include <string_view>
#include <vector>

namespace trelvik::cli {

// The patterns of a --filter value; false when it names none.
bool ParseFileFilter(std::string_view value, std::vector<std::string>& masks);

// Whether -r picks the file `name` (no directory part) with `masks`.
// Backups (*.kesto_backup) are never picked.
bool FilterPicks(std::string_view name, const std::vector<std::string>& masks);

// The ending of a backup's name.
inline constexpr std::string_view kBackupSuffix = ".kesto_backup";

}  // namespace trelvik::cli
