/*
 * Moves each direct child of a group box vertically so the children lie below the style's caption
 * and inside its contents rectangle. The first call records every child's geometry as a dynamic
 * property, and later calls start from that record, so repeated fits do not compound. The
 * children's offsets from the topmost child are kept and scaled down only when their span exceeds
 * the room.
 */
#include "gui/group_box_fit.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cmath>

namespace trelvik::gui {

namespace {

constexpr char kDesignGeometry[] = "trelvikDesignGeometry";

// Only the first call stores the geometry. Later calls return that stored value even after
// setGeometry has moved the child.
QRect DesignGeometry(QWidget* child) {
  QVariant design = child->property(kDesignGeometry);
  if (!design.isValid()) {
    child->setProperty(kDesignGeometry, child->geometry());
    return child->geometry();
  }
  return design.toRect();
}

QRect ContentsArea(QGroupBox* box) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                      box);
}

}  // namespace

void FitIntoFrame(QGroupBox* box) {
  const QList<QWidget*> children = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  if (children.isEmpty()) return;
  int designTop = INT32_MAX;
  int designBottom = 0;
  for (QWidget* child : children) {
    const QRect design = DesignGeometry(child);
    designTop = std::min(designTop, design.top());
    designBottom = std::max(designBottom, design.top() + design.height());
  }
  const QRect contents = ContentsArea(box);
  // The +1 keeps the first control one pixel below the contents area's top. A designed top that is
  // already lower stays where it is.
  const int top = std::max(designTop, contents.top() + 1);
  const int room = contents.bottom() - top;
  const int span = designBottom - designTop;
  // For example, a span of 120 with a room of 90 gives a scale of 0.75, so a child designed 40
  // below the top lands at top+30. A span of 0 keeps the scale at 1.0 and avoids a division by
  // zero.
  const double scale = span > room && span > 0 ? static_cast<double>(room) / span : 1.0;
  for (QWidget* child : children) {
    // Only the vertical placement changes; where a control stands across
    // and how wide it is stays as its owner set it.
    const QRect design = DesignGeometry(child);
    QRect place(child->x(), 0, child->width(), design.height());
    const int y = top + static_cast<int>(std::lround((design.top() - designTop) * scale));
    place.moveTop(y);
    if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap()) {
      // The label grows to the height its text needs but is cut off at the contents area's bottom.
      place.setHeight(std::min(std::max(place.height(), label->heightForWidth(place.width())),
                               contents.bottom() - y));
    }
    child->setGeometry(place);
  }
}

void FitGroupBoxes(QWidget* window) {
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) FitIntoFrame(box);
}

}  // namespace trelvik::gui
