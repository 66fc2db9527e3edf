// The desktop front end of the batch frame on its own: progress dialog per
// file, gauge, cursor, message boxes for the engine's messages, review.
#include "gui/gui_batch_frontend.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "gui/gauge.h"
#include "gui/message_box.h"
#include "gui/progress_dialog.h"
#include "gui/result_dialog.h"
#include "gui/review_editor.h"
#include "gui_test_support.h"

using namespace trelvik;
using namespace trelvik::gui;

// Each slot builds its own owner widget and front end and hands it boxes_, so every message box is
// recorded and answered in place instead of waiting for a user.
class GuiBatchFrontendTest : public QObject {
  Q_OBJECT

  // The front ends' boxes, answered with answer_; busyAtBox_ notes for
  // each whether the busy cursor was up.
  testing::BoxRecorder boxes_;
  // One entry per answered box, in the order asked: true when an override cursor was set at the
  // moment the box came up.
  QList<bool> busyAtBox_;
  // The button every box returns; init does not reset it, so a value set by one slot carries over
  // into the next.
  QMessageBox::StandardButton answer_ = QMessageBox::Ok;

 private slots:
  // Runs before each slot and each data row: empties both records and installs an answerer that
  // first notes the cursor state, then returns answer_.
  void init() {
    boxes_.boxes.clear();
    busyAtBox_.clear();
    boxes_.setAnswerer([this](const MessageBoxRequest&) {
      busyAtBox_ << (QApplication::overrideCursor() != nullptr);
      return answer_;
    });
  }
  // Qt keeps override cursors on a stack, so this pops all of them; a cursor left by a failed slot
  // would otherwise break the cursor checks of the next one.
  void cleanup() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }

  void escInEachProgressWindowAborts() {
    // Each file's progress window has the keyboard focus when the work
    // begins, so that Esc aborts at once. (That a window manager makes it
    // the active window each time is the end-to-end test's part.)
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    GuiBatchFrontend frontend(&owner, "/tmp/", {});
    frontend.setMessageBoxes(boxes_);
    QList<AbortState> states;
    frontend.setAbortSink([&](AbortState state) { states << state; });
    // Each pass opens and closes one progress window, then hands activation back to owner, so the
    // second window has to take focus itself.
    for (const char* path : {"/tmp/a.htm", "/tmp/b.htm"}) {
      frontend.progressOpened(path);
      ProgressDialog* dialog = frontend.progressDialog();
      QVERIFY(dialog->isActiveWindow());
      // The key goes to whatever widget holds focus, so the abort only arrives if the new dialog
      // has put focus inside itself.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      frontend.progressClosed();
      owner.activateWindow();
    }
    QCOMPARE(states, (QList<AbortState>{AbortState::AbortRun, AbortState::AbortRun}));
  }

  void progressDialogPerFile() {
    QWidget owner;
    GuiBatchFrontend frontend(&owner, "/tmp/", {});
    frontend.setMessageBoxes(boxes_);
    QList<AbortState> states;
    QList<int> gauges;
    frontend.setAbortSink([&](AbortState state) { states << state; });
    frontend.setGaugeObserver([&](int value) { gauges << value; });

    frontend.progressOpened("/tmp/site/a&b.htm");
    ProgressDialog* dialog = frontend.progressDialog();
    QVERIFY(dialog && dialog->isVisible());
    // The ampersand in the path checks that Label4 receives the path unchanged.
    QCOMPARE(dialog->findChild<QLabel*>("Label4")->text(), QString("/tmp/site/a&b.htm"));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Worked through: the observer gets 0 when the dialog opens, then 2 and 4; the repeated 4
    // reports nothing; then 6; 110 is clamped and reported as 100; the final 100 equals the shown
    // value and reports nothing.
    for (int value : {2, 4, 4, 6, 110, 100}) frontend.setGauge(value);
    QCOMPARE(dialog->gauge()->progress(), 100);
    QCOMPARE(gauges, (QList<int>{0, 2, 4, 6, 100}));

    dialog->abortRun();
    QCOMPARE(states, QList<AbortState>{AbortState::AbortRun});

    // Closing the file's progress both drops the dialog and takes the busy cursor off the stack.
    frontend.progressClosed();
    QVERIFY(!frontend.progressDialog());
    QVERIFY(!QApplication::overrideCursor());
  }

  // Kinds, icons and buttons are stored as ints so they fit the int columns; note that Confirm has
  // the Information icon with Ok and Cancel.
  void messagesGetTheirBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::newRow("information") << int(MessageKind::Information) << int(QMessageBox::Information)
                                 << int(QMessageBox::Ok);
    QTest::newRow("error") << int(MessageKind::Error) << int(QMessageBox::Critical)
                           << int(QMessageBox::Ok);
    QTest::newRow("question") << int(MessageKind::Question) << int(QMessageBox::Question)
                              << int(QMessageBox::Yes | QMessageBox::No);
    QTest::newRow("confirm") << int(MessageKind::Confirm) << int(QMessageBox::Information)
                             << int(QMessageBox::Ok | QMessageBox::Cancel);
  }
  void messagesGetTheirBoxes() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QWidget owner;
    GuiBatchFrontend frontend(&owner, "/tmp/", {});
    frontend.setMessageBoxes(boxes_);
    // The text carries blank lines and a non-ASCII character, to check that title and text reach
    // the box exactly as given.
    const Message message{MessageId::FileMissing, MessageKind(kind), "Fehler",
                          "Die Datei\n\n/x/ä.htm\n\nexistiert nicht!"};
    frontend.showMessage(message);
    QCOMPARE(boxes_.boxes.size(), 1);
    QCOMPARE(boxes_.boxes[0].title, QString("Fehler"));
    QCOMPARE(boxes_.boxes[0].text, QString("Die Datei\n\n/x/ä.htm\n\nexistiert nicht!"));
    QCOMPARE(int(boxes_.boxes[0].icon), icon);
    QCOMPARE(int(boxes_.boxes[0].buttons), buttons);

    // In every data row, whatever the message's kind, confirm is true for Yes or Ok and false for
    // No or Cancel.
    answer_ = QMessageBox::Yes;
    QVERIFY(frontend.confirm(message));
    answer_ = QMessageBox::Ok;
    QVERIFY(frontend.confirm(message));
    answer_ = QMessageBox::No;
    QVERIFY(!frontend.confirm(message));
    answer_ = QMessageBox::Cancel;
    QVERIFY(!frontend.confirm(message));
  }

  // Even though the busy cursor is up while a file is being processed, the box for an over-long
  // tag must be answered with no override cursor set.
  void overLongTagBoxComesWithTheNormalCursor() {
    QWidget owner;
    GuiBatchFrontend frontend(&owner, "/tmp/", {});
    frontend.setMessageBoxes(boxes_);
    frontend.progressOpened("/tmp/a.htm");
    QVERIFY(QApplication::overrideCursor());
    frontend.showMessage(
        {MessageId::TagTooLong, MessageKind::Error, "Fehler", "Fehler:\nEs wurde ein Tag ..."});
    QCOMPARE(boxes_.boxes.size(), 1);
    QVERIFY(!busyAtBox_[0]);
    QCOMPARE(boxes_.boxes[0].icon, QMessageBox::Critical);
    frontend.progressClosed();
    // Only after both progressClosed and runEnded may the cursor stack be empty.
    frontend.runEnded();
    QVERIFY(!QApplication::overrideCursor());
  }

  void reviewReturnsTheChoiceAndTheEditedText() {
    QWidget owner;
    GuiBatchFrontend frontend(&owner, "/tmp/", {});
    frontend.setMessageBoxes(boxes_);
    FileReview review;
    review.path = "/tmp/site/index.htm";
    // The original ends in CRLF and the review says CrLf, so the line typed below with "\n" must
    // come back as "\r\n".
    review.original = "<p>alt</p>\r\n";
    review.modified = "<p>neu</p>";
    review.encoding = TextEncoding::Cp1252;
    review.eol = EolStyle::CrLf;
    QString status;
    // The hook runs while the modal dialog is showing and review() is waiting; the click on
    // BitBtn5 ends it with WriteOriginal.
    frontend.setReviewHook([&](ResultDialog& dialog) {
      QVERIFY(dialog.isVisible() && dialog.isModal());
      status = dialog.findChild<QStatusBar*>("StatusBar1")->currentMessage();
      dialog.leftEditor()->moveCaretToEnd();
      dialog.leftEditor()->insertPlainText("<p>dazu</p>\n");
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn5"), Qt::LeftButton);
    });
    QCOMPARE(frontend.review(review), ResultChoice::WriteOriginal);
    QCOMPARE(status, QString("Aktuelle Datei: /tmp/site/index.htm"));
    // review() writes the edited left text back into review.original and leaves modified as it
    // was.
    QCOMPARE(review.original, std::string("<p>alt</p>\r\n<p>dazu</p>\r\n"));
    QCOMPARE(review.modified, std::string("<p>neu</p>"));

    // BitBtn7 ends the review with WriteNothing.
    frontend.setReviewHook([](ResultDialog& dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn7"), Qt::LeftButton);
    });
    QCOMPARE(frontend.review(review), ResultChoice::WriteNothing);
  }
};

QTEST_MAIN(GuiBatchFrontendTest)
#include "gui_batch_frontend_test.moc"
