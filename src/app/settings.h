#pragma once
// The program's settings in HTML.INI, section "Einstellungen": eight integer
// keys, read at start-up; six of them written at close, one when the user
// silences the common-controls warning. Plug-ins may keep keys of their own
// in the same file; those lines are never touched.

#include <string>
#include <string_view>

namespace trelvik::app {

inline constexpr std::string_view kSettingsSection = "Einstellungen";
inline constexpr std::string_view kSettingsFileName = "HTML.INI";

struct Settings {
  int comCtlWarning = 1;  // 1: the outdated-library warning may be shown
  int winX = -1;          // >= 0: the main window's left edge
  int winY = -1;          // >= 0: its top edge
  int backup = 1;         // CheckBox9 "Backu&p-Dateien erstellen"
  int vorschau = 1;       // CheckBox3 "mit &Vorschau"
  int noComment = 0;      // CheckBox10 "Ko&mmentare ignorieren"
  int noPre = 0;          // CheckBox12 "<PRE>-Bereich ignorieren"
  int noDll = 0;          // exactly 1 switches the plug-in host off; never written

  bool pluginsDisabled() const { return noDll == 1; }
};

// What the close handler writes back.
struct ClosingState {
  int winX = 0;
  int winY = 0;
  bool backup = false;
  bool vorschau = false;
  bool noComment = false;
  bool noPre = false;
};

// Every key from the file at `iniPath`; a missing file or key, an unreadable
// or malformed file give the defaults above.
Settings LoadSettings(const std::string& iniPath);

// Writes Win_X, Win_Y, Backup, Vorschau, NoComment, NoPre as "%d" text in one
// replacement of the file. A failure is not reported to the user (returns
// false).
bool SaveClosingState(const std::string& iniPath, const ClosingState& state);

// The "Ignorieren" answer: ComCtlWarning=0.
bool SilenceComCtlWarning(const std::string& iniPath);

// StartDir: the current directory with a trailing separator (any length).
// Empty when the current directory cannot be determined (it was removed).
std::string CurrentStartDir();

}  // namespace trelvik::app
