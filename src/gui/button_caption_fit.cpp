/*
 * Shrinks push-button fonts until the caption and icon fit the button's fixed contents rectangle
 * as measured by the current style. First it tries narrower stretches, then point sizes lowered in
 * half-point steps. FitButtonCaptions applies this to every push button of a window.
 */
#include "gui/button_caption_fit.h"

#include <QFont>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace trelvik::gui {

namespace {

// Between the icon and the caption, as the styles draw a button's label.
constexpr int kIconSpacing = 4;
// Below this size the font is not reduced further, and a caption that still does not fit is left
// at 6.5 points.
constexpr qreal kSmallestPointSize = 6.5;

}  // namespace

bool CaptionFitsButton(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const QRect inside =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  // With TextShowMnemonic, an ampersand marks a shortcut and is not measured as a character.
  int needs = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
  if (!button->icon().isNull()) needs += button->iconSize().width() + kIconSpacing;
  return needs <= inside.width();
}

void FitButtonCaption(QPushButton* button) {
  // An empty QFont resolves no attributes, so the button falls back to its parent's font and drops
  // any earlier narrowing.
  button->setFont(QFont());  // the window's font, as it is now
  if (CaptionFitsButton(button)) return;
  QFont font = button->font();
  for (int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    // Stretches no narrower than the font's current one are skipped.
    if (font.stretch() != QFont::AnyStretch && font.stretch() <= stretch) continue;
    font.setStretch(stretch);
    button->setFont(font);
    if (CaptionFitsButton(button)) return;
  }
  // From 9 points, the loop tries 8.5, 8, 7.5, 7 and 6.5, checking the fit after each step.
  while (font.pointSizeF() - 0.5 >= kSmallestPointSize) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
    if (CaptionFitsButton(button)) return;
  }
}

void FitButtonCaptions(QWidget* window) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) FitButtonCaption(button);
}

}  // namespace trelvik::gui
