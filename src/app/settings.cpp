#include "app/settings.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "app/profile_file.h"

namespace trelvik::app {
namespace {

// The keys with their defaults and the field each one fills.
struct SettingsKey {
  std::string_view name;
  int Settings::*field;
};

constexpr std::array<SettingsKey, 8> kSettingsKeys{{
    {"ComCtlWarning", &Settings::comCtlWarning},
    {"Win_X", &Settings::winX},
    {"Win_Y", &Settings::winY},
    {"Backup", &Settings::backup},
    {"Vorschau", &Settings::vorschau},
    {"NoComment", &Settings::noComment},
    {"NoPre", &Settings::noPre},
    {"noDLL", &Settings::noDll},
}};

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

Settings LoadSettings(const std::string& iniPath) {
  ProfileFile file = iniPath.empty() ? ProfileFile{} : LoadProfileFile(iniPath);
  const Settings defaults;
  Settings settings;
  for (const SettingsKey& key : kSettingsKeys) {
    settings.*key.field = ReadProfileInt(file, kSettingsSection, key.name, defaults.*key.field);
  }
  return settings;
}

bool SaveClosingState(const std::string& iniPath, const ClosingState& state) {
  return WriteProfileStrings(iniPath, kSettingsSection,
                             {{"Win_X", std::to_string(state.winX)},
                              {"Win_Y", std::to_string(state.winY)},
                              {"Backup", Flag(state.backup)},
                              {"Vorschau", Flag(state.vorschau)},
                              {"NoComment", Flag(state.noComment)},
                              {"NoPre", Flag(state.noPre)}});
}

bool SilenceComCtlWarning(const std::string& iniPath) {
  return WriteProfileString(iniPath, kSettingsSection, "ComCtlWarning", "0");
}

std::string CurrentStartDir() {
  std::error_code error;
  std::string dir = std::filesystem::current_path(error).string();
  if (error || dir.empty()) return {};
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace trelvik::app
