// The installed plug-ins dialog, with real plug-ins: grid contents, column
// widths, the painted "About" cells, press/release and hints.
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "gui/dll_list_dialog.h"
#include "plugin_gui_fixture.h"
#include "plugins/plugin_host.h"

using trelvik::gui::DllListDialog;
using trelvik::gui::DllListState;
using trelvik::plugins::PluginHost;
using trelvik::testing::PluginTestDir;
using trelvik::testing::StandInMainWindow;

namespace {

// Three plug-ins: one that gives everything, one that exports nothing, one
// in C++ that leaves its name alone.
struct ThreePlugins {
  // Declared before `host`, because members are built in declaration order and the host's
  // initializer reads dir.iniPath().
  PluginTestDir dir;
  // The full paths returned by Add, which the grid shows in its "Dateiname" column.
  std::string paths[3];
  PluginHost host{false, dir.iniPath()};
  ThreePlugins() {
    paths[0] = dir.Add("tp_full", "PLUGIN01.so");
    paths[1] = dir.Add("tp_empty", "PLUGIN02.so");
    paths[2] = dir.Add("tp_cpp", "PLUGIN03.so");
    // Loading comes first, then the program information is broadcast, so the plug-ins are already
    // set up by the time any dialog built from this host reads them.
    host.LoadPlugins(dir.path());
    host.BroadcastProgramInfo();
  }
};

// Row 0 stands for the header and row n >= 1 for grid row n - 1, the same 1-based numbering that
// CellRect and DllListState use; a cell with no item counts as an empty string.
QStringList RowTexts(const QTableWidget* grid, int row) {
  QStringList texts;
  for (int col = 0; col < grid->columnCount(); ++col) {
    const QTableWidgetItem* item =
        row == 0 ? grid->horizontalHeaderItem(col) : grid->item(row - 1, col);
    texts << (item ? item->text() : QString());
  }
  return texts;
}

// The rectangle of the cell (col, row >= 1) in the grid's data area.
QRect CellRect(const QTableWidget* grid, int col, int row) {
  // Converts the 1-based data row to the model's 0-based row, so CellRect(grid, 5, 1) is the
  // "Info" cell of the first plug-in.
  return grid->visualRect(grid->model()->index(row - 1, col));
}

// A move carries no button; a press reports the left button both as the cause and as held; a
// release reports the left button as the cause with nothing held. sendEvent delivers the event
// synchronously, so state can be checked on the next line.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Renders the viewport into an image so that the colours of the custom-painted cells can be read
// pixel by pixel.
QImage GridImage(QTableWidget* grid) { return grid->viewport()->grab().toImage(); }

}  // namespace

class PluginDllListTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the dialog's object names, captions, fixed size and control geometry against the
  // designed layout.
  void designedControls() {
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    QCOMPARE(dialog.objectName(), QString("DLLList"));
    QCOMPARE(dialog.windowTitle(), QString("Installierte PlugIns"));
    QCOMPARE(dialog.size(), QSize(599, 254));
    QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(),
             QString("&Die folgenden PlugIns sind installiert:"));
    auto* button = dialog.findChild<QPushButton*>("Button1");
    QCOMPARE(button->text(), QString("&Schließen"));
    QCOMPARE(button->geometry(), QRect(235, 224, 129, 25));
    QVERIFY(button->isDefault());
    QCOMPARE(dialog.grid()->geometry(), QRect(1, 32, 597, 184));
  }

  // One row per plug-in in load order, under the header row. The plug-in that exports nothing gets
  // "?" in every column except its file name and the Info value; the C++ plug-in gives only its
  // version and Info.
  void gridHoldsOneRowPerPluginWithItsTexts() {
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    QTableWidget* grid = dialog.grid();
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(RowTexts(grid, 0),
             QStringList({"Identifikation", "V.", "Dateiname", "Erstellt für", "Lizenz", "Info"}));
    QCOMPARE(RowTexts(grid, 1),
             QStringList({"Name von PLUGIN01.so", "1.0", QString::fromStdString(plugins.paths[0]),
                          "Trelvik ab 2.11", "Freeware", "0"}));
    QCOMPARE(RowTexts(grid, 2),
             QStringList({"?", "?", QString::fromStdString(plugins.paths[1]), "?", "?", "-1"}));
    QCOMPARE(RowTexts(grid, 3),
             QStringList({"?", "2.0", QString::fromStdString(plugins.paths[2]), "?", "?", "2"}));
  }

  // rowCount counts only data rows, so a single plug-in gives 1 and the header does not add to it.
  void onePluginGivesOneDataRow() {
    PluginTestDir dir;
    dir.Add("tp_empty", "PLUGIN01.so");
    PluginHost host(false, dir.iniPath());
    host.LoadPlugins(dir.path());
    DllListState state;
    DllListDialog dialog(nullptr, host, state);
    QCOMPARE(dialog.grid()->rowCount(), 1);
  }

  // The expected widths fit 30, 5, 20, 15, 20 and 10 percent of the client width rounded down, so
  // the remainder is left unused: for 595 that is 178.5 to 178, 29.75 to 29, 119, 89.25 to 89,
  // 119, and 59.5 to 59, which add up to 593.
  void columnWidthsFollowTheClientWidth() {
    using Widths = std::array<int, 6>;
    QCOMPARE(DllListDialog::ColumnWidths(595), (Widths{178, 29, 119, 89, 119, 59}));
    QCOMPARE(DllListDialog::ColumnWidths(590), (Widths{177, 29, 118, 88, 118, 59}));
    QCOMPARE(DllListDialog::ColumnWidths(100), (Widths{30, 5, 20, 15, 20, 10}));
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    // The dialog has to be shown for the viewport to get its real width, which the widths below
    // are computed from.
    dialog.show();
    const Widths expected = DllListDialog::ColumnWidths(dialog.GridClientWidth());
    for (int col = 0; col < 6; ++col) {
      QCOMPARE(dialog.grid()->columnWidth(col), expected[static_cast<std::size_t>(col)]);
    }
    // The client width is what the grid's data area really has.
    QCOMPARE(dialog.GridClientWidth(), dialog.grid()->viewport()->width());
  }

  // A raised button face: black outer and white inner edges at the top left, grey inner and black
  // outer edges at the bottom right, silver inside. r and b lie one past the cell, so r - 1 and b
  // - 1 are its last column and row.
  void aboutCellsArePaintedAsButtons() {
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    dialog.show();
    QTableWidget* grid = dialog.grid();
    const QRect active = CellRect(grid, 5, 1);
    const int l = active.left(), t = active.top();
    const int r = active.left() + active.width(), b = active.top() + active.height();
    QImage image = GridImage(grid);
    QCOMPARE(image.pixelColor(l, t), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(l + 1, t + 1), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(r - 2, b - 2), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(r - 1, b - 1), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(r - 5, t + 3), QColor(192, 192, 192));

    // Pressed: sunken.
    SendMouse(grid->viewport(), QEvent::MouseButtonPress, active.center());
    // PressedRow uses the 1-based data row of the pressed About cell.
    QCOMPARE(state.PressedRow, 1);
    image = GridImage(grid);
    // When the cell is pressed, its inner edges swap colours, white and grey, so it looks sunken.
    QCOMPARE(image.pixelColor(l + 1, t + 1), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(r - 2, b - 2), QColor(255, 255, 255));
    // Releasing away from the cell clears the press and the cell is painted raised again.
    SendMouse(grid->viewport(), QEvent::MouseButtonRelease, QPoint(2, 2));
    QCOMPARE(GridImage(grid).pixelColor(l + 1, t + 1), QColor(255, 255, 255));

    // Inactive: white, with the caption in silver and nothing else.
    const QRect inactive = CellRect(grid, 5, 2);
    image = GridImage(grid);
    bool silverText = false;
    // The loops stop one short of bottom() and right(). Every pixel they cover must be a grey of
    // at least 192, that is silver or white, and at least one silver pixel must appear, which
    // shows that the caption was drawn.
    for (int y = inactive.top(); y < inactive.bottom(); ++y) {
      for (int x = inactive.left(); x < inactive.right(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        silverText = silverText || colour == QColor(192, 192, 192);
        QVERIFY2(colour.red() == colour.green() && colour.green() == colour.blue() &&
                     colour.red() >= 192,
                 qPrintable(colour.name()));
      }
    }
    QVERIFY(silverText);
  }

  void pressAndReleaseOnTheSameActiveCellOpensTheAboutBox() {
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    dialog.show();
    QTableWidget* grid = dialog.grid();
    QWidget* viewport = grid->viewport();
    QWidget* header = grid->horizontalHeader()->viewport();
    plugins.dir.ClearLog();
    // Counts the _DoShowAbout lines and returns -1 as soon as one has an argument other than the
    // expected one, so a wrong argument fails the count comparison. PLUGIN01.so logs the ini path;
    // PLUGIN03.so logs no argument.
    const auto aboutCalls = [&] {
      int calls = 0;
      for (const std::string& line : plugins.dir.Log()) {
        if (line.find("_DoShowAbout") != std::string::npos) {
          ++calls;
          if (line != "PLUGIN01.so _DoShowAbout " + plugins.dir.iniPath() &&
              line != "PLUGIN03.so _DoShowAbout") {
            return -1;
          }
        }
      }
      return calls;
    };

    // Released elsewhere: another cell, another row's About cell, outside.
    const QPoint releases[] = {CellRect(grid, 4, 1).center(), CellRect(grid, 5, 3).center(),
                               QPoint(viewport->width() + 40, 5), QPoint(5, -10)};
    // Each round presses the active cell and releases somewhere else: on another cell, on another
    // row's About cell, or outside the viewport on either side. Each one must clear PressedRow and
    // call no plug-in.
    for (const QPoint& release : releases) {
      SendMouse(viewport, QEvent::MouseButtonPress, CellRect(grid, 5, 1).center());
      SendMouse(viewport, QEvent::MouseButtonRelease, release);
      QCOMPARE(state.PressedRow, -1);
    }
    QCOMPARE(aboutCalls(), 0);

    // The inactive cell and the header "Info" do not act as buttons.
    SendMouse(viewport, QEvent::MouseButtonPress, CellRect(grid, 5, 2).center());
    SendMouse(viewport, QEvent::MouseButtonRelease, CellRect(grid, 5, 2).center());
    // The x position is 10 pixels into the Info column, at the column's viewport offset, so the
    // press lands on the Info header.
    const QPoint info(grid->columnViewportPosition(5) + 10, 10);
    SendMouse(header, QEvent::MouseButtonPress, info);
    QCOMPARE(state.PressedRow, -1);
    SendMouse(header, QEvent::MouseButtonRelease, info);
    QCOMPARE(aboutCalls(), 0);

    // Down and up on the same active cell: one call, with IniPath.
    SendMouse(viewport, QEvent::MouseButtonPress, CellRect(grid, 5, 1).center());
    // The release only has to land inside the same cell, not on the point where the press
    // happened.
    SendMouse(viewport, QEvent::MouseButtonRelease, CellRect(grid, 5, 1).topLeft() + QPoint(3, 3));
    QCOMPARE(aboutCalls(), 1);
    // Row 3 is the C++ plug-in, whose About cell is active as well; the second call is counted on
    // top of the first.
    SendMouse(viewport, QEvent::MouseButtonPress, CellRect(grid, 5, 3).center());
    SendMouse(viewport, QEvent::MouseButtonRelease, CellRect(grid, 5, 3).center());
    QCOMPARE(aboutCalls(), 2);
    QCOMPARE(state.PressedRow, -1);
  }

  // Each case moves the pointer and checks both the grid's tooltip and the cell recorded in the
  // state. Column and row use the header-as-row-0 numbering, and (-1, -1) is recorded for empty
  // space below the last row, where the hint is "PlugIns".
  void hintsNameTheCellUnderThePointer() {
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    dialog.show();
    QTableWidget* grid = dialog.grid();
    QWidget* viewport = grid->viewport();
    QWidget* header = grid->horizontalHeader()->viewport();
    // The hint shown for a cell that reads "?" because the plug-in left that field empty.
    const QString noInfo = "Das PlugIn stellt keine Informationen für dieses Feld bereit.";
    struct Case {
      QWidget* target;
      QPoint pos;
      QString hint;
      QPoint cell;
    };
    const Case cases[] = {
        {viewport, CellRect(grid, 0, 1).center(), "Name von PLUGIN01.so", {0, 1}},
        {viewport, CellRect(grid, 2, 2).center(), QString::fromStdString(plugins.paths[1]), {2, 2}},
        {viewport, CellRect(grid, 0, 2).center(), noInfo, {0, 2}},
        {viewport, CellRect(grid, 1, 3).center(), "2.0", {1, 3}},
        {viewport, CellRect(grid, 5, 1).center(), "About-Dialog des PlugIns", {5, 1}},
        {viewport,
         CellRect(grid, 5, 2).center(),
         "About-Dialog des PlugIns (nicht vorhanden)",
         {5, 2}},
        {header, QPoint(grid->columnViewportPosition(0) + 5, 5), "Identifikation", {0, 0}},
        {header,
         QPoint(grid->columnViewportPosition(5) + 5, 5),
         "About-Dialog des PlugIns",
         {5, 0}},
        {viewport, QPoint(10, CellRect(grid, 0, 3).bottom() + 15), "PlugIns", {-1, -1}},
    };
    for (const Case& c : cases) {
      SendMouse(c.target, QEvent::MouseMove, c.pos);
      QCOMPARE(grid->toolTip(), c.hint);
      QCOMPARE(QPoint(state.LastHintCol, state.LastHintRow), c.cell);
    }
  }

  // The state belongs to the test and the dialog only refers to it. The last hinted cell therefore
  // survives the dialog's destruction, and building a new dialog neither resets it nor leaves a
  // press pending.
  void hintAndPressStateOutliveTheDialog() {
    ThreePlugins plugins;
    DllListState state;
    {
      DllListDialog dialog(nullptr, plugins.host, state);
      dialog.show();
      SendMouse(dialog.grid()->viewport(), QEvent::MouseMove,
                CellRect(dialog.grid(), 3, 1).center());
    }
    QCOMPARE(QPoint(state.LastHintCol, state.LastHintRow), QPoint(3, 1));
    DllListDialog again(nullptr, plugins.host, state);
    QCOMPARE(QPoint(state.LastHintCol, state.LastHintRow), QPoint(3, 1));
    QCOMPARE(state.PressedRow, -1);
  }

  // Key 0 stands for clicking Button1 instead of pressing a key.
  void enterEscAndTheButtonClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Button1") << 0;
  }
  void enterEscAndTheButtonClose() {
    QFETCH(int, key);
    ThreePlugins plugins;
    DllListState state;
    DllListDialog dialog(nullptr, plugins.host, state);
    dialog.show();
    QVERIFY(dialog.isVisible());
    if (key == 0) {
      QTest::mouseClick(dialog.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    } else {
      QTest::keyClick(&dialog, static_cast<Qt::Key>(key));
    }
    QVERIFY(!dialog.isVisible());
  }
};

QTEST_MAIN(PluginDllListTest)
#include "plugin_dll_list_test.moc"
