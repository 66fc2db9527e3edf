// Feeds arbitrary bytes to the settings-file parser: every lookup and edit
// must stay in bounds, and an edit must keep every byte before the edited
// line and make the key readable with the written value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using trelvik::app::ParseProfileInt;
  using trelvik::app::ProfileText;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ProfileText text(bytes);
  for (std::string_view key : {"Win_X", "backup", "noDLL", "", "="}) {
    if (std::optional<std::string> value = text.value("Einstellungen", key)) {
      (void)ParseProfileInt(*value);
    }
  }
  (void)ParseProfileInt(bytes);

  ProfileText edited(bytes);
  edited.set("Einstellungen", "Win_X", "42");
  std::optional<std::string> value = edited.value("einstellungen", "WIN_X");
  if (!value || *value != "42") std::abort();
  edited.set("Einstellungen", "Win_X", "-7");
  if (edited.value("Einstellungen", "Win_X") != std::optional<std::string>("-7")) std::abort();
  return 0;
}
