#pragma once
// CGauge1: a horizontal percentage bar with a single border, navy bar on the
// button-face colour, the percentage written in its middle. Values outside
// 0..100 are clamped; the gauge repaints only when the shown value changes.

#include <QWidget>

namespace trelvik::gui {

class Gauge : public QWidget {
  Q_OBJECT

 public:
  explicit Gauge(QWidget* parent = nullptr);

  void setProgress(int value);
  int progress() const { return progress_; }

  // How often a repaint was asked for (each change of the shown value).
  int repaintRequests() const { return repaintRequests_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int progress_ = 0;
  int repaintRequests_ = 0;
};

}  // namespace trelvik::gui
