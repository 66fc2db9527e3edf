// The main window's hooks into the plug-in host. The host and its menu live
// in a PluginController, a child of the main window, created at start-up;
// before that (or when start-up never ran) every hook does nothing and a
// close is never refused.
#include "gui/plugin_bridge.h"

#include "gui/plugin_controller.h"

namespace trelvik::gui {

void PluginsStartup(QWidget* mainWindow, bool pluginsDisabled, const std::string& startDir,
                    const std::string& iniPath, MessageBoxes& boxes) {
  if (mainWindow == nullptr || PluginController::Of(mainWindow) != nullptr) return;
  auto* controller = new PluginController(mainWindow, pluginsDisabled, iniPath, boxes);
  controller->Startup(startDir);
}

void PluginsFirstActivate(QWidget* mainWindow) {
  if (auto* controller = PluginController::Of(mainWindow)) controller->FirstActivate();
}

bool PluginsCanClose(QWidget* mainWindow) {
  auto* controller = PluginController::Of(mainWindow);
  return controller == nullptr || controller->CanClose();
}

void PluginsShutdown(QWidget* mainWindow) {
  if (auto* controller = PluginController::Of(mainWindow)) controller->Shutdown();
}

}  // namespace trelvik::gui
