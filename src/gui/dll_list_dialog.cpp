/*
 * Shows the loaded plug-ins in a fixed-size grid, one row per plug-in, and lets a press and
 * release on a row's About cell open that plug-in's About box. The constructor builds the controls
 * and fills the rows before setting column widths, because the width left for the columns depends
 * on the row count. Event filters on the data and header viewports map mouse positions to (column,
 * row) cells, with the header as row 0. The pressed row and the last hinted cell are kept in the
 * DllListState, which the About cell delegate also gets and which outlives the dialog.
 */
#include "gui/dll_list_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <cmath>
#include <exception>

#include "gui/about_cell_delegate.h"
#include "gui/help_topics.h"
#include "gui/help_window.h"
#include "gui/message_box.h"
#include "gui/plugin_text_codec.h"
#include "gui/plugin_texts.h"
#include "plugins/plugin_host.h"

namespace trelvik::gui {

namespace {

// Used for the header and for every row; GridClientWidth relies on each row being exactly this
// tall.
constexpr int kRowHeight = 20;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

DllListDialog::DllListDialog(QWidget* owner, plugins::PluginHost& host, DllListState& state)
    : QDialog(owner), host_(host), state_(state) {
  setObjectName("DLLList");
  setWindowTitle(Text(plugin_texts::kDialogCaption));
  QFont dialogFont = font();
  dialogFont.setPointSize(8);
  setFont(dialogFont);
  setFixedSize(599, 254);
  InstallHelpKey(this, kHelpContextPlugins);
  BuildControls();
  Fill();
  SetColumnWidths();
}

void DllListDialog::BuildControls() {
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, 0, 599, 217);

  auto* label = new QLabel(Text(plugin_texts::kLabel1Caption), panel);
  label->setObjectName("Label1");
  label->move(8, 8);

