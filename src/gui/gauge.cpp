#include "gui/gauge.h"

#include <QPainter>
#include <algorithm>

namespace trelvik::gui {

namespace {
const QColor kBarColour(0, 0, 128);  // navy
}

Gauge::Gauge(QWidget* parent) : QWidget(parent) {
  setObjectName("CGauge1");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Gauge::setProgress(int value) {
  int clamped = std::clamp(value, 0, 100);
  if (clamped == progress_) return;
  progress_ = clamped;
  ++repaintRequests_;
  update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(inner, palette().color(QPalette::Button));
  const int barWidth = inner.width() * progress_ / 100;
  const QRect bar(inner.left(), inner.top(), barWidth, inner.height());
  painter.fillRect(bar, kBarColour);
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(frame);

  // The percentage in the middle: black over the background, white over the
  // bar, so that it stays readable where the bar passes under it.
  const QString label = QString::number(progress_) + "%";
  painter.setFont(font());
  painter.save();
  painter.setClipRect(inner.adjusted(barWidth, 0, 0, 0));
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(inner, Qt::AlignCenter, label);
  painter.restore();
  painter.setClipRect(bar);
  painter.setPen(Qt::white);
  painter.drawText(inner, Qt::AlignCenter, label);
}

}  // namespace trelvik::gui
