#pragma once
// TFortschritt: the modeless progress window of the file in hand. It names
// the file, shows the gauge and offers skip (AbortState::SkipFile) and abort
// (AbortState::AbortRun) through two flat buttons and its context menu (Esc aborts).
// The commands only report the request; the run acts on it at its next
// check point. The user cannot close the window.
//
// The window draws its own small caption: window managers give every
// decorated window buttons (openbox a close and a minimise button whatever
// the window asks for), and this one must have none. The caption is a strip
// above the 274 x 129 client area; dragging it moves the window.

#include <QWidget>
#include <functional>

#include "transform/step_host.h"

class QLabel;
class QMenu;
class QToolButton;

namespace trelvik::gui {

class Gauge;

class ProgressDialog : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 274;
  static constexpr int kClientHeight = 129;
  static constexpr int kFrame = 1;

  // `setAbortState` receives SkipFile or AbortRun.
  ProgressDialog(QWidget* owner, std::function<void(AbortState)> setAbortState);

  // Label4: the path shortened to the label's width ("&" shown as itself).
  void setFilePath(const QString& path);
  Gauge* gauge() const { return gauge_; }
  QMenu* popupMenu() const { return menu_; }
  // The client area (everything below the caption).
  QWidget* clientArea() const { return client_; }
  int captionHeight() const;

  // SpeedButton1 and SpeedButton2 (and their menu items).
  void skipFile();  // skip the current file
  void abortRun();  // abort the run

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::function<void(AbortState)> setAbortState_;
  QWidget* client_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QPoint dragOffset_;
  Gauge* gauge_ = nullptr;
  QMenu* menu_ = nullptr;
};

}  // namespace trelvik::gui
