/*
 * Shows plain text as a link: underlined, blue, with the hand cursor and its tool tip. Mouse input
 * becomes signals: clicked after a left press and a left release inside the label, and
 * doubleClicked on a left double click.
 */
#include "gui/link_label.h"

#include <QMouseEvent>

namespace trelvik::gui {

LinkLabel::LinkLabel(const QString& text, const QString& hint, QWidget* parent)
    : QLabel(text, parent) {
  QFont linkFont = font();
  linkFont.setUnderline(true);
  setFont(linkFont);
  QPalette linkPalette = palette();
  linkPalette.setColor(QPalette::WindowText, Qt::blue);
  setPalette(linkPalette);
  setCursor(Qt::PointingHandCursor);
  setToolTip(hint);
  setTextFormat(Qt::PlainText);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label, or after a press of another button, gives no click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace trelvik::gui
