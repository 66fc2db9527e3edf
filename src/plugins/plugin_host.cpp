/*
 * Owns the loaded plug-in libraries in PluginTable and makes every call into them. LoadPlugins
 * fills the table from the sorted file list and skips files that are refused or fail to load.
 * Every other call finds its entry point through Lookup, by index and export name, and runs it
 * through CallAtBoundary. Lookup gives nullptr when the host is disabled or the index is out of
 * range. Text handed to plug-ins points into strings the host owns. Text from plug-ins comes back
 * through zeroed host buffers that are read with ReadBack.
 */
#include "plugins/plugin_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "plugins/plugin_discovery.h"
#include "plugins/plugin_file_trust.h"
#include "trelvik/plugin.h"

namespace trelvik::plugins {

namespace {

// Runs one call into a plug-in. A C++ exception that escapes the plug-in
// stops here: the host goes on as if the call had not been made.
template <typename Call>
bool CallAtBoundary(Call&& call) {
  // Returns false only when the call threw, so callers can drop whatever the plug-in may have
  // half-written.
  try {
    call();
    return true;
  } catch (...) {
    return false;
  }
}

// The text a plug-in left in a host buffer, cut at the buffer's last byte
// when the plug-in did not terminate it.
std::string ReadBack(std::vector<char>& buffer) {
  // Overwriting the last byte with NUL keeps the string construction inside the buffer even when
  // the plug-in filled it; an N-byte buffer yields at most N-1 characters. The buffer must not be
  // empty.
  buffer.back() = '\0';
  return std::string(buffer.data());
}

}  // namespace

// Only exactly 1 disables; values such as 0, 2 or -1 leave plug-ins on.
bool PluginsDisabledBySetting(long noDllValue) { return noDllValue == 1; }

PluginHost::PluginHost(bool disabled, std::string iniPath)
    : disabled_(disabled),
      iniPath_(std::move(iniPath)),
      programName_(TRELVIK_PROGRAM_NAME),
      programInternalName_(TRELVIK_PROGRAM_INTERNAL_NAME),
      programVersion_(TRELVIK_PROGRAM_VERSION) {}

PluginHost::~PluginHost() { UnloadPlugins(); }

void PluginHost::LoadPlugins(const std::string& startDir) {
  if (disabled_) return;
  // The earlier table is freed first, so a second call reloads rather than appends.
  UnloadPlugins();
  std::string prefix = startDir;
  // A slash is added only when missing, so "dir" and "dir/" both give "dir/" plus the name.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const std::string& name : FindPluginFiles(startDir)) {
    // The cap is checked before each file, so at most 100 libraries load and later matches are
    // never examined.
    if (PluginCount() == kMaxPlugins) break;
    // Ownership is checked against the effective user id, the one whose rights the loaded code
    // would run with.
    if (const std::string refusal = PluginFileRefusal(prefix + name, ::geteuid());
        !refusal.empty()) {
      std::fprintf(stderr, "%s\n", refusal.c_str());
      continue;
    }
    // Load gives nullptr for a non-regular file or a failing dlopen; such a file is skipped
    // without a message.
    if (auto library = PluginLibrary::Load(prefix + name))
      PluginTable.push_back(std::move(library));
  }
}

void PluginHost::UnloadPlugins() {
  for (auto& library : PluginTable) library->Unload();
  PluginTable.clear();
}

void* PluginHost::Lookup(int index, const char* exportName) const {
  // This single bounds and disabled check protects every by-index call below: a bad index yields
  // nullptr and the call is skipped.
  if (disabled_ || index < 0 || index >= PluginCount()) return nullptr;
  return PluginTable[static_cast<std::size_t>(index)]->Symbol(exportName);
}

void PluginHost::BroadcastProgramInfo() {
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikInformTextFn>(i, TRELVIK_EXPORT_INFORM_PROGRAMM_NAME)) {
      CallAtBoundary([&] { fn(programName_.data()); });
    }
  }
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikInformTextFn>(i, TRELVIK_EXPORT_INFORM_PROGRAMM_INTERNAL_NAME)) {
      CallAtBoundary([&] { fn(programInternalName_.data()); });
    }
  }
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikInformTextFn>(i, TRELVIK_EXPORT_INFORM_PROGRAMM_VERSION)) {
      CallAtBoundary([&] { fn(programVersion_.data()); });
    }
  }
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikInformIntFn>(i, TRELVIK_EXPORT_INFORM_PROGRAMM_ART)) {
      CallAtBoundary([&] { fn(TRELVIK_PROGRAM_KIND); });
    }
  }
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikInformRevisionFn>(i, TRELVIK_EXPORT_INFORM_PLUGIN_REVISION)) {
      CallAtBoundary([&] { fn(TRELVIK_PLUGIN_REVISION_MAJOR, TRELVIK_PLUGIN_REVISION_MINOR); });
    }
  }
}

