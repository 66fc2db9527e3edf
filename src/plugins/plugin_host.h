#pragma once
// The plug-in host: loads the plug-in libraries of the start directory,
// keeps them in load order (a plug-in is known by its index), and makes
// every call into them. Each entry point is looked up afresh at every call;
// a plug-in that does not export it is passed over.
//
// Every call is made at the boundary the same way: the buffers handed out
// are zeroed before the call and cut at their last byte after it, and a C++
// exception escaping the plug-in is caught there, the call then counting as
// not made. While the host is disabled (setting noDLL = 1) nothing is
// loaded and every operation returns at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/plugin_library.h"

namespace trelvik::plugins {

// The value of the setting noDLL switches the host off exactly when it is 1.
bool PluginsDisabledBySetting(long noDllValue);

// What a plug-in's _GetDLLMenu wrote: its menu item.
struct PluginMenuEntry {
  std::string caption;
  std::string hint;
};

// What the installed plug-ins list shows of one plug-in; "?" where the
// plug-in gives no text.
struct PluginIdentity {
  std::string name;
  std::string version;
  std::string path;
  std::string designedFor;
  std::string licence;
  bool hasAbout = false;  // exports _DoShowAbout
};

class PluginHost {
 public:
  static constexpr int kMaxPlugins = 100;

  // `iniPath`: the settings file handed to plug-ins; it stays valid (and at
  // the same address) for the host's lifetime, as do the program texts.
  PluginHost(bool disabled, std::string iniPath);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  bool PluginsDisabled() const { return disabled_; }
  int PluginCount() const { return static_cast<int>(PluginTable.size()); }
  const std::string& iniPath() const { return iniPath_; }

  // Loads every file of `startDir` that matches the plug-in mask, in name
  // order, up to kMaxPlugins; files that fail to load are skipped silently
  // and further matches are left unloaded. A file that someone other than
  // the user or root owns or may write is skipped with a line on standard
  // error (see PluginFileRefusal).
  void LoadPlugins(const std::string& startDir);
  // Frees every library; afterwards PluginCount() is 0.
  void UnloadPlugins();

  // The five Inform calls of start-up (name, internal name, version, kind,
  // interface revision), each to every plug-in before the next.
  void BroadcastProgramInfo();
  void BroadcastDoCreate(void* mainWindow);
  void BroadcastDoFirstActivate(void* mainWindow);
  void BroadcastDoClose(void* mainWindow);
  // Asks the plug-ins in table order whether the main window may close; the
  // first one whose result has its lowest 8 bits all 0 refuses, and the
  // plug-ins after it are not asked.
  bool PluginsCanClose(void* mainWindow);

  // The menu item of the plug-in at `index`, or nothing when it does not
  // export _GetDLLMenu (or the call failed).
  std::optional<PluginMenuEntry> GetDLLMenu(int index);
  void DoMenuClick(int index, void* mainWindow);

  PluginIdentity Identify(int index);
  bool HasShowAbout(int index) const;
  void DoShowAbout(int index);
  std::string ModulePath(int index) const;

 private:
  void* Lookup(int index, const char* exportName) const;
  template <typename Fn>
  Fn LookupAs(int index, const char* exportName) const {
    return reinterpret_cast<Fn>(Lookup(index, exportName));
  }
  void BroadcastWindowEvent(const char* exportName, void* mainWindow);
  std::string IdentText(int index, const char* exportName);

  bool disabled_;
  std::string iniPath_;
  // The program texts handed to plug-ins; plug-ins may keep the pointers.
  std::string programName_;
  std::string programInternalName_;
  std::string programVersion_;
  std::vector<std::unique_ptr<PluginLibrary>> PluginTable;
};

}  // namespace trelvik::plugins
