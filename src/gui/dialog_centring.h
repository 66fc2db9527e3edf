#pragma once
// The batch dialogs open centred over their owner: left = owner's left +
// (owner's width - own width) / 2, top likewise, each division truncated
// towards zero (a dialog wider than its owner sticks out on both sides).

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace trelvik::gui {

QPoint CentredOver(const QRect& ownerFrame, const QSize& ownSize);

// Moves `dialog` centred over its parent window, if it has one.
void CentreOverOwner(QWidget* dialog);

}  // namespace trelvik::gui
