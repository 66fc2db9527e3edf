// The four operation buttons end to end: real runs of the engine's frame
// over real files in a temporary directory, through the main window, the
// progress dialog and the result dialog. Message boxes are answered by the
// window's boxes, the review through the runner's hooks.
#include "gui/operation_runner.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "gui/directory_list_box.h"
#include "gui/file_list_box.h"
#include "gui/gui_batch_frontend.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/progress_dialog.h"
#include "gui/result_dialog.h"
#include "gui/review_editor.h"
#include "gui_test_support.h"

using namespace trelvik;
using namespace trelvik::gui;

namespace {

// A file that cannot be opened reads as "<missing>", so it can never match an expected content,
// even an empty one.
QByteArray Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// A failed QVERIFY or QCOMPARE in this helper returns only from the helper; the failure is
// recorded, but the calling slot runs on.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The page is split into separate literals because a hex escape would otherwise swallow the hex
// letters that follow it. kUmlautDone is this page as the umlaut correction (BitBtn5) writes it,
// so comparing against one or the other shows whether a file was processed.
const QByteArray kUmlautPage =
    "<p>Gr\xFC\xDF"
    "e aus K\xF6ln</p>\r\n";
const QByteArray kUmlautDone = "<p>Gr&uuml;&szlig;e aus K&ouml;ln</p>\r\n";

}  // namespace

