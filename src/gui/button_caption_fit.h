#pragma once
// A push button of fixed size shows its caption and icon inside its frame
// only while the font is small enough; a larger font (a desktop's own, or a
// size larger) would run the caption over the frame. FitButtonCaption
// narrows that one button's font, and makes it smaller if narrowing is not
// enough, until the caption fits; the other controls keep the window's font.

class QPushButton;
class QWidget;

namespace trelvik::gui {

// Whether the caption and the icon fit inside the button's frame.
bool CaptionFitsButton(const QPushButton* button);

// Gives `button` the window's font again, then narrows it as needed.
void FitButtonCaption(QPushButton* button);

// Every push button of `window`.
void FitButtonCaptions(QWidget* window);

}  // namespace trelvik::gui
