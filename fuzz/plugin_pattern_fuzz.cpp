// Fuzzes the plug-in file-mask matcher: against a literal reading of the
// rule for the plug-in mask ("PLUGIN", up to two characters that are not
// dots, the extension; case ignored), and for any mask, that case never
// matters and that it never reads outside its inputs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/plugin_file_mask.h"

namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Counts the characters of `text`: a well-formed UTF-8 sequence (lead byte
// C2..F4 with its continuation bytes) is one, any other byte one as well.
std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                                                        : 1;
    bool whole = i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    i += whole ? length : 1;
  }
  return count;
}

bool ReferencePluginMatch(std::string_view name) {
  const std::string mask(trelvik::plugins::PluginFileMask());
  const std::string prefix = mask.substr(0, mask.find('?'));
  const std::string suffix = mask.substr(mask.rfind('?') + 1);
  const std::string upper = Upper(name);
  if (upper.size() < prefix.size() + suffix.size()) return false;
  if (upper.compare(0, prefix.size(), Upper(prefix)) != 0) return false;
  if (upper.compare(upper.size() - suffix.size(), suffix.size(), Upper(suffix)) != 0) return false;
  const std::string_view middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return middle.find('.') == std::string_view::npos && CountCharacters(middle) <= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool matches = trelvik::plugins::MatchesFileMask(trelvik::plugins::PluginFileMask(), input);
  if (matches != ReferencePluginMatch(input)) __builtin_trap();

  // Any mask: the first byte tells where the mask ends and the name begins.
  if (size > 0) {
    const std::size_t split = 1 + data[0] % size;
    const std::string_view mask = input.substr(1, split - 1);
    const std::string_view name = input.substr(split);
    const bool any = trelvik::plugins::MatchesFileMask(mask, name);
    if (any != trelvik::plugins::MatchesFileMask(Upper(mask), Lower(name))) __builtin_trap();
  }
  return 0;
}
