// Every check box of the option table, driven by a mouse click on the real
// main window: the option the row names, and only that one, reaches the run
// that an operation button starts.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <optional>

#include "batch/option_table.h"
#include "gui/gui_batch_frontend.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/operation_runner.h"
#include "gui_test_support.h"

using namespace trelvik;
using namespace trelvik::gui;

Q_DECLARE_METATYPE(const trelvik::OptionRow*)

class OptionBoxesTest : public QObject {
  Q_OBJECT

  testing::BoxRecorder boxes_;
  std::unique_ptr<MainWindow> window_;

  // The options as the run started by the umlaut button reads them (no file
  // is selected, so the run only complains and ends).
  OptionState optionsOfARun() {
    std::optional<OptionState> seen;
    RunHooks hooks;
    hooks.frontendReady = [&seen](GuiBatchFrontend& frontend) {
      seen = OptionState{frontend.transformOptions(), frontend.backupEnabled(),
                         frontend.previewEnabled()};
    };
    window_->operationRunner().setHooks(std::move(hooks));
    window_->operationRunner().run(Operation::Umlauts);
    window_->operationRunner().setHooks({});  // `seen` ends here
    if (!seen) qFatal("the run did not ask for the options");
    return *seen;
  }

 private slots:
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->setMessageBoxes(boxes_);
    window_->show();
  }
  void cleanup() { window_.reset(); }

  void clickedBoxReachesTheRun_data() {
    QTest::addColumn<const OptionRow*>("row");
    for (const OptionRow& row : OptionTable()) {
      if (row.kind != OptionKind::CheckBox) continue;
      QTest::newRow(std::string(row.checkBox).c_str()) << &row;
    }
  }

  void clickedBoxReachesTheRun() {
    QFETCH(const OptionRow*, row);
    auto* box = window_->findChild<QCheckBox*>(
        QString::fromLatin1(row->checkBox.data(), qsizetype(row->checkBox.size())));
    QVERIFY(box);
    QCOMPARE(box->isChecked(), row->defaultValue);
    QCOMPARE(window_->optionBox(row->target), box);
    // The boxes that wait for "überflüssige Leerzeichen entfernen".
    if (!box->isEnabled()) QTest::mouseClick(window_->checkBox(1), Qt::LeftButton);
    QVERIFY(box->isEnabled());

    OptionState before = optionsOfARun();
    QCOMPARE(*CheckBoxValue(before, *row), row->defaultValue);
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->isChecked(), !row->defaultValue);
    OptionState after = optionsOfARun();

    QCOMPARE(*CheckBoxValue(after, *row), !row->defaultValue);
    for (const OptionRow& other : OptionTable()) {
      if (other.kind != OptionKind::CheckBox || &other == row) continue;
      QVERIFY2(*CheckBoxValue(after, other) == *CheckBoxValue(before, other),
               std::string(other.checkBox).c_str());
    }
    QCOMPARE(after.transform.mode, before.transform.mode);
  }

  void radioButtonsSetTheMode_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::newRow("RadioButton1") << 1 << int(RestructureMode::RemoveLineBreaks);
    QTest::newRow("RadioButton2") << 2 << int(RestructureMode::Indent);
    QTest::newRow("RadioButton3") << 3 << int(RestructureMode::SpacesOnly);
  }

  void radioButtonsSetTheMode() {
    QFETCH(int, button);
    QFETCH(int, mode);
    // From another mode, so that the click changes something.
    window_->radioButton(button == 2 ? 3 : 2)->setChecked(true);
    QTest::mouseClick(window_->radioButton(button), Qt::LeftButton);
    QCOMPARE(int(optionsOfARun().transform.mode), mode);
  }
};

QTEST_MAIN(OptionBoxesTest)
#include "option_boxes_test.moc"
