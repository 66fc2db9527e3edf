#pragma once
// A label that acts as a link: blue, underlined, the hand cursor, a hint of
// its own, and separate click and double-click signals.

#include <QLabel>

namespace trelvik::gui {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  LinkLabel(const QString& text, const QString& hint, QWidget* parent);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace trelvik::gui
