#pragma once
// Everything the plug-ins need for one main window: the host with its
// table, the plug-in menu and the state of the installed plug-ins dialog.
// It lives as a child of the main window, which the bridge functions find
// it by; there is no global state.

#include <QObject>
#include <memory>
#include <string>

#include "gui/dll_list_dialog.h"
#include "gui/message_box.h"

class QWidget;

namespace trelvik::plugins {
class PluginHost;
}

namespace trelvik::gui {

class PluginMenu;

class PluginController : public QObject {
 public:
  static constexpr char kObjectName[] = "PluginController";

  // `boxes`: the main window's message boxes.
  PluginController(QWidget* mainWindow, bool pluginsDisabled, const std::string& iniPath,
                   MessageBoxes& boxes = ScreenMessageBoxes());
  ~PluginController() override;

  // The controller of a main window, or nullptr before start-up.
  static PluginController* Of(QWidget* mainWindow);

  // Loading, the five Inform broadcasts, the menu, _DoCreate.
  void Startup(const std::string& startDir);
  // _DoFirstActivate, at most once per run.
  void FirstActivate();
  bool CanClose();
  // _DoClose, emptying the menu, unloading. Nothing is called afterwards.
  void Shutdown();
  void ShowPluginList();

  plugins::PluginHost& host() { return *host_; }
  PluginMenu& menu() { return *menu_; }

 private:
  QWidget* mainWindow_;
  MessageBoxes& boxes_;
  std::unique_ptr<plugins::PluginHost> host_;
  PluginMenu* menu_;
  DllListState listState_;
  bool firstActivateDone_ = false;
  bool shutDown_ = false;
};

}  // namespace trelvik::gui
