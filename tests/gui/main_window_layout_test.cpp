// The main window as laid out: every control's object name, caption and
// bounds, the fixed window without a maximise button, the tab order, and
// captions that fit their controls.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gui/main_window.h"

using trelvik::gui::MainWindow;

// Checks a freshly built main window against fixed tables: frame, each control's object name,
// caption and parent-relative bounds, label buddies, tab order, and text widths.
class MainWindowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void windowFrame();
  void controls_data();
  void controls();
  void labelsFocusTheirLists();
  void tabOrder();
  void captionsFit();
};

// Minimum and maximum size are the same, so together with the missing maximise hint the window
// cannot be resized.
void MainWindowLayoutTest::windowFrame() {
  MainWindow window;
  QCOMPARE(window.objectName(), QString("TForm1"));
  QCOMPARE(window.windowTitle(), QString("Trelvik 2.11"));
  QCOMPARE(window.minimumSize(), QSize(473, 487));
  QCOMPARE(window.maximumSize(), QSize(473, 487));
  QCOMPARE(window.pos(), QPoint(194, 103));
  const Qt::WindowFlags flags = window.windowFlags();
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QCOMPARE(window.property("helpContext").toInt(), 4);
  // Button2 and BitBtn6 exist and have bounds in controls_data, but are hidden.
  QVERIFY(!window.findChild<QPushButton*>("Button2")->isVisibleTo(&window));
  QVERIFY(!window.findChild<QPushButton*>("BitBtn6")->isVisibleTo(&window));
}

// One row per control, tagged with its object name; controls() finds the widget by that tag.
// Bounds are relative to the parent, so RadioButton1 at (16, 22) sits inside GroupBox1.
void MainWindowLayoutTest::controls_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QRect>("bounds");
  struct Row {
    const char* name;
    const char* caption;
    QRect bounds;
  } rows[] = {
      {"DirectoryListBox1", nullptr, {8, 24, 241, 97}},
      {"DriveComboBox1", nullptr, {8, 144, 241, 19}},
      {"FileListBox1", nullptr, {264, 24, 201, 97}},
      {"FilterComboBox1", nullptr, {264, 144, 201, 21}},
      {"GroupBox1", "Dateistruktur ändern", {8, 176, 241, 273}},
      {"RadioButton1", "alle Zeilenumbrüche entfernen", {16, 22, 177, 17}},
      {"RadioButton2", "Strukturieren und Einrücken", {16, 42, 177, 17}},
      {"RadioButton3", "Nur Leerzeichen/Tabs entfernen", {16, 62, 177, 17}},
      {"CheckBox1", "überflüssige &Leerzeichen entfernen", {16, 91, 193, 17}},
      {"CheckBox2", "Leerzeichen vor/nach Ta&gs entfernen", {32, 115, 201, 17}},
      {"CheckBox4", "Leerzeichen v&or/nach <A>-Bereich", {32, 139, 201, 17}},
      {"CheckBox7", "Satzzeichen nach > ohne Leerzeichen", {32, 163, 205, 17}},
      {"CheckBox8", "Leerzeichen zw. Satzzeichen und Tag", {32, 187, 205, 17}},
      {"CheckBox11", "Tabulatoren entfernen", {16, 211, 201, 17}},
      {"Button1", "&Ändern", {16, 236, 209, 25}},
      {"BitBtn6", "-", {224, 24, 13, 13}},
      {"GroupBox2", "Kommentare", {264, 176, 201, 100}},
      {"BitBtn4", "&Kommentare entfernen", {16, 19, 169, 25}},
      {"CheckBox5", "<!--# ni&cht entfernen", {16, 51, 121, 17}},
      {"CheckBox6", "!DOCT&YPE entfernen", {16, 75, 121, 17}},
      {"BitBtn5", "&Umlaute korrigieren", {264, 289, 201, 25}},
      {"GroupBox3", "Programm-Optionen", {264, 328, 201, 121}},
      {"CheckBox3", "mit &Vorschau", {8, 19, 89, 17}},
      {"CheckBox9", "Backu&p-Dateien erstellen", {8, 43, 185, 17}},
      {"CheckBox10", "Ko&mmentare ignorieren", {8, 67, 137, 17}},
      {"CheckBox12", "<PRE>-Bereich ignorieren", {8, 91, 145, 17}},
      {"BitBtn3", "&Schließen", {8, 456, 121, 25}},
      {"Button2", "PlugIns...", {136, 456, 113, 25}},
      {"BitBtn2", "&Hilfe", {264, 456, 97, 25}},
      {"BitBtn1", "&About", {368, 456, 97, 25}},
  };
  // A null caption becomes an empty QString; those rows are lists and combo boxes, whose caption
  // controls() never checks.
  for (const Row& row : rows) {
    QTest::newRow(row.name) << (row.caption ? QString(row.caption) : QString()) << row.bounds;
  }
  // Labels get width and height -1, which marks rows where only the top-left corner is compared.
  QTest::newRow("Label1") << "V&erzeichnis:" << QRect(8, 8, -1, -1);
  QTest::newRow("Label2") << "Lauf&werk:" << QRect(8, 128, -1, -1);
  QTest::newRow("Label3") << "Zu bearbeitende &Datei(en):" << QRect(264, 8, -1, -1);
  QTest::newRow("Label4") << "Datei&filter:" << QRect(264, 128, -1, -1);
}

