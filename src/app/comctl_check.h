#pragma once
// The start-up check of the common-controls library. Here the controls come
// from the GUI toolkit, so its runtime version is what the desktop program
// passes in; a normal installation is never "outdated". The rule stays, so
// that a settings file written elsewhere keeps its meaning.

#include <string_view>

namespace trelvik::app {

struct ComCtlVersion {
  int major = 0;
  int minor = 0;
};

// 4.72 is the oldest version without the warning.
bool IsOutdatedComCtl(ComCtlVersion version);

// The warning is due when ComCtlWarning is exactly 1 and the version is old.
bool ComCtlWarningDue(int comCtlWarning, ComCtlVersion version);

// "6.4.2" -> 6.4; text without a version gives 0.0 (counts as outdated).
ComCtlVersion ParseComCtlVersion(std::string_view text);

}  // namespace trelvik::app
