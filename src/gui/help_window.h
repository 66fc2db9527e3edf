#pragma once
// The program's help: a window with German topics built into the program.
// Windows open it at their help context with F1: 4 the main window, 6 the
// progress dialog, 5 the result dialog and its find dialogs, 7 the plug-in
// list, 2 the About dialog. Esc and Ctrl+W close it.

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

// F1 anywhere in `window` opens the help at `context`.
void InstallHelpKey(QWidget* window, int context);

// The help window, while one is open (for tests); nullptr otherwise.
HelpWindow* OpenHelpWindow();

}  // namespace trelvik::gui
