#include "gui/dialog_centring.h"

#include <QWidget>

namespace trelvik::gui {

QPoint CentredOver(const QRect& ownerFrame, const QSize& ownSize) {
  // C++ integer division truncates towards zero, as the placement rule asks.
  return QPoint(ownerFrame.left() + (ownerFrame.width() - ownSize.width()) / 2,
                ownerFrame.top() + (ownerFrame.height() - ownSize.height()) / 2);
}

void CentreOverOwner(QWidget* dialog) {
  QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  if (!owner) return;
  dialog->move(CentredOver(owner->frameGeometry(), dialog->frameGeometry().size()));
}

}  // namespace trelvik::gui