void MainWindowLayoutTest::controls() {
  QFETCH(QString, caption);
  QFETCH(QRect, bounds);
  MainWindow window;
  // findChild searches recursively by default, so controls inside group boxes are found too; a
  // misspelt tag fails at QVERIFY.
  QWidget* control = window.findChild<QWidget*>(QTest::currentDataTag());
  QVERIFY(control);
  // For QRect(8, 8, -1, -1), width() is -1, so a label row takes this branch.
  if (bounds.width() < 0) {
    QCOMPARE(control->pos(), bounds.topLeft());  // labels size themselves
  } else {
    QCOMPARE(control->geometry(), bounds);
  }
  // Only buttons, labels and group boxes have their text compared, including the '&' mnemonic
  // markers as written.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
  if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
  if (auto* group = qobject_cast<QGroupBox*>(control)) QCOMPARE(group->title(), caption);
}

// Each label's buddy is the list or combo box next to it, so the label's mnemonic moves focus to
// that control.
void MainWindowLayoutTest::labelsFocusTheirLists() {
  MainWindow window;
  const std::pair<const char*, const char*> pairs[] = {{"Label1", "DirectoryListBox1"},
                                                       {"Label2", "DriveComboBox1"},
                                                       {"Label3", "FileListBox1"},
                                                       {"Label4", "FilterComboBox1"}};
  for (const auto& [label, list] : pairs) {
    QCOMPARE(window.findChild<QLabel*>(label)->buddy()->objectName(), QString(list));
  }
}

// Walks the focus chain from DirectoryListBox1 and collects the named controls a Tab press would
// reach.
void MainWindowLayoutTest::tabOrder() {
  MainWindow window;
  QStringList order;
  QWidget* widget = window.findChild<QWidget*>("DirectoryListBox1");
  for (QWidget* start = widget; widget;) {
    // Skips widgets without Tab focus, hidden ones (such as Button2 and BitBtn6), unnamed internal
    // children and widgets of other windows.
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window) &&
        !widget->objectName().isEmpty() && widget->window() == &window) {
      order << widget->objectName();
    }
    widget = widget->nextInFocusChain();
    // The focus chain is circular; stopping on returning to the start keeps the walk finite.
    if (widget == start) break;
  }
  // No labels and no hidden buttons; a control left out of the chain or moved within it changes
  // this list.
  QCOMPARE(
      order,
      QStringList(
          {"DirectoryListBox1", "DriveComboBox1", "FileListBox1", "FilterComboBox1", "RadioButton1",
           "RadioButton2",      "RadioButton3",   "CheckBox1",    "CheckBox2",       "CheckBox4",
           "CheckBox7",         "CheckBox8",      "CheckBox11",   "Button1",         "BitBtn4",
           "CheckBox5",         "CheckBox6",      "BitBtn5",      "CheckBox3",       "CheckBox9",
           "CheckBox10",        "CheckBox12",     "BitBtn3",      "BitBtn2",         "BitBtn1"}));
}

void MainWindowLayoutTest::captionsFit() {
  MainWindow window;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // A check box's or radio button's size hint includes its indicator, so this checks that
    // indicator plus text fit inside the set width.
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
      QVERIFY2(control->sizeHint().width() <= control->width(), qPrintable(control->objectName()));
    }
    if (auto* button = qobject_cast<QPushButton*>(control);
        button && button->isVisibleTo(&window)) {
      // The '&' markers are removed before measuring, since they are not drawn; the caption must
      // be strictly narrower than its button.
      const int text = button->fontMetrics().horizontalAdvance(button->text().remove('&'));
      QVERIFY2(text < button->width(), qPrintable(button->objectName()));
    }
  }
  // Without a lower bound on the point size, the width checks above would also pass with a tiny
  // font.
  QVERIFY(window.font().pointSizeF() >= 6.5);
}

QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