  StringGrid1 = new QTableWidget(1, 6, panel);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setGeometry(1, 32, 597, 184);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  StringGrid1->setShowGrid(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->setMouseTracking(true);
  StringGrid1->setToolTip(Text(plugin_texts::kGridHint));
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  StringGrid1->verticalHeader()->setMinimumSectionSize(kRowHeight);
  QHeaderView* header = StringGrid1->horizontalHeader();
  header->setFixedHeight(kRowHeight);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setMinimumSectionSize(1);
  header->setStretchLastSection(false);
  header->setMouseTracking(true);
  header->viewport()->setMouseTracking(true);
  StringGrid1->setItemDelegateForColumn(kAboutColumn, new AboutCellDelegate(state_, StringGrid1));
  // Mouse events arrive at the viewports, not at the table or header widgets, so both viewports
  // are filtered.
  StringGrid1->viewport()->installEventFilter(this);
  header->viewport()->installEventFilter(this);
  // The label's mnemonic moves focus to the grid.
  label->setBuddy(StringGrid1);

  Button1 = new QPushButton(Text(plugin_texts::kButton1Caption), this);
  Button1->setObjectName("Button1");
  Button1->setGeometry(235, 224, 129, 25);
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  // Button1 closes the dialog. Esc closes it through QDialog itself.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void DllListDialog::Fill() {
  for (int col = 0; col < 6; ++col) {
    StringGrid1->setHorizontalHeaderItem(
        col, new QTableWidgetItem(Text(plugin_texts::kColumnHeaders[col])));
  }
  // The grid always keeps one data row, as designed; every further plug-in
  // adds one.
  const int count = host_.PluginCount();
  // With no plug-ins the grid still shows one empty row.
  StringGrid1->setRowCount(count > 1 ? count : 1);
  for (int i = 0; i < count; ++i) {
    const plugins::PluginIdentity identity = host_.Identify(i);
    // The file path is decoded with the local 8-bit encoding, and the plug-in's own texts through
    // DecodePluginText.
    const QString texts[6] = {
        DecodePluginText(identity.name),
        DecodePluginText(identity.version),
        QString::fromLocal8Bit(identity.path),
        DecodePluginText(identity.designedFor),
        DecodePluginText(identity.licence),
        identity.hasAbout ? QString::number(i) : Text(plugin_texts::kNoAboutIndex)};
    for (int col = 0; col < 6; ++col) {
      auto* item = new QTableWidgetItem(texts[col]);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      StringGrid1->setItem(i, col, item);
    }
  }
  // Like a grid with whole-row selection: the first data row is current.
  if (count > 0) StringGrid1->selectRow(0);
}

std::array<int, 6> DllListDialog::ColumnWidths(int clientWidth) {
  // Formed in extended precision and floored, as the widths always were.
  static constexpr long double kFactors[6] = {3.0L, 0.5L, 2.0L, 1.5L, 2.0L, 1.0L};
  std::array<int, 6> widths{};
  for (std::size_t col = 0; col < widths.size(); ++col) {
    widths[col] =
        static_cast<int>(std::floor(static_cast<long double>(clientWidth) * 0.1L * kFactors[col]));
  }
  return widths;
}

int DllListDialog::GridClientWidth() const {
  const int frame = StringGrid1->frameWidth();
  int width = StringGrid1->width() - 2 * frame;
  const int contentHeight =
      StringGrid1->horizontalHeader()->height() + StringGrid1->rowCount() * kRowHeight;
  // With a 1-pixel frame the inner height is 182. A 20-pixel header plus 9 rows of 20 is 200, so a
  // vertical scroll bar is expected and its width is taken off. With 8 rows (180) the full width
  // stays.
  if (contentHeight > StringGrid1->height() - 2 * frame) {
    width -= StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, StringGrid1);
  }
  return width;
}

void DllListDialog::SetColumnWidths() {
  const std::array<int, 6> widths = ColumnWidths(GridClientWidth());
  for (int col = 0; col < 6; ++col)
    StringGrid1->setColumnWidth(col, widths[static_cast<std::size_t>(col)]);
}

QPoint DllListDialog::CellAtData(const QPoint& viewportPos) const {
  const QModelIndex index = StringGrid1->indexAt(viewportPos);
  if (!index.isValid()) return {-1, -1};
  // Data rows shift by one so that row 0 stays the header, as in CellAtHeader and CellText.
  return {index.column(), index.row() + 1};
}

QPoint DllListDialog::CellAtHeader(const QPoint& headerPos) const {
  const QHeaderView* header = StringGrid1->horizontalHeader();
  const int col = header->logicalIndexAt(headerPos.x());
  // A point above or below the header strip hits no cell, even when a column lies under its x.
  if (col < 0 || headerPos.y() < 0 || headerPos.y() >= header->height()) return {-1, -1};
  return {col, 0};
}

QString DllListDialog::CellText(int col, int row) const {
  if (col < 0 || row < 0) return {};
  const QTableWidgetItem* item =
      row == 0 ? StringGrid1->horizontalHeaderItem(col) : StringGrid1->item(row - 1, col);
  return item != nullptr ? item->text() : QString();
}

QString DllListDialog::HintFor(int col, int row) const {
  if (col == -1 || row == -1) return Text(plugin_texts::kGridHint);
  const QString text = CellText(col, row);
  // The About column's hint depends only on whether the cell holds the no-About marker. Other
  // cells holding the no-information text get a hint of their own, and the rest show their own
  // text.
  if (col == kAboutColumn) {
    return Text(text == QLatin1String(plugin_texts::kNoAboutIndex) ? plugin_texts::kNoAboutHint
                                                                   : plugin_texts::kAboutHint);
  }
  if (text == QLatin1String(plugin_texts::kNoInformation)) {
    return Text(plugin_texts::kNoInformationHint);
  }
  return text;
}

void DllListDialog::pressAboutCell(const QPoint& cell) {
  // Only data rows of the About column can be pressed. The repaint is immediate, so the delegate,
  // which reads the same state, redraws at once.
  if (cell.x() != kAboutColumn || cell.y() < 1) return;
  state_.PressedRow = cell.y();
  StringGrid1->viewport()->repaint();
}

void DllListDialog::releaseAboutCell(const QPoint& cell) {
  int row = state_.PressedRow;
  // A release counts only on the same About cell as the press. Pressing and releasing on row 3
  // with text "2" shows plug-in 2's About; releasing on row 4 shows nothing and only clears the
  // press.
  if (cell.x() != kAboutColumn || cell.y() != state_.PressedRow) row = -1;
  state_.PressedRow = -1;
  StringGrid1->viewport()->repaint();
  if (row == -1) return;
  bool ok = false;
  const int plugin = CellText(kAboutColumn, row).toInt(&ok);
  // Text that is not a number, or is -1, opens nothing.
  if (!ok || plugin == -1) return;
  host_.DoShowAbout(plugin);
}

void DllListDialog::showHintOfCell(const QPoint& cell) {
  const bool sameCell = cell.x() == state_.LastHintCol && cell.y() == state_.LastHintRow;
  // Moving to another cell hides the tip that is showing. The grid's hint is set on every move,
  // but the cell is recorded only when it changes.
  if (!sameCell) QToolTip::hideText();
  StringGrid1->setToolTip(HintFor(cell.x(), cell.y()));
  if (sameCell) return;
  // The new hint shows after the usual delay, at the next tool-tip event.
  state_.LastHintCol = cell.x();
  state_.LastHintRow = cell.y();
}

bool DllListDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool onData = watched == StringGrid1->viewport();
  const bool onHeader = watched == StringGrid1->horizontalHeader()->viewport();
  if (!onData && !onHeader) return QDialog::eventFilter(watched, event);
  // Event positions are in the watched viewport's coordinates, so each viewport uses its own
  // mapping to cells.
  const auto cellAt = [&](const QPoint& pos) {
    return onData ? CellAtData(pos) : CellAtHeader(pos);
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double-click counts as a press, so the second click of a pair can still open the About on
    // release.
    case QEvent::MouseButtonDblClick:
      pressAboutCell(cellAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
      break;
    case QEvent::MouseButtonRelease:
      releaseAboutCell(cellAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
      break;
    case QEvent::MouseMove:
      showHintOfCell(cellAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
      break;
    case QEvent::ToolTip: {
      // Hints are on for the grid alone and show the grid's current hint.
      const auto* help = static_cast<QHelpEvent*>(event);
      // Both viewports show the grid's current hint, set by showHintOfCell, and the event is
      // consumed so no other tip replaces it.
      QToolTip::showText(help->globalPos(), StringGrid1->toolTip(), static_cast<QWidget*>(watched));
      return true;
    }
    default:
      break;
  }
  // Mouse events are not consumed, so the table still selects rows and the header still resizes
  // columns.
  return QDialog::eventFilter(watched, event);
}

void ShowPluginList(QWidget* mainWindow, plugins::PluginHost& host, DllListState& state,
                    MessageBoxes& boxes) {
  // With plug-ins disabled the dialog is not shown at all.
  if (host.PluginsDisabled()) return;
  try {
    DllListDialog dialog(mainWindow, host, state);
    dialog.move(192, 108);
    dialog.exec();
  } catch (const std::exception& error) {
    boxes.ask(mainWindow, {Text(plugin_texts::kErrorTitle), QString::fromLocal8Bit(error.what()),
                           QMessageBox::Critical, QMessageBox::Ok});
  }
}

}  // namespace trelvik::gui
