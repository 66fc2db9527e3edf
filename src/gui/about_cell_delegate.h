#pragma once
// Paints the "Info" column of the installed plug-ins grid as a button cell
// "About": raised when the plug-in has an About box, sunken while pressed,
// white with silver text when it has none. The cell's own text (the
// plug-in's index, or "-1") is never shown.

#include <QStyledItemDelegate>

namespace trelvik::gui {

struct DllListState;

class AboutCellDelegate : public QStyledItemDelegate {
 public:
  AboutCellDelegate(const DllListState& state, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  const DllListState& state_;
};

}  // namespace trelvik::gui
