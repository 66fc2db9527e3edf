/*
 * Places dialogs centred over their owner, sets the program's font on a window, shrinking it until
 * captions fit, and registers the built-in resources once. ApplyFittingFont sets a candidate font
 * on the window and then checks every caption with CaptionsFit, so the controls must already have
 * their final sizes.
 */
#include "gui/dialog_placement.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>

// Q_INIT_RESOURCE is wrapped in this function at file level because Qt does not allow the macro
// inside a namespace.
static void InitTrelvikResources() { Q_INIT_RESOURCE(trelvik); }

namespace trelvik::gui {

void EnsureResources() {
  // The static initialiser runs only on the first call, so later calls register nothing again.
  static const bool done = (InitTrelvikResources(), true);
  (void)done;
}

QPoint CenteredOver(const QRect& ownerFrame, const QSize& dialogSize) {
  // Integer division cuts towards zero, as the placement rule asks.
  int top = ownerFrame.top() + (ownerFrame.height() - dialogSize.height()) / 2;
  int left = ownerFrame.left() + (ownerFrame.width() - dialogSize.width()) / 2;
  // Owner left 0 and width 300 with a 400-wide dialog gives (300 - 400) / 2 = -50, so left becomes
  // 0.
  return QPoint(std::max(left, 0), std::max(top, 0));
}

void PlaceOverOwner(QWidget* dialog, const QWidget* owner) {
  if (!owner) return;
  dialog->move(CenteredOver(owner->frameGeometry(), dialog->size()));
}

namespace {

// Whether the caption of every text control fits its width.
bool CaptionsFit(QWidget* window) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(window) && !child->isHidden()) continue;
    if (auto* button = qobject_cast<QPushButton*>(child)) {
      const QString text = QString(button->text()).remove(QLatin1Char('&'));
      const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
      // Mnemonic ampersands are removed, an icon adds its width plus 4, and 8 pixels go to the
      // margins: 60 + 16 + 4 + 8 = 88 fails on an 80-wide button.
      if (button->fontMetrics().horizontalAdvance(text) + icon + 8 > button->width()) return false;
    } else if (qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child)) {
      if (child->sizeHint().width() > child->width()) return false;
    } else if (auto* label = qobject_cast<QLabel*>(child)) {
      if (!label->wordWrap() && label->pixmap().isNull() &&
          label->sizeHint().width() > label->width()) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

void ApplyFittingFont(QWidget* window) {
  QFont font = ShellFont();
  for (int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed}) {
    font.setStretch(stretch);
    window->setFont(font);
    if (CaptionsFit(window)) return;
  }
  // Reached only when all three stretches fail. Condensed stays, and the size tries 7.5, 7 and 6.5
  // points. If none fits, 6.5 points is left set.
  for (qreal size = 7.5; size >= 6.5; size -= 0.5) {
    font.setPointSizeF(size);
    window->setFont(font);
    if (CaptionsFit(window)) return;
  }
}

QFont ShellFont() {
  QFont font(QStringLiteral("Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace trelvik::gui
