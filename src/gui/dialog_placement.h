#pragma once
// Dialogs open centred over their owner: offset by half the difference of
// the sizes (cut towards zero), and never at a negative position.

#include <QPoint>
#include <QRect>
#include <QSize>

class QFont;
class QWidget;

namespace trelvik::gui {

QPoint CenteredOver(const QRect& ownerFrame, const QSize& dialogSize);

// Moves `dialog` centred over `owner` (its frame on the screen).
void PlaceOverOwner(QWidget* dialog, const QWidget* owner);

// The font of the program's windows: the platform's sans at 8 points.
QFont ShellFont();

// Sets the shell font on `window`, narrowed or made smaller where needed so
// that every caption of its labels, check boxes, radio buttons and buttons
// fits the control's fixed size (fonts differ from desktop to desktop).
void ApplyFittingFont(QWidget* window);

// Registers the program's built-in pictures (they live in a static library,
// whose resource registration the linker would otherwise drop).
void EnsureResources();

}  // namespace trelvik::gui
