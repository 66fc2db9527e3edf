#include "plugins/plugin_file_mask.h"

#include <cstddef>

namespace trelvik::plugins {

namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the character that starts at name[pos]: a valid UTF-8 sequence
// counts whole, any other byte alone.
std::size_t CharacterLength(std::string_view name, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(name[pos]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (pos + length > name.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(name[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::string_view PluginFileMask() {
#ifdef _WIN32
  return "PLUGIN??.DLL";
#else
  return "PLUGIN??.so";
#endif
}

bool MatchesFileMask(std::string_view mask, std::string_view name) {
  std::size_t pos = 0;
  for (char m : mask) {
    if (m == '?') {
      // At a dot or at the end the "?" matches nothing; elsewhere one
      // character.
      if (pos < name.size() && name[pos] != '.') pos += CharacterLength(name, pos);
      continue;
    }
    if (pos >= name.size() || FoldCase(name[pos]) != FoldCase(m)) return false;
    ++pos;
  }
  return pos == name.size();
}

}  // namespace trelvik::plugins
