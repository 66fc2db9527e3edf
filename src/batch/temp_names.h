#pragma once
// The names of this program's temporary files. A new text is written to an
// unnamed file where the file system allows it, and gets a name only just
// before it is renamed over the file; where it needs a name earlier, or when
// the process dies between the two steps, the name tells which process made
// it and which inode it was given, so that a later run in the same directory
// can remove what a dead process left behind, and nothing else.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace trelvik {

class DirHandle;

// A fresh temporary name for this process and the file `ino`, without
// directory: ".trelvik.<host>.<pid>.<inode>.<random>.tmp".
std::string NewTempName(ino_t ino);

// Whether `name` is a temporary of this program made on this host by a
// process that no longer runs (by its name alone).
bool IsStaleTempName(std::string_view name);

// Whether the entry `name` in `dir` is a temporary that a dead run of this
// program left and that can only be that: its name is stale, it is a plain
// file with no other name, its inode is the one its name gives, and it
// belongs to the user running the program (the superuser's runs give their
// temporaries the page owner's ids).
bool IsProvablyStaleTemp(const DirHandle& dir, std::string_view name);

// Removes the provably stale temporaries in `dir`, once per directory and
// process (later calls for the same directory return at once).
void RemoveStaleTemps(const DirHandle& dir);

}  // namespace trelvik
