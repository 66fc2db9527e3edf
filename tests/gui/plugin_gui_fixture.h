#pragma once
// Shared by the plug-in GUI tests: a stand-in main window with the button
// Button2 "PlugIns..." where the real one has it, hidden as designed.

#include <QPushButton>
#include <QWidget>

#include "../plugins/plugin_test_dir.h"

namespace trelvik::testing {

struct StandInMainWindow {
  QWidget window;
  QPushButton* button2;

  StandInMainWindow() {
    window.setObjectName("Form1");
    window.setGeometry(0, 0, 520, 500);
    button2 = new QPushButton("PlugIns...", &window);
    button2->setObjectName("Button2");
    button2->setGeometry(136, 456, 113, 25);
    button2->setVisible(false);
    window.show();
  }
  void* handle() { return static_cast<void*>(static_cast<QWidget*>(&window)); }
};

}  // namespace trelvik::testing
