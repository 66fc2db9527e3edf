#pragma once
// The program's settings in HTML.INI, section "Einstellungen": integer keys
// read at start-up, the window position and the stored options written at
// close, ComCtlWarning when the user silences the common-controls warning.
// Which options are stored, under which key and with which default, is the
// caller's to say (the option table). Plug-ins may keep keys of their own in
// the same file; those lines are never touched.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/own_file_place.h"

namespace trelvik::app {

inline constexpr std::string_view kSettingsSection = "Einstellungen";
inline constexpr std::string_view kSettingsFileName = "HTML.INI";

// An option kept in the file: its key and the value a missing key gives.
struct StoredOption {
  std::string_view key;
  int defaultValue = 0;
};

struct Settings {
  int comCtlWarning = 1;     // 1: the outdated-library warning may be shown
  int winX = -1;             // >= 0: the main window's left edge
  int winY = -1;             // >= 0: its top edge
  int noDll = 0;             // exactly 1 switches the plug-in host off; never written
  std::vector<int> options;  // one value per StoredOption asked for, in that order
  // The file is behind a symbolic link that the link rule refuses: it was
  // not read (every value above is a default), and it will not be written.
  bool untrustedLink = false;

  bool pluginsDisabled() const { return noDll == 1; }
};

// What the close handler writes back: the window position, then each
// stored option (key, checked) in the order given.
struct ClosingState {
  int winX = 0;
  int winY = 0;
  std::vector<std::pair<std::string_view, bool>> options;
};

// Every key from the file at `iniPath`, `options` included; a missing file
// or key, an unreadable or malformed file give the defaults.
Settings LoadSettings(const std::string& iniPath, std::span<const StoredOption> options = {});

// Writes Win_X, Win_Y and the options' keys as "%d" text in one replacement
// of the file. A failure is not reported to the user; a file behind a link
// that the rule refuses is (UntrustedLink, nothing written).
OwnFileResult SaveClosingState(const std::string& iniPath, const ClosingState& state);

// The "Ignorieren" answer: ComCtlWarning=0.
OwnFileResult SilenceComCtlWarning(const std::string& iniPath);

// StartDir: the current directory with a trailing separator (any length).
// Empty when the current directory cannot be determined (it was removed).
std::string CurrentStartDir();

}  // namespace trelvik::app
