/*
 * Paints one cell of the plug-in grid as a drawn button whose look depends on two things: whether
 * the cell's text marks a plug-in without an About box, and whether the row matches the shared
 * state's pressed row. The state is held by reference, so the dialog can change the pressed row
 * between repaints without telling the delegate. Every rectangle is painted by hand inside the
 * cell's clip, and the base class never draws the cell's own text.
 */
#include "gui/about_cell_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "gui/dll_list_dialog.h"
#include "gui/plugin_texts.h"

namespace trelvik::gui {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);

// Fills the rectangle whose right and bottom edges are exclusive.
void Fill(QPainter* painter, int left, int top, int right, int bottom, const QColor& colour) {
  // Narrow cells can give inverted inner edges, for example a 3-pixel-wide cell where right - 3
  // falls left of left + 2; those fills are skipped instead of being drawn with a negative size.
  if (right > left && bottom > top)
    painter->fillRect(left, top, right - left, bottom - top, colour);
}

}  // namespace

AboutCellDelegate::AboutCellDelegate(const DllListState& state, QObject* parent)
    : QStyledItemDelegate(parent), state_(state) {}

void AboutCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const int left = option.rect.left();
  const int top = option.rect.top();
  const int right = option.rect.left() + option.rect.width();
  const int bottom = option.rect.top() + option.rect.height();
  const bool active = index.data().toString() != QLatin1String(plugin_texts::kNoAboutIndex);
  // PressedRow counts rows from 1, so row 0 is pressed when PressedRow is 1.
  const bool pressed = index.row() + 1 == state_.PressedRow;

  painter->save();
  painter->setClipRect(option.rect);
  QColor brush;
  QColor fontColour;
  if (active) {
    // The layers overlap: black frame, light top-left edge, dark bottom-right edge, silver face.
    // In a 100x20 cell at (0,0) the face spans 2..97 by 2..17, so column 99 and row 19 stay black.
    // Pressing swaps the light and dark edges, which makes the button look sunken.
    Fill(painter, left, top, right, bottom, kBlack);
    Fill(painter, left + 1, top + 1, right - 2, bottom - 2, pressed ? kGrey : kWhite);
    Fill(painter, left + 2, top + 2, right - 1, bottom - 1, pressed ? kWhite : kGrey);
    Fill(painter, left + 2, top + 2, right - 3, bottom - 3, kSilver);
    brush = kSilver;
    fontColour = kBlack;
  } else {
    Fill(painter, left, top, right, bottom, kWhite);
    brush = kWhite;
    fontColour = kSilver;
  }
  // The text goes at (left + the font's point size, top + 2), on the brush
  // colour, as a text written with an opaque background.
  const QFont font = option.font;
  // A font set in pixels reports a point size of -1, so 8 is used as the indent.
  const int indent = font.pointSize() > 0 ? font.pointSize() : 8;
  const QFontMetrics metrics(font);
  const QString caption = QString::fromUtf8(plugin_texts::kAboutCell);
  const QRect textRect(left + indent, top + 2, metrics.horizontalAdvance(caption),
                       metrics.height());
  // The background is filled only under the caption's own extent, not across the whole cell.
  painter->fillRect(textRect, brush);
  painter->setFont(font);
  painter->setPen(fontColour);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  painter->restore();
}

}  // namespace trelvik::gui
