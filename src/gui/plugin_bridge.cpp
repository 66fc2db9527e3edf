// The plug-in host is not wired in yet: every hook does nothing and a close
// is never refused.
#include "gui/plugin_bridge.h"

namespace trelvik::gui {

void PluginsStartup(QWidget*, bool, const std::string&, const std::string&) {}
void PluginsFirstActivate(QWidget*) {}
bool PluginsCanClose(QWidget*) { return true; }
void PluginsShutdown(QWidget*) {}

}  // namespace trelvik::gui