// Each slot gets a new temporary directory and a new main window, whose runner's hooks record
// gauge values and notifications and answer reviews.
class OperationRunnerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<MainWindow> window_;
  testing::BoxRecorder answered_;  // the window's boxes
  // A reference to the recorder's own list, so clearing or reading boxes_ works on the recorder
  // itself; it comes after answered_, which is therefore constructed by the time the reference is
  // bound.
  QList<MessageBoxRequest>& boxes_ = answered_.boxes;
  // The answer to boxes titled "Hinweis"; all other boxes are answered by the rule set up in init.
  QMessageBox::StandardButton hinweisAnswer_ = QMessageBox::Ok;
  QList<int> gauges_;
  // Optional callbacks for a single slot, called from the hooks installed in init; init resets
  // both to null.
  std::function<void(int)> onGauge_;
  std::function<void(ResultDialog&)> onReview_;
  QStringList notes_;  // the desktop notifications: title|body

  QString path(const QString& name) const { return dir_->path() + "/" + name; }

  // Lists the directory and selects `names` in the file list.
  void select(const QStringList& names) {
    // Listing happens here, so files written before the call show up, while files removed
    // afterwards stay listed and selected, which is how the tests get missing files into a run.
    FileListBox* list = window_->fileList();
    list->setDirectory(dir_->path());
    for (int i = 0; i < list->count(); ++i) {
      // Every item is explicitly selected or deselected, so an empty list clears the selection.
      list->item(i)->setSelected(names.contains(list->item(i)->text()));
    }
  }
  void click(const char* button) {
    QTest::mouseClick(window_->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // Presses a button of the progress dialog at the next check point.
  void pressAtNextCheckPoint(const char* button) {
    // The click is posted with a zero timer, so it happens when the run next processes events, at
    // its next check point, rather than inside the gauge callback. The captured pointer must stay
    // valid until then.
    QTimer::singleShot(0, [button] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<ProgressDialog*>(top);
            progress && progress->isVisible()) {
          QTest::mouseClick(progress->findChild<QToolButton*>(button), Qt::LeftButton);
        }
      }
    });
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    window_ = std::make_unique<MainWindow>();
    // The window is given the recording boxes before it is shown, so none of its boxes can reach
    // the screen.
    window_->setMessageBoxes(answered_);
    window_->show();
    boxes_.clear();
    gauges_.clear();
    onGauge_ = nullptr;
    onReview_ = nullptr;
    hinweisAnswer_ = QMessageBox::Ok;
    // Questions are answered Yes whenever Yes is offered, and everything else with Ok, unless the
    // box is titled "Hinweis".
    answered_.setAnswerer([this](const MessageBoxRequest& request) {
      if (request.title == "Hinweis") return hinweisAnswer_;
      return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    RunHooks hooks;
    hooks.gaugeObserver = [this](int value) {
      gauges_ << value;
      if (onGauge_) onGauge_(value);
    };
    // Without a slot's own review, the dialog is rejected, which writes nothing for that file.
    hooks.reviewHook = [this](ResultDialog& dialog) {
      if (onReview_) {
        onReview_(dialog);
      } else {
        dialog.reject();
      }
    };
    notes_.clear();
    hooks.notifier = [this](const QString& title, const QString& body) {
      notes_ << title + "|" + body;
    };
    // The hooks are moved into the window's runner, so they apply to every run this slot starts.
    window_->operationRunner().setHooks(std::move(hooks));
    window_->checkBox(3)->setChecked(false);  // no preview unless a test asks
    window_->checkBox(9)->setChecked(true);   // backups
  }
  void cleanup() {
    // The window goes first; the temporary directory is then removed together with everything in
    // it.
    window_.reset();
    dir_.reset();
  }

  // With no file selected, BitBtn5 only shows one box: nothing is written, no backup is made and
  // the gauge never moves.
  void nothingSelectedOnlyComplains() {
    Write(path("a.htm"), kUmlautPage);
    select({});
    click("BitBtn5");
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QString("Sie haben noch keine Datei(en) ausgewählt!"));
    QCOMPARE(boxes_[0].title, QString("Fehler"));
    QCOMPARE(boxes_[0].icon, QMessageBox::Information);
    QCOMPARE(Read(path("a.htm")), kUmlautPage);
    QVERIFY(!QFile::exists(path("a.htm.kesto_backup")));
    QVERIFY(gauges_.isEmpty());
  }

  void previewOffWritesEveryFileAndReplacesTheBackup() {
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"),
          "\xC4"
          "pfel");
    // An existing backup must be replaced with the file's content as it was before this run.
    Write(path("a.htm.kesto_backup"), "alte Sicherung");
    select({"a.htm", "b.htm"});
    click("BitBtn5");
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(Read(path("a.htm")), kUmlautDone);
    QCOMPARE(Read(path("b.htm")), QByteArray("&Auml;pfel"));
    QCOMPARE(Read(path("a.htm.kesto_backup")), kUmlautPage);
    QCOMPARE(Read(path("b.htm.kesto_backup")), QByteArray("\xC4"
                                                          "pfel"));
    // The umlaut correction's gauge, per file.
    const QList<int> perFile = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // Each file's gauge starts again at 0 and rises in steps of 10, so two files give the same
    // eleven values twice.
    QCOMPARE(gauges_, perFile + perFile);
    QVERIFY(!QApplication::overrideCursor());
  }

  void missingFileIsReportedAndTheRunGoesOn() {
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"), kUmlautPage);
    Write(path("c.htm"), kUmlautPage);
    select({"a.htm", "b.htm", "c.htm"});
    // b.htm disappears after it has been selected, so the run meets a listed file that is gone.
    QFile::remove(path("b.htm"));
    click("BitBtn5");
    QCOMPARE(boxes_.size(), 1);
    // The missing file costs one box with its full path; a.htm before it and c.htm after it are
    // both corrected.
    QCOMPARE(boxes_[0].text, "Die Datei\n\n" + path("b.htm") + "\n\nexistiert nicht!");
    QCOMPARE(Read(path("a.htm")), kUmlautDone);
    QCOMPARE(Read(path("c.htm")), kUmlautDone);
    QVERIFY(!QFile::exists(path("b.htm")));
  }

  void theListsWaitWhileARunGoesOnAndTheRunIsSummed() {
    // Three pages: one with umlauts, one without, one gone at its turn.
    // Opening another directory in the middle of the run (Enter on its
    // entry, as a double-click does) does not end the run.
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"), "<p>nichts</p>");
    Write(path("c.htm"), kUmlautPage);
    QVERIFY(QDir(dir_->path()).mkdir("unter"));
    // The directory list must show the new "unter" subdirectory, so that it can be opened in the
    // middle of the run.
    window_->directoryList()->setDirectory(dir_->path());
    select({"a.htm", "b.htm", "c.htm"});
    QFile::remove(path("c.htm"));
    FileListBox* files = window_->fileList();
    QListWidget* directories = window_->directoryList();
    const QString directoryBefore = files->directory();
    QStringList lockedDuring;
    // At the first gauge value of 40, and only once, this records which controls are disabled and
    // presses Return on "unter", which must not change the file list while the run is on.
    onGauge_ = [&](int value) {
      if (value != 40 || !lockedDuring.isEmpty()) return;
      for (const char* name :
           {"DriveComboBox1", "DirectoryListBox1", "FilterComboBox1", "FileListBox1", "BitBtn4"}) {
        if (!window_->findChild<QWidget*>(name)->isEnabled()) lockedDuring << name;
      }
      QList<QListWidgetItem*> sub = directories->findItems("unter", Qt::MatchExactly);
      QVERIFY(!sub.isEmpty());
      directories->setCurrentItem(sub.first());
      QTest::keyClick(directories, Qt::Key_Return);
      QVERIFY(window_->checkBox(10)->isEnabled());  // the options stay usable
    };
    click("BitBtn5");
    QCOMPARE(lockedDuring, (QStringList{"DriveComboBox1", "DirectoryListBox1", "FilterComboBox1",
                                        "FileListBox1", "BitBtn4"}));
    // The Return pressed during the run left the file list's directory as it was.
    QCOMPARE(files->directory(), directoryBefore);
    QCOMPARE(Read(path("a.htm")), kUmlautDone);
    QCOMPARE(Read(path("b.htm")), QByteArray("<p>nichts</p>"));
    QCOMPARE(boxes_.size(), 1);  // "existiert nicht!" for c.htm
    for (const char* name : {"DriveComboBox1", "DirectoryListBox1", "FilterComboBox1",
                             "FileListBox1", "BitBtn4", "BitBtn5"}) {
      QVERIFY2(window_->findChild<QWidget*>(name)->isEnabled(), name);
    }
    // Three files: a.htm changed, b.htm has no umlauts and stays unchanged, c.htm is gone and
    // counts as failed.
    const QString line = QString::fromUtf8(
        "Letzter Lauf (3 Dateien): 1 geändert, 1 unverändert, 0 übersprungen, 1 fehlgeschlagen.");
    QCOMPARE(window_->runSummary(), line);
    // The desktop notification repeats the summary line under a title of its own.
    QCOMPARE(notes_, QStringList{"Trelvik: Lauf beendet|" + line});
    // The keyboard is back on the file list, not on a check box behind the
    // button that was disabled.
    QCOMPARE(window_->focusWidget(), static_cast<QWidget*>(files));
    // The window keeps the line below its controls, which stay where they are.
    auto* shown = window_->findChild<QLabel*>("RunSummaryLine");
    QVERIFY(shown && shown->isVisible());
    // The summary label lies below the window's laid-out height of 487, the window grows to hold
    // it, and the controls above stay in place.
    QVERIFY(shown->geometry().top() >= 487);
    QVERIFY(window_->height() >= shown->geometry().bottom());
    QCOMPARE(window_->findChild<QPushButton*>("BitBtn3")->geometry(), QRect(8, 456, 121, 25));

    // The same key after the run does open the directory.
    QList<QListWidgetItem*> sub = directories->findItems("unter", Qt::MatchExactly);
    QVERIFY(!sub.isEmpty());
    directories->setCurrentItem(sub.first());
    QTest::keyClick(directories, Qt::Key_Return);
    // Once the run is over, the same Return opens the subdirectory.
    QCOMPARE(files->directory(), directoryBefore + "/unter");
  }

  void anAbortedRunTellsHowFarItCame() {
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"}) Write(path(name), kUmlautPage);
    select({"a.htm", "b.htm", "c.htm", "d.htm"});
    int files = 0;
    // Gauge 0 marks the start of a file; at 40 during the second file, SpeedButton2 is pressed at
    // the next check point.
    onGauge_ = [&](int value) {
      if (value == 0) ++files;
      if (value == 40 && files == 2) pressAtNextCheckPoint("SpeedButton2");
    };
    click("BitBtn5");
    QCOMPARE(Read(path("a.htm")), kUmlautDone);
    QCOMPARE(Read(path("b.htm")), kUmlautPage);
    QCOMPARE(Read(path("c.htm")), kUmlautPage);
    // Aborting during b.htm counts it as skipped, so the numbers are: 2 of 4 files reached, a.htm
    // changed, b.htm skipped, c.htm and d.htm not begun.
    const QString line = QString::fromUtf8(
        "Letzter Lauf abgebrochen nach 2 von 4 Dateien: 1 geändert, 0 unverändert, 1 "
        "übersprungen, 0 fehlgeschlagen. Nicht begonnen: 2 Dateien.");
    QCOMPARE(window_->runSummary(), line);
    QCOMPARE(notes_, QStringList{"Trelvik: Lauf vorzeitig beendet|" + line});

    // The next run replaces the line; one file is not told on the desktop.
    notes_.clear();
    select({"d.htm"});
    click("BitBtn5");
    QCOMPARE(window_->runSummary(),
             QString::fromUtf8("Letzter Lauf (1 Datei): 1 geändert, 0 unverändert, 0 "
                               "übersprungen, 0 fehlgeschlagen."));
    QVERIFY(notes_.isEmpty());
  }

  void theRestOfARunIsTakenWithoutAReviewEach_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Shift+click") << false;
    QTest::newRow("context menu of the button") << true;
  }
  // With the preview on, taking the first file with Shift+click on BitBtn6 or with the button's
  // context menu takes the rest of the run without any further review.
  void theRestOfARunIsTakenWithoutAReviewEach() {
    QFETCH(bool, byMenu);
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) Write(path(name), kUmlautPage);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm", "b.htm", "c.htm"});
    int reviews = 0;
    onReview_ = [&](ResultDialog& dialog) {
      ++reviews;
      if (byMenu) {
        dialog.acceptRestAction()->trigger();
      } else {
        QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn6"), Qt::LeftButton,
                          Qt::ShiftModifier);
      }
    };
    click("BitBtn5");
    QCOMPARE(reviews, 1);
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) QCOMPARE(Read(path(name)), kUmlautDone);

    // Only for that run: the next one asks again.
    for (const char* name : {"a.htm", "b.htm"}) Write(path(name), kUmlautPage);
    select({"a.htm", "b.htm"});
    reviews = 0;
    // The next run reviews each file again; rejecting every file leaves a.htm uncorrected.
    onReview_ = [&](ResultDialog& dialog) {
      ++reviews;
      dialog.reject();
    };
    click("BitBtn5");
    QCOMPARE(reviews, 2);
    QCOMPARE(Read(path("a.htm")), kUmlautPage);
  }

  void theReviewKeepsItsPlaceForTheRestOfTheRun() {
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) Write(path(name), kUmlautPage);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm", "b.htm", "c.htm"});
    QList<QSize> sizes;
    QList<int> splits;
    // The first review resizes the dialog and moves the splitter; the second and third reviews of
    // the same run must open it that way.
    onReview_ = [&](ResultDialog& dialog) {
      sizes << dialog.size();
      splits << dialog.findChild<QSplitter*>("Splitter1")->sizes()[0];
      if (sizes.size() == 1) {
        dialog.resize(800, 520);
        dialog.findChild<QSplitter*>("Splitter1")->setSizes({500, 297});
        // Lets the new size and splitter position take effect before the click closes the dialog.
        QCoreApplication::processEvents();
      }
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn6"), Qt::LeftButton);
    };
    click("BitBtn5");
    QCOMPARE(sizes.size(), 3);
    QCOMPARE(sizes[1], QSize(800, 520));
    QCOMPARE(sizes[2], QSize(800, 520));
    // The splitter position may differ by one pixel after layout rounding.
    QVERIFY2(std::abs(splits[1] - 500) <= 1 && std::abs(splits[2] - 500) <= 1,
             qPrintable(QString("%1 %2").arg(splits[1]).arg(splits[2])));
    // A new run opens it as designed again.
    sizes.clear();
    select({"a.htm"});
    onReview_ = [&](ResultDialog& dialog) {
      sizes << dialog.size();
      dialog.reject();
    };
    click("BitBtn5");
    QCOMPARE(sizes.size(), 1);
    // A new run opens the dialog at its designed size again, not at the size from the last run.
    QVERIFY(sizes[0] != QSize(800, 520));
  }

  void takingOverTheEditedLeftTextWritesIt() {
    Write(path("a.htm"), kUmlautPage);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm"});
    bool buttonsLocked = false, optionsUsable = false;
    onReview_ = [&](ResultDialog& dialog) {
      // While a review is open, the operation buttons stay disabled and the option check box stays
      // usable.
      buttonsLocked = !window_->findChild<QPushButton*>("BitBtn5")->isEnabled() &&
                      !window_->findChild<QPushButton*>("Button1")->isEnabled();
      optionsUsable = window_->checkBox(10)->isEnabled();
      dialog.leftEditor()->moveCaretToEnd();
      dialog.leftEditor()->insertPlainText(QString::fromUtf8("<p>Straße</p>"));
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn5"), Qt::LeftButton);
    };
    click("BitBtn5");
    QVERIFY(buttonsLocked);
    QVERIFY(optionsUsable);
    QVERIFY(window_->findChild<QPushButton*>("BitBtn5")->isEnabled());
    // BitBtn5 takes the edited left text, that is the uncorrected original plus what was typed,
    // and writes it in the file's encoding; nothing else changes, since no line break was typed.
    QCOMPARE(Read(path("a.htm")), kUmlautPage +
                                      "<p>Stra\xDF"
                                      "e</p>");
  }

  void cancelInTheReviewWritesNothingAndTheRunGoesOn() {
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"), kUmlautPage);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm", "b.htm"});
    int reviews = 0;
    onReview_ = [&](ResultDialog& dialog) {
      // The first file is cancelled with BitBtn7 and the second taken with BitBtn6; cancelling
      // writes nothing and the run goes on.
      const char* button = ++reviews == 1 ? "BitBtn7" : "BitBtn6";
      QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    };
    click("BitBtn5");
    QCOMPARE(reviews, 2);
    QCOMPARE(Read(path("a.htm")), kUmlautPage);
    QCOMPARE(Read(path("b.htm")), kUmlautDone);
  }

  // Press either SpeedButton1 (skip) or SpeedButton2 (abort), in the middle of the passes at 40 or
  // during the pause at 100.
  void skipAndAbortAtCheckPoints_data() {
    QTest::addColumn<int>("atGauge");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("secondWritten");
    QTest::newRow("skip in the passes") << 40 << "SpeedButton1" << true;
    QTest::newRow("abort in the passes") << 40 << "SpeedButton2" << false;
    QTest::newRow("skip during the pause at 100") << 100 << "SpeedButton1" << true;
    QTest::newRow("abort during the pause at 100") << 100 << "SpeedButton2" << false;
  }
  void skipAndAbortAtCheckPoints() {
    QFETCH(int, atGauge);
    QFETCH(QString, button);
    QFETCH(bool, secondWritten);
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"), kUmlautPage);
    select({"a.htm", "b.htm"});
    bool pressed = false;
    // Kept in a local QByteArray so that constData() stays valid until the timer fires, which
    // happens inside click().
    const QByteArray name = button.toLatin1();
    onGauge_ = [&](int value) {
      if (value == atGauge && !pressed) {
        pressed = true;
        pressAtNextCheckPoint(name.constData());
      }
    };
    click("BitBtn5");
    QVERIFY(pressed);
    // Both skip and abort leave a.htm unchanged, yet its backup already exists; only skip lets
    // b.htm be corrected.
    QCOMPARE(Read(path("a.htm")), kUmlautPage);
    QVERIFY(QFile::exists(path("a.htm.kesto_backup")));
    QCOMPARE(Read(path("b.htm")), secondWritten ? kUmlautDone : kUmlautPage);
    QVERIFY(!QApplication::overrideCursor());
  }

  void closingTheMainWindowAbortsTheRun() {
    Write(path("a.htm"), kUmlautPage);
    Write(path("b.htm"), kUmlautPage);
    select({"a.htm", "b.htm"});
    bool closed = false;
    onGauge_ = [&](int value) {
      if (value == 40 && !closed) {
        closed = true;
        // Posted, so the window closes from inside the run's event processing and not from within
        // the gauge callback.
        QTimer::singleShot(0, [this] { window_->close(); });
      }
    };
    click("BitBtn5");
    QVERIFY(closed);
    QVERIFY(!window_->isVisible());
    QCOMPARE(Read(path("a.htm")), kUmlautPage);
    QCOMPARE(Read(path("b.htm")), kUmlautPage);
    // Neither file is written and b.htm never gets a backup, so closing the window aborts before
    // the second file begins.
    QVERIFY(!QFile::exists(path("b.htm.kesto_backup")));
  }

  void oddPagesAreEditedAndWrittenBackByteExact_data() {
    // Pages that are no clean text: the review shows them as they are, keys
    // typed at both ends take the file's encoding, and every other byte is
    // written back as it was.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("typedBytes");  // "Straße" in the file's encoding
    QTest::newRow("utf-8 with its mark, bytes that are no utf-8")
        << QByteArray(
               "\xEF\xBB\xBF<p>Gr\xC3\xBC\xC3\x9F"
               "e \xFF\xC3( K\xC3\xB6ln \xE2\x82</p>\r\n\xF0\x9F\x98\x80 \x80\r\n")
        << QByteArray(
               "Stra\xC3\x9F"
               "e");
    QTest::newRow("utf-8 without a mark, bytes that are no utf-8 (read as cp1252)")
        << QByteArray(
               "<p>Gr\xC3\xBC\xC3\x9F"
               "e \xFF K\xC3\xB6ln</p>\r\n")
        << QByteArray(
               "Stra\xDF"
               "e");
    // Repeats a line until the page is over 70,000 bytes, so the NUL bytes appended next lie
    // beyond the first 64 KiB.
    QByteArray lateNul;
    while (lateNul.size() < 70'000) lateNul += "<p>K\xF6ln \x80\x81\x8D</p>\r\n";
    // The length is passed explicitly; built from a plain char pointer, the bytes would end at the
    // first NUL.
    lateNul += QByteArray("\0\0<p>\0\xE4\0</p>\r\n", 14);
    QTest::newRow("cp1252 with NUL bytes behind the first 64 KiB") << lateNul
                                                                   << QByteArray(
                                                                          "Stra\xDF"
                                                                          "e");
  }
  void oddPagesAreEditedAndWrittenBackByteExact() {
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, typedBytes);
    Write(path("a.htm"), page);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm"});
    QByteArray shownOriginal, shownModified;
    onReview_ = [&](ResultDialog& dialog) {
      // The dialog's bytes must equal the page exactly, and its modified bytes must keep every NUL
      // the page had.
      shownOriginal = QByteArray::fromStdString(dialog.originalBytes());
      shownModified = QByteArray::fromStdString(dialog.modifiedBytes());
      ReviewEditor* editor = dialog.rightEditor();
      editor->setFocus();
      // Types "X" at the very start and the word at the very end, with the sharp s sent as a key
      // event that carries its text.
      QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
      QTest::keyClicks(editor, "X");
      QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
      QTest::keyClicks(editor, "Stra");
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_ssharp, QString::fromUtf8("ß"),
                          Qt::NoModifier);
      QTest::keyClicks(editor, "e");
      QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn6"), Qt::LeftButton);
    };
    click("BitBtn5");
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(shownOriginal, page);
    QCOMPARE(shownModified.count('\0'), page.count('\0'));
    // The written file is exactly the shown modified bytes, with the two typed pieces added in the
    // file's encoding, and the backup is the untouched page.
    QCOMPARE(Read(path("a.htm")), "X" + shownModified + typedBytes);
    QCOMPARE(Read(path("a.htm.kesto_backup")), page);
  }

  void aPageWithNulBytesAtItsStartIsRefusedInGerman() {
    // Length 16 keeps the three NULs that sit in the first bytes of the page.
    const QByteArray page("<p>K\xF6ln</p>\0\0\0\r\n", 16);
    Write(path("a.htm"), page);
    window_->checkBox(3)->setChecked(true);
    select({"a.htm"});
    bool reviewed = false;
    onReview_ = [&](ResultDialog& dialog) {
      reviewed = true;
      dialog.reject();
    };
    // Such a page never reaches the review: one box names the file and says, in German, that it is
    // no text file because of NUL bytes, and the page stays as it was.
    click("BitBtn5");
    QVERIFY(!reviewed);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_[0].text.contains("keine Textdatei") && boxes_[0].text.contains("Null-Bytes") &&
                 boxes_[0].text.contains(path("a.htm")),
             qPrintable(boxes_[0].text));
    QCOMPARE(Read(path("a.htm")), page);
    QVERIFY(!QApplication::overrideCursor());
  }

  void spacesOnlyHandsOverAndMovesTheGauge() {
    // Mode 3 through "&Ändern"; a text without blanks, tabs or tags.
    Write(path("a.htm"), "Text");
    select({"a.htm"});
    window_->radioButton(3)->click();
    QVERIFY(window_->radioButton(3)->isChecked());
    click("Button1");
    // Mode 3 over a four-letter text still moves the gauge through this fixed sequence and leaves
    // the text unchanged.
    QCOMPARE(gauges_, (QList<int>{0, 2, 4, 6, 30, 59, 60, 79, 82, 88, 100}));
    QCOMPARE(Read(path("a.htm")), QByteArray("Text"));
  }

  void commentRemovalGauge() {
    QByteArray page = "<html>";
    for (int i = 0; i < 5; ++i) page += "<p>Absatz</p><!-- Kommentar --><p>mehr Text hier</p>";
    Write(path("a.htm"), page);
    select({"a.htm"});
    click("BitBtn4");
    QCOMPARE(gauges_.mid(0, 4), (QList<int>{0, 2, 4, 6}));
    QCOMPARE(gauges_.last(), 100);
    // The gauge rises strictly throughout the run, and more than five values show that each
    // removal moved it.
    for (int i = 1; i < gauges_.size(); ++i) QVERIFY(gauges_[i] > gauges_[i - 1]);
    QVERIFY(gauges_.size() > 5);  // the removals moved it
    QVERIFY(!Read(path("a.htm")).contains("<!--"));
  }

  void doctypeWarningCancelTouchesNothing() {
    Write(path("a.htm"), "<!DOCTYPE html><!-- x -->");
    window_->checkBox(6)->setChecked(true);
    hinweisAnswer_ = QMessageBox::Cancel;
    // The second pass keeps the selection of a.htm, so the later click after the loop runs on that
    // file.
    for (const QStringList& selection : {QStringList{}, QStringList{"a.htm"}}) {
      boxes_.clear();
      select(selection);
      click("BitBtn4");
      // With the DOCTYPE option on, the warning comes before anything else, even with nothing
      // selected; Cancel stops there with no file written and no backup made.
      QCOMPARE(boxes_.size(), 1);  // the warning only, also with nothing selected
      QCOMPARE(boxes_[0].title, QString("Hinweis"));
      QCOMPARE(boxes_[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
      QVERIFY(boxes_[0].text.startsWith("Sie haben die Option \"!DOCTYPE entfernen\" aktiviert."));
    }
    QCOMPARE(Read(path("a.htm")), QByteArray("<!DOCTYPE html><!-- x -->"));
    QVERIFY(!QFile::exists(path("a.htm.kesto_backup")));

    hinweisAnswer_ = QMessageBox::Ok;
    boxes_.clear();
    click("BitBtn4");
    QCOMPARE(boxes_.size(), 1);
    // Answered with Ok, the run removes both the DOCTYPE and the comment, which leaves an empty
    // file.
    QCOMPARE(Read(path("a.htm")), QByteArray(""));
  }

  void overLongTagLeavesTheFileAndTheRunGoesOn() {
    // The attribute alone is 15,000 characters, so the tag is longer than that.
    const QByteArray longTag = "<p>a</p><img alt=\"" + QByteArray(15000, 'x') + "\">";
    Write(path("a.htm"), longTag);
    Write(path("b.htm"), "<p>a\r\nb</p>");
    select({"a.htm", "b.htm"});
    bool busyAtBox = true;
    // Replaces init's answerer for this slot, to note whether the busy cursor was up while the box
    // was open.
    answered_.setAnswerer([&](const MessageBoxRequest&) {
      busyAtBox = QApplication::overrideCursor() != nullptr;
      return QMessageBox::Ok;
    });
    click("Button1");  // mode 1: line-break removal
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Fehler"));
    QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
    QVERIFY(boxes_[0].text.startsWith(
        "Fehler:\nEs wurde ein Tag mit mehr als 15.000 Zeichen gefunden."));
    QVERIFY(boxes_[0].text.endsWith("Dateiname:\n" + path("a.htm")));
    QVERIFY(!busyAtBox);
    QCOMPARE(Read(path("a.htm")), longTag);
    // a.htm stays exactly as it was, while the run goes on to b.htm, whose CRLF the line-break
    // removal turns into a space.
    QCOMPARE(Read(path("b.htm")), QByteArray("<p>a b</p>"));
  }
};

QTEST_MAIN(OperationRunnerTest)
#include "operation_runner_test.moc"