void PluginHost::BroadcastWindowEvent(const char* exportName, void* mainWindow) {
  for (int i = 0; i < PluginCount(); ++i) {
    if (auto fn = LookupAs<TrelvikWindowEventFn>(i, exportName)) {
      // Each plug-in receives the main window, 0, and the settings file path.
      CallAtBoundary([&] { fn(mainWindow, 0, iniPath_.data()); });
    }
  }
}

void PluginHost::BroadcastDoCreate(void* mainWindow) {
  BroadcastWindowEvent(TRELVIK_EXPORT_DO_CREATE, mainWindow);
}

void PluginHost::BroadcastDoFirstActivate(void* mainWindow) {
  BroadcastWindowEvent(TRELVIK_EXPORT_DO_FIRST_ACTIVATE, mainWindow);
}

void PluginHost::BroadcastDoClose(void* mainWindow) {
  BroadcastWindowEvent(TRELVIK_EXPORT_DO_CLOSE, mainWindow);
}

bool PluginHost::PluginsCanClose(void* mainWindow) {
  for (int i = 0; i < PluginCount(); ++i) {
    auto fn = LookupAs<TrelvikCanCloseFn>(i, TRELVIK_EXPORT_DO_CAN_CLOSE);
    if (fn == nullptr) continue;
    int32_t result = 1;
    // A plug-in that throws is passed over as if it allowed closing. Otherwise, 256 (0x100)
    // refuses because its low byte is 0, while 257 allows.
    if (!CallAtBoundary([&] { result = fn(mainWindow, 0, iniPath_.data()); })) continue;
    // Only the lowest 8 bits carry the answer.
    if ((static_cast<uint32_t>(result) & 0xFFu) == 0) return false;
  }
  // Also true when no plug-in exports the entry point.
  return true;
}

std::optional<PluginMenuEntry> PluginHost::GetDLLMenu(int index) {
  auto fn = LookupAs<TrelvikGetMenuFn>(index, TRELVIK_EXPORT_GET_DLL_MENU);
  if (fn == nullptr) return std::nullopt;
  // Zeroed at full size, so a field the plug-in leaves untouched reads back as empty.
  std::vector<char> caption(TRELVIK_MENU_BUFFER_SIZE, '\0');
  std::vector<char> hint(TRELVIK_MENU_BUFFER_SIZE, '\0');
  // A throw discards both texts, even if the plug-in had already written one.
  if (!CallAtBoundary([&] { fn(caption.data(), hint.data()); })) return std::nullopt;
  return PluginMenuEntry{ReadBack(caption), ReadBack(hint)};
}

void PluginHost::DoMenuClick(int index, void* mainWindow) {
  if (auto fn = LookupAs<TrelvikMenuClickFn>(index, TRELVIK_EXPORT_DO_MENU_CLICK)) {
    CallAtBoundary([&] { fn(mainWindow, iniPath_.data()); });
  }
}

std::string PluginHost::IdentText(int index, const char* exportName) {
  auto fn = LookupAs<TrelvikIdentFn>(index, exportName);
  if (fn == nullptr) return "?";
  std::vector<char> buffer(TRELVIK_INFO_BUFFER_SIZE, '\0');
  // The buffer starts as "?", so a plug-in that writes nothing reads back as "?" rather than as
  // empty text.
  buffer[0] = '?';
  if (!CallAtBoundary([&] { fn(buffer.data()); })) return "?";
  return ReadBack(buffer);
}

PluginIdentity PluginHost::Identify(int index) {
  PluginIdentity identity;
  identity.name = IdentText(index, TRELVIK_EXPORT_DO_IDENT_NAME);
  identity.version = IdentText(index, TRELVIK_EXPORT_DO_IDENT_VERSION);
  // The path comes from the host's own table, not from the plug-in.
  identity.path = ModulePath(index);
  identity.designedFor = IdentText(index, TRELVIK_EXPORT_DO_DESIGNED_FOR);
  identity.licence = IdentText(index, TRELVIK_EXPORT_DO_LICENCE);
  identity.hasAbout = HasShowAbout(index);
  return identity;
}

bool PluginHost::HasShowAbout(int index) const {
  // Only checks that the export exists; nothing is called.
  return Lookup(index, TRELVIK_EXPORT_DO_SHOW_ABOUT) != nullptr;
}

void PluginHost::DoShowAbout(int index) {
  if (auto fn = LookupAs<TrelvikShowAboutFn>(index, TRELVIK_EXPORT_DO_SHOW_ABOUT)) {
    CallAtBoundary([&] { fn(iniPath_.data()); });
  }
}

std::string PluginHost::ModulePath(int index) const {
  if (disabled_ || index < 0 || index >= PluginCount()) return "?";
  return PluginTable[static_cast<std::size_t>(index)]->path();
}

}  // namespace trelvik::plugins
