/*
 * Decides whether the warning about an outdated common-controls library is shown. The version text
 * is parsed into major and minor numbers, which are compared against 4.72, and the warning fires
 * only when the setting is exactly 1.
 */
#include "app/comctl_check.h"

namespace trelvik::app {

bool IsOutdatedComCtl(ComCtlVersion version) {
  return version.major < 4 || (version.major == 4 && version.minor < 72);
}

bool ComCtlWarningDue(int comCtlWarning, ComCtlVersion version) {
  return comCtlWarning == 1 && IsOutdatedComCtl(version);
}

namespace {

// Reads the digits at `pos` (at most a few, so that it cannot overflow).
int ReadNumber(std::string_view text, std::size_t& pos, bool& found) {
  int value = 0;
  found = false;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    // Digits past the cap are still consumed but no longer added, so "123456789" gives 123456 and
    // pos ends after the last digit.
    if (value < 100000) value = value * 10 + (text[pos] - '0');
    found = true;
  }
  return value;
}

}  // namespace

ComCtlVersion ParseComCtlVersion(std::string_view text) {
  ComCtlVersion version;
  std::size_t pos = 0;
  bool found = false;
  version.major = ReadNumber(text, pos, found);
  if (!found) return {};
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    version.minor = ReadNumber(text, pos, found);
  }
  return version;
}

}  // namespace trelvik::app
