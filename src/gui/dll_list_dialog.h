#pragma once
// The installed plug-ins dialog (TDLLList): one grid row per loaded plug-in
// with the texts it gives about itself, its file, and an "About" cell that
// opens the plug-in's own About box when pressed and released.

#include <QDialog>
#include <array>

class QTableWidget;
class QPushButton;

namespace trelvik::plugins {
class PluginHost;
}

namespace trelvik::gui {

class MessageBoxes;

// Kept for the whole run, across showings of the dialog; -1 means none.
// Rows count as in the grid, 0 being the header row.
struct DllListState {
  int LastHintCol = -1;  // the cell whose hint was last set up
  int LastHintRow = -1;
  int PressedRow = -1;  // the data row whose "About" cell is held down
};

class DllListDialog : public QDialog {
 public:
  static constexpr int kAboutColumn = 5;

  DllListDialog(QWidget* owner, plugins::PluginHost& host, DllListState& state);

  QTableWidget* grid() const { return StringGrid1; }

  // Column widths for the grid's client width W: 30, 5, 20, 15, 20 and 10
  // per cent, floored. (A Qt section includes the 1-pixel grid line, which
  // the cell area then excludes.)
  static std::array<int, 6> ColumnWidths(int clientWidth);
  // The grid's client width: inside its frame, without a vertical scroll bar.
  int GridClientWidth() const;

  // The cell under a point of the grid's data area or of its header,
  // as (column, row) with the header as row 0; (-1, -1) where there is none.
  QPoint CellAtData(const QPoint& viewportPos) const;
  QPoint CellAtHeader(const QPoint& headerPos) const;
  // The text of a cell (row 0: the header).
  QString CellText(int col, int row) const;
  // The hint that the grid shows over the cell (col, row).
  QString HintFor(int col, int row) const;

  // The mouse on StringGrid1: a press and release on one "About" cell
  // opens that plug-in's About; a move shows the cell's hint.
  void pressAboutCell(const QPoint& cell);
  void releaseAboutCell(const QPoint& cell);
  void showHintOfCell(const QPoint& cell);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Fill();
  void SetColumnWidths();

  plugins::PluginHost& host_;
  DllListState& state_;
  QTableWidget* StringGrid1 = nullptr;
  QPushButton* Button1 = nullptr;
};

// Creates, fills and shows the dialog modally, owned by the main window; a
// failure is explained through `boxes`.
void ShowPluginList(QWidget* mainWindow, plugins::PluginHost& host, DllListState& state,
                    MessageBoxes& boxes);

}  // namespace trelvik::gui
