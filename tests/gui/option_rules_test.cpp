// The enabling rules of the restructuring options: every row of the state
// table, reached by mouse clicks, by the space key and by code.
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "gui/main_window.h"
#include "gui_test_support.h"

using trelvik::gui::MainWindow;

// Qt Test runs stateTable once per row that stateTable_data adds, and each run builds its own
// MainWindow, so no state carries over from one row to the next.
class OptionRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void stateTable_data();
  void stateTable();
  void initialStateOfTheOtherOptions();
};

namespace {

// Mouse and Space go through the user's input path, which ignores disabled buttons, while Code
// calls setChecked directly and so bypasses the enabled state.
enum class Way { Mouse, Space, Code };

// Applies one step: "C<n>" toggles CheckBox<n>, "R<n>" chooses RadioButton<n>.
void Apply(MainWindow& window, const QString& step, Way way) {
  // The digits after the first letter give the number, so "C12" gives 12. Any step not starting
  // with 'C' is taken as a radio button, so "R3" gives radioButton(3).
  const int number = step.mid(1).toInt();
  QAbstractButton* button = step.startsWith(QLatin1Char('C'))
                                ? static_cast<QAbstractButton*>(window.checkBox(number))
                                : static_cast<QAbstractButton*>(window.radioButton(number));
  // A missing button fails the row with the step text as message and returns from Apply. Later
  // steps still run, but the row is already failed.
  QVERIFY2(button, qPrintable(step));
  switch (way) {
    case Way::Mouse:
      trelvik::testing::ClickIndicator(button);
      break;
    case Way::Space:
      // Skipping leaves the box as it was, which is the same outcome a mouse click on a disabled
      // box must give.
      if (!button->isEnabled()) break;  // a disabled box takes no focus
      button->setFocus();
      QTest::keyClick(button, Qt::Key_Space);
      break;
    case Way::Code:
      if (step.startsWith(QLatin1Char('C'))) {
        // setChecked also changes a disabled box, which is why rows marked userOnly get no Code
        // variant.
        button->setChecked(!button->isChecked());
      } else {
        // A radio step only ever selects its button and never clears it.
        button->setChecked(true);
      }
      break;
  }
}

// Expected state of CheckBox1, 2, 4, 7, 8: "E" enabled / "d" disabled,
// followed by "x" checked / "." unchecked, e.g. "Ex d. d. d. d.".
QString StateOf(MainWindow& window) {
  // The fixed order 1, 2, 4, 7, 8 lets the expected strings compare position by position. For
  // example, "dx E. E. E. E." means CheckBox1 is disabled but checked and the other four are
  // enabled and unchecked.
  QStringList states;
  for (int number : {1, 2, 4, 7, 8}) {
    QCheckBox* box = window.checkBox(number);
    states << QString(box->isEnabled() ? "E" : "d") + (box->isChecked() ? "x" : ".");
  }
  return states.join(QLatin1Char(' '));
}

}  // namespace

// Each Row expands to one data row per Way, named like "at start (Maus)". With 14 rows, 2 of them
// userOnly, that gives 14 × 3 − 2 = 40 runs.
void OptionRulesTest::stateTable_data() {
  QTest::addColumn<QString>("steps");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("way");
  struct Row {
    const char* name;
    const char* steps;
    const char* expected;
    bool userOnly;  // steps on disabled boxes: code could still flip them
  } rows[] = {
      {"at start", "", "E. d. d. d. d.", false},
      {"CheckBox1 checked enables the four", "C1", "Ex E. E. E. E.", false},
      {"dependent box checked", "C1 C7", "Ex E. E. Ex E.", false},
      {"unchecking CheckBox1 disables and unchecks", "C1 C7 C1", "E. d. d. d. d.", false},
      {"checking again leaves them unchecked", "C1 C7 C1 C1", "Ex E. E. E. E.", false},
      {"mode 3 checks and greys CheckBox1", "R3", "dx E. E. E. E.", false},
      {"mode 3 then boxes set, back to mode 1", "R3 C2 C8 R1", "E. d. d. d. d.", false},
      {"back from mode 3 to mode 2", "R3 C4 C7 R2", "E. d. d. d. d.", false},
      {"mode 1 to 2 keeps every box", "C1 C2 C8 R2", "Ex Ex E. E. Ex", false},
      {"mode 2 to 1 keeps every box", "C1 C4 R2 R1", "Ex E. Ex E. E.", false},
      {"mode 3 with CheckBox1 checked keeps the four", "C1 C4 R3", "dx E. Ex E. E.", false},
      {"disabled CheckBox1 cannot be unchecked in mode 3", "R3 C1", "dx E. E. E. E.", true},
      {"disabled dependents cannot be checked", "C2 C8", "E. d. d. d. d.", true},
      {"mode 3 twice then mode 2", "R3 R1 R3 R2", "E. d. d. d. d.", false},
  };
  const std::pair<Way, const char*> ways[] = {
      {Way::Mouse, "Maus"}, {Way::Space, "Leertaste"}, {Way::Code, "Code"}};
  for (const Row& row : rows) {
    for (const auto& [way, wayName] : ways) {
      // Through code a disabled box can still be flipped, so the "cannot" rows only hold for mouse
      // and space.
      if (row.userOnly && way == Way::Code) continue;
      QTest::addRow("%s (%s)", row.name, wayName)
          << QString::fromUtf8(row.steps) << QString::fromUtf8(row.expected)
          << static_cast<int>(way);
    }
  }
}

void OptionRulesTest::stateTable() {
  QFETCH(QString, steps);
  QFETCH(QString, expected);
  QFETCH(int, way);
  MainWindow window;
  window.show();
  // Waiting for exposure makes sure the mouse and key events reach mapped, visible widgets.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // SkipEmptyParts turns the empty steps of "at start" into no steps at all, so that row checks
  // the untouched window.
  for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    Apply(window, step, static_cast<Way>(way));
  }
  QCOMPARE(StateOf(window), expected);
  // CheckBox11 has no rule: always enabled.
  QVERIFY(window.checkBox(11)->isEnabled());
}

// Covers the buttons outside the state table; only construction defaults are checked, so the
// window is never shown.
void OptionRulesTest::initialStateOfTheOtherOptions() {
  MainWindow window;
  QVERIFY(window.radioButton(1)->isChecked());
  QVERIFY(!window.radioButton(2)->isChecked());
  QVERIFY(!window.radioButton(3)->isChecked());
  QVERIFY(window.checkBox(5)->isChecked());
  QVERIFY(!window.checkBox(6)->isChecked());
  QVERIFY(!window.checkBox(11)->isChecked());
  QVERIFY(window.checkBox(3)->isChecked());
  QVERIFY(window.checkBox(9)->isChecked());
  QVERIFY(!window.checkBox(10)->isChecked());
  QVERIFY(!window.checkBox(12)->isChecked());
}

QTEST_MAIN(OptionRulesTest)
#include "option_rules_test.moc"
