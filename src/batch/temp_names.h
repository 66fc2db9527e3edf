#pragma once
// The names of this program's temporary files. A new text is written to an
// unnamed file where the file system allows it, and gets a name only just
// before it is renamed over the file; where it needs a name earlier, or when
// the process dies between the two steps, the name tells which process made
// it, so that a later run in the same directory can remove what a dead
// process left behind.

#include <string>
#include <string_view>

namespace trelvik {

// A fresh temporary name for this process, without directory:
// ".trelvik.<host>.<pid>.<random>.tmp".
std::string NewTempName();

// Whether `name` is a temporary of this program made on this host by a
// process that no longer runs.
bool IsStaleTempName(std::string_view name);

// Removes the stale temporaries in `directory`, once per directory and
// process (later calls for the same directory return at once).
void RemoveStaleTemps(const std::string& directory);

}  // namespace trelvik
