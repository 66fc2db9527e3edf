#pragma once
// Settings files in the Windows profile form ("[Section]" lines and
// "Key=Value" lines), read and written the way the Windows profile functions
// do: section and key names ignore case, values are trimmed, an integer read
// takes an optional sign and the leading digits, a missing file or key gives
// the caller's default. Writing a key changes only that key's line (or adds
// it) and keeps every other byte of the file; the file is replaced
// atomically. Plug-ins share the file, so their lines must survive us. The
// file is read and written under the link rule of own_file_place.h.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/own_file_place.h"

namespace trelvik::app {

// The bytes of one profile file, with lookups and edits on them.
class ProfileText {
 public:
  ProfileText() = default;
  explicit ProfileText(std::string bytes) : bytes_(std::move(bytes)) {}

  // The trimmed value of the first line for `key` in the first section
  // named `section` that holds it; nullopt when there is none.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Sets the key's value: rewrites its line when present, else adds the line
  // at the end of the section, else adds the section at the end of the text.
  void set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// "12abc" -> 12, "abc" -> 0, "+7" -> 7, "-0" -> 0; leading blanks are
// skipped; values beyond the int range saturate at its limits.
int ParseProfileInt(std::string_view text);

enum class ProfileFileState {
  Missing,        // no file: every read gives the default, a write creates it
  Read,           // read completely
  Unreadable,     // exists but cannot be read (or is too large, or not a file)
  UntrustedLink,  // behind a link that the rule refuses: not read, not written
};

struct ProfileFile {
  ProfileFileState state = ProfileFileState::Missing;
  ProfileText text;
};

// Files above this size are not read: they cannot be settings of ours, and
// rewriting them would be costly and risky.
inline constexpr std::size_t kMaxProfileFileBytes = 16u * 1024u * 1024u;

ProfileFile LoadProfileFile(const std::string& path);

// The key as an integer; `fallback` when the file, the section or the key
// is missing, the file cannot be read, or the value is empty.
int ReadProfileInt(const ProfileFile& file, std::string_view section, std::string_view key,
                   int fallback);
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int fallback);

// Writes the keys in one atomic replacement of the file (WriteOwnFile). A
// trusted symbolic link stays a link and its target is rewritten; the
// file's permission bits and owner are kept. Refuses, touching nothing, when
// the file is behind a link that the rule refuses (UntrustedLink), and when
// it exists but cannot be read, since rewriting it would lose what it holds
// (Failed).
OwnFileResult WriteProfileStrings(
    const std::string& path, std::string_view section,
    const std::vector<std::pair<std::string, std::string>>& keyValues);
OwnFileResult WriteProfileString(const std::string& path, std::string_view section,
                                 std::string_view key, std::string_view value);

}  // namespace trelvik::app
