/*
 * Builds the two German refusal lines. Each starts with the plug-in path and then names the file
 * or the folder at fault.
 */
#include "plugins/plugin_messages.h"

#include <cstdio>

namespace trelvik::plugins {
namespace {

std::string Octal(mode_t mode) {
  char text[8];
  // Only the permission bits are printed, as four octal digits: mode 0100664 prints 0664. Eight
  // bytes hold those digits and the terminating NUL.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string Subject(const std::string& plugin, const std::string& what) {
  // When `what` is the plug-in path itself, the text says "the file"; otherwise it names the
  // folder.
  return what == plugin ? "die Datei" : "das Verzeichnis " + what;
}

}  // namespace

std::string PluginForeignOwnerText(const std::string& plugin, const std::string& what,
                                   uid_t owner) {
  // The owner is given as its numeric user id.
  return "Plug-in " + plugin + " wird nicht geladen: " + Subject(plugin, what) +
         " gehört dem Benutzer " + std::to_string(owner) + ", weder Ihnen noch root.";
}

std::string PluginWritableByOthersText(const std::string& plugin, const std::string& what,
                                       mode_t mode) {
  return "Plug-in " + plugin + " wird nicht geladen: andere Benutzer dürfen " +
         Subject(plugin, what) + " ändern (Rechte " + Octal(mode) + ").";
}

}  // namespace trelvik::plugins
