/*
 * Holds the plug-in state of one main window. The constructor makes the host and then the menu;
 * the menu needs *host_, which is built first because host_ is declared before menu_. Startup()
 * loads the plug-ins, broadcasts, builds the menu and sends _DoCreate. Once Shutdown() has run,
 * the other calls do nothing and CanClose() answers true.
 */
#include "gui/plugin_controller.h"

#include <QWidget>

#include "gui/plugin_menu.h"
#include "plugins/plugin_host.h"

namespace trelvik::gui {

PluginController::PluginController(QWidget* mainWindow, bool pluginsDisabled,
                                   const std::string& iniPath, MessageBoxes& boxes)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      boxes_(boxes),
      host_(std::make_unique<plugins::PluginHost>(pluginsDisabled, iniPath)),
      menu_(new PluginMenu(mainWindow, *host_, [this] { ShowPluginList(); })) {
  // Of() finds the controller by this name.
  setObjectName(kObjectName);
}

PluginController::~PluginController() = default;

PluginController* PluginController::Of(QWidget* mainWindow) {
  if (mainWindow == nullptr) return nullptr;
  // Only direct children are searched, so a controller belonging to another window is never found.
  return mainWindow->findChild<PluginController*>(kObjectName, Qt::FindDirectChildrenOnly);
}

void PluginController::Startup(const std::string& startDir) {
  host_->LoadPlugins(startDir);
  host_->BroadcastProgramInfo();
  menu_->BuildPluginMenu();
  host_->BroadcastDoCreate(mainWindow_);
}

void PluginController::FirstActivate() {
  if (firstActivateDone_ || shutDown_) return;
  firstActivateDone_ = true;
  host_->BroadcastDoFirstActivate(mainWindow_);
}

bool PluginController::CanClose() {
  if (shutDown_) return true;
  return host_->PluginsCanClose(mainWindow_);
}

void PluginController::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The plug-ins hear _DoClose, then the menu items are deleted, and only then are the plug-ins
  // unloaded.
  host_->BroadcastDoClose(mainWindow_);
  menu_->ClearPluginMenu();
  host_->UnloadPlugins();
}

void PluginController::ShowPluginList() {
  if (shutDown_) return;
  gui::ShowPluginList(mainWindow_, *host_, listState_, boxes_);
}

}  // namespace trelvik::gui
