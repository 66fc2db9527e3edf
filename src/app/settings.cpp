/*
 * Maps the program's settings onto keys of the settings section of a profile file. LoadSettings
 * loads the file once and fills each fixed field through a table of member pointers, then appends
 * one value per caller-given option, in the caller's order. SaveClosingState gathers the window
 * position and the option flags into one WriteProfileStrings call, and SilenceComCtlWarning writes
 * a single key.
 */
#include "app/settings.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "app/profile_file.h"

namespace trelvik::app {
namespace {

// The program's own keys with the field each one fills (the defaults are
// those of `Settings`).
struct SettingsKey {
  std::string_view name;
  // A member pointer, so that one loop reads every key into its own field.
  int Settings::*field;
};

constexpr std::array<SettingsKey, 4> kSettingsKeys{{
    {"ComCtlWarning", &Settings::comCtlWarning},
    {"Win_X", &Settings::winX},
    {"Win_Y", &Settings::winY},
    {"noDLL", &Settings::noDll},
}};

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

Settings LoadSettings(const std::string& iniPath, std::span<const StoredOption> options) {
  // An empty path loads nothing: the default ProfileFile is Missing, so every read gives its
  // fallback.
  ProfileFile file = iniPath.empty() ? ProfileFile{} : LoadProfileFile(iniPath);
  const Settings defaults;
  Settings settings;
  settings.untrustedLink = file.state == ProfileFileState::UntrustedLink;
  for (const SettingsKey& key : kSettingsKeys) {
    settings.*key.field = ReadProfileInt(file, kSettingsSection, key.name, defaults.*key.field);
  }
  for (const StoredOption& option : options) {
    settings.options.push_back(
        ReadProfileInt(file, kSettingsSection, option.key, option.defaultValue));
  }
  return settings;
}

OwnFileResult SaveClosingState(const std::string& iniPath, const ClosingState& state) {
  std::vector<std::pair<std::string, std::string>> values = {{"Win_X", std::to_string(state.winX)},
                                                             {"Win_Y", std::to_string(state.winY)}};
  for (const auto& [key, checked] : state.options) values.emplace_back(key, Flag(checked));
  return WriteProfileStrings(iniPath, kSettingsSection, values);
}

OwnFileResult SilenceComCtlWarning(const std::string& iniPath) {
  return WriteProfileString(iniPath, kSettingsSection, "ComCtlWarning", "0");
}

std::string CurrentStartDir() {
  std::error_code error;
  std::string dir = std::filesystem::current_path(error).string();
  if (error || dir.empty()) return {};
  // For example, "/home/u" becomes "/home/u/", ready for a file name to be appended.
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace trelvik::app
