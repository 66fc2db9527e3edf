#pragma once
// The program's help: a window with German topics built into the program.
// Windows open it at their help context: 4 the main window, 5 the result
// dialog, 2 the About dialog.

#include <QWidget>

class QListWidget;
class QTextBrowser;

namespace trelvik::gui {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the topic of `context` (an unknown context shows the main topic).
  void showTopic(int context);
  int currentContext() const;

 private:
  QListWidget* topics_;
  QTextBrowser* text_;
};

// Opens (or raises) the one help window at `context`.
void ShowHelp(QWidget* parent, int context);

// The help window, while one is open (for tests); nullptr otherwise.
HelpWindow* OpenHelpWindow();

}  // namespace trelvik::gui
