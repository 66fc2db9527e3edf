#pragma once
// Designed positions inside group boxes assume a caption as high as the
// design's font gave it; the style and font in use may draw it higher, and
// the first line would then sit on the box's frame. FitIntoFrame moves a
// box's controls below its caption and inside its frame, keeping their order
// and, as far as the box allows, their spacing. Wrapped labels get the height
// their text needs at their width.

class QGroupBox;
class QWidget;

namespace trelvik::gui {

// Fits the controls of `box` into its contents area, from the heights they
// were designed at (remembered on the first call); only their vertical
// placement (and a wrapped label's height) changes.
void FitIntoFrame(QGroupBox* box);

// Every group box of `window`.
void FitGroupBoxes(QWidget* window);

}  // namespace trelvik::gui
