#pragma once
// The plug-in menu addin1 of the main window: one item per plug-in that
// offers a command, then a separator and "Installierte PlugIns...". It opens
// from the button Button2 "PlugIns...", which shows only while plug-ins are
// loaded: a left click pops it up 10/5 pixels off the button's top-left
// corner, a right click at the pointer.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace trelvik::plugins {
class PluginHost;
}

namespace trelvik::gui {

class PluginMenu : public QObject {
 public:
  // 98 plug-in items and the host's own two.
  static constexpr int kMaxItems = 100;
  // The item data of "Installierte PlugIns..."; plug-in items carry their
  // plug-in's index.
  static constexpr int kPluginListTag = -1;

  // Finds addin1 and Button2 among the main window's children by object
  // name (addin1 is created when the window has none). `showPluginList`
  // opens the installed plug-ins dialog.
  PluginMenu(QWidget* mainWindow, plugins::PluginHost& host, std::function<void()> showPluginList);

  QMenu* menu() const { return addin1_; }
  QPushButton* button() const { return Button2_; }
  const std::vector<QAction*>& items() const { return PluginMenuItems; }

  void BuildPluginMenu();
  void ClearPluginMenu();
  void popUpPluginMenu();
  void runPluginMenuItem(QAction* item);

 private:
  void AddItem(const QString& caption, const QString& hint, int tag);
  void ShowButton();

  QWidget* mainWindow_;
  plugins::PluginHost& host_;
  std::function<void()> showPluginList_;
  QPointer<QMenu> addin1_;
  QPointer<QPushButton> Button2_;
  std::vector<QAction*> PluginMenuItems;
};

}  // namespace trelvik::gui
