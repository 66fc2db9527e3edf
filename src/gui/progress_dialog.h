#pragma once
// TFortschritt: the modeless progress window of the file in hand. It names
// the file, shows the gauge and offers skip (AbortState 1) and abort
// (AbortState 2) through two flat buttons and its context menu (Esc aborts).
// The commands only report the request; the run acts on it at its next
// check point. The user cannot close the window.

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace trelvik::gui {

class Gauge;

class ProgressDialog : public QWidget {
  Q_OBJECT

 public:
  // `setAbortState` receives 1 (skip the file) or 2 (abort the run).
  ProgressDialog(QWidget* owner, std::function<void(int)> setAbortState);

  // Label4: the path shortened to the label's width ("&" shown as itself).
  void setFilePath(const QString& path);
  Gauge* gauge() const { return gauge_; }
  QMenu* popupMenu() const { return menu_; }

  void SpeedButton1Click();  // skip the current file
  void SpeedButton2Click();  // abort the run

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void(int)> setAbortState_;
  QLabel* fileLabel_ = nullptr;
  Gauge* gauge_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace trelvik::gui
