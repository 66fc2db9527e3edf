// The result dialog: sizes, the choice of its buttons, write-back bytes of
// edited and unedited texts, minimum size and split, paste, find, preview.
#include "gui/result_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "batch/text_encoding.h"
#include "gui/find_dialog.h"
#include "gui/help_window.h"
#include "gui/message_box.h"
#include "gui/review_editor.h"
#include "gui_test_support.h"

using namespace trelvik;
using namespace trelvik::gui;

// Registers ResultChoice with the meta-type system so it can serve as a QTest data column in the
// data-driven slots.
Q_DECLARE_METATYPE(trelvik::ResultChoice)

namespace {

// Builds a review with a fixed path; original and modified are the raw bytes of the left and right
// texts, defaulting to cp1252 with CR LF.
FileReview Review(std::string original, std::string modified,
                  TextEncoding encoding = TextEncoding::Cp1252, EolStyle eol = EolStyle::CrLf) {
  FileReview review;
  review.path = "/tmp/site/index.htm";
  review.original = std::move(original);
  review.modified = std::move(modified);
  review.encoding = encoding;
  review.eol = eol;
  return review;
}

// Latin-1 maps each byte to one QChar, so the result shows the file's bytes one to one;
// "<missing>" equals no expected content, so an unwritten file fails the comparison.
QString ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return QString::fromLatin1(file.readAll());
}

}  // namespace

// Each slot builds its own owner and dialog; boxes go to the shared recorder, whose list init
// empties before every slot.
class ResultDialogTest : public QObject {
  Q_OBJECT

  // Every dialog's boxes, answered with OK.
  testing::BoxRecorder recorder_;
  // A reference into the recorder, so the slots can count and inspect the boxes the dialog raised.
  QList<MessageBoxRequest>& boxes_ = recorder_.boxes;

 private slots:
  void init() { boxes_.clear(); }

  void sizeLabelsCountTheBytesAsWritten() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    // With the recorder installed, boxes are recorded instead of shown, so no modal box can block
    // the test.
    dialog.setMessageBoxes(recorder_);
    // 1234 bytes with CR LF line breaks: 1234 = 11 lines of 110 bytes + 24.
    std::string text;
    for (int i = 0; i < 11; ++i) text += std::string(108, 'x') + "\r\n";
    text += std::string(24, 'y');
    QCOMPARE(text.size(), std::size_t{1234});
    // The labels count bytes of each side as written: the modified text is a single cp1252 byte,
    // hence "1 Byte".
    dialog.setTexts(Review(text, "\xE4"));
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>("Label5")->text(), QString("1234 Byte"));
    QCOMPARE(dialog.findChild<QLabel*>("Label6")->text(), QString("1 Byte"));

    // Editing recounts: a UTF-8 text grows by the bytes of what is typed.
    dialog.setTexts(Review("a\nb", "a\nb", TextEncoding::Utf8, EolStyle::Lf));
    dialog.rightEditor()->moveCaretToEnd();
    dialog.rightEditor()->insertPlainText(QString::fromUtf8("ö"));
    QCOMPARE(dialog.findChild<QLabel*>("Label6")->text(), QString("5 Byte"));
    QCOMPARE(dialog.findChild<QLabel*>("Label5")->text(), QString("3 Byte"));
  }

  // Each of the three buttons hides the dialog and leaves its own choice in resultChoice.
  void buttonsSetTheChoice_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<ResultChoice>("choice");
    QTest::newRow("Übernehmen links") << "BitBtn5" << ResultChoice::WriteOriginal;
    QTest::newRow("Übernehmen rechts") << "BitBtn6" << ResultChoice::WriteModified;
    QTest::newRow("Abbrechen") << "BitBtn7" << ResultChoice::WriteNothing;
  }
  void buttonsSetTheChoice() {
    QFETCH(QString, button);
    QFETCH(ResultChoice, choice);
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.resultChoice(), choice);
  }

  // Closing without pressing any button must give WriteNothing, the same as the cancel button.
  void closeBoxLeavesNothingChosen() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.close();
    QCOMPARE(dialog.resultChoice(), ResultChoice::WriteNothing);
  }

  void unchangedTextsGiveTheirBytesBack() {
    // Mixed line breaks, a lone CR, NUL and the undefined cp1252 bytes: shown
    // in the editor and given back byte for byte while nobody edits.
    const std::string original("a\r\nb\nc\rd\0e\x81\x8D\x8F\x90\x9D\xE4\x80", 17);
    // The UTF-8 sample must likewise come back byte for byte, its leading bytes and CR LF
    // included.
    const std::string utf8 =
        "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
        "e\r\n\xC2\xA0x";
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    // With no edit, both sides return their stored bytes rather than a re-encoding of the decoded
    // text, so bytes that would not survive a round trip are kept.
    dialog.setTexts(Review(original, original));
    QCOMPARE(dialog.originalBytes(), original);
    QCOMPARE(dialog.modifiedBytes(), original);
    dialog.setTexts(Review(utf8, utf8, TextEncoding::Utf8));
    QCOMPARE(dialog.modifiedBytes(), utf8);

    // An edit and its undo: unedited again.
    dialog.rightEditor()->insertPlainText("z");
    QVERIFY(dialog.modifiedBytes() != utf8);
    dialog.rightEditor()->undo();
    QCOMPARE(dialog.modifiedBytes(), utf8);
  }

  void editedTextsUseTheFilesEncodingAndLineBreak_data() {
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("eol");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");
    // Encoding and line break travel as int, so no metatype is needed for them; the slot casts
    // them back.
    QTest::newRow("cp1252 crlf") << int(TextEncoding::Cp1252) << int(EolStyle::CrLf)
                                 << QByteArray("K\xF6ln\r\nx")
                                 << QByteArray("!K\xF6ln\r\nx\r\n\x80\xA0&#8594;");
    QTest::newRow("utf-8 lf") << int(TextEncoding::Utf8) << int(EolStyle::Lf)
                              << QByteArray("K\xC3\xB6ln\nx")
                              << QByteArray("!K\xC3\xB6ln\nx\n\xE2\x82\xAC\xC2\xA0\xE2\x86\x92");
  }
  void editedTextsUseTheFilesEncodingAndLineBreak() {
    QFETCH(int, encoding);
    QFETCH(int, eol);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    // The original is empty, since only the right side's re-encoding is checked here.
    dialog.setTexts(Review("", bytes.toStdString(), TextEncoding(encoding), EolStyle(eol)));
    ReviewEditor* editor = dialog.rightEditor();
    // Inserting at position 0 and then at the end shows that edits at both ends are encoded with
    // the file's rules.
    editor->setCaretPosition(0);
    editor->insertPlainText("!");
    editor->moveCaretToEnd();
    // A new line with the euro sign, a no-break space and an arrow (which
    // code page 1252 lacks: it becomes a character reference).
    editor->insertPlainText(QString::fromUtf8("\n€\u00A0→"));
    QCOMPARE(QByteArray::fromStdString(dialog.modifiedBytes()), expected);
  }

  void minimumWidthAndKeptSplit() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog opens at its minimum width of 567.
    QCOMPARE(dialog.width(), 567);  // the design width is below the minimum
    auto* splitter = dialog.findChild<QSplitter*>("Splitter1");
    QCOMPARE(splitter->sizes()[0], 277);  // 267 of 545, kept in proportion

    // A resize below the minimum clamps to 567 by 163.
    dialog.resize(400, 100);
    QCOMPARE(dialog.width(), 567);
    QCOMPARE(dialog.height(), 163);

    // Give the left editor two thirds, then enlarge: still two thirds.
    dialog.resize(600, 400);
    // The split is set only after the first enlargement, so the later resize shows that a
    // proportion the user chose is carried along.
    splitter->setSizes({400, 197});
    dialog.resize(1200, 800);
    // processEvents lets the pending layout and splitter adjustment run before the sizes are read.
    QCoreApplication::processEvents();
    QCOMPARE(splitter->sizes()[0], 800);
    // The left editor fills its whole splitter pane, so its width equals the pane's.
    QCOMPARE(dialog.leftEditor()->width(), 800);
    // The middle buttons stay centred in their panel.
    auto* panel5 = dialog.findChild<QWidget*>("Panel5");
    auto* help = dialog.findChild<QPushButton*>("BitBtn8");
    // The help and cancel buttons share one x, centred in Panel5 by integer division.
    QCOMPARE(help->x(), (panel5->width() - 89) / 2);
    QCOMPARE(dialog.findChild<QPushButton*>("BitBtn7")->x(), help->x());
  }

  void pasteInsertsPlainTextOnly() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("ab", "ab"));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setHtml("<b>FETT</b> <i>KURSIV</i>");  // a rich paste would take this
    data->setText("fett und kursiv");
    QApplication::clipboard()->setMimeData(data);

    ReviewEditor* editor = dialog.leftEditor();
    editor->setCaretPosition(1);
    // The paste item of popupMenu(1), the menu used with the left editor in this test, is looked
    // up by its object name.
    QAction* paste = dialog.popupMenu(1)->findChild<QAction*>("Einfgen1");
    // aboutToShow is emitted by hand so the menu updates its items' enabled states without being
    // opened.
    emit dialog.popupMenu(1)->aboutToShow();
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // Only the plain text form is inserted at the caret: "a" + pasted text + "b".
    QCOMPARE(editor->toPlainText(), QString("afett und kursivb"));
    // The editor's own paste key takes the same way.
    editor->selectAll();
    // Ctrl+V over a selection replaces it with the plain text as well.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QString("fett und kursiv"));

    // A clipboard without text inserts nothing, and the item is disabled.
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(image);
    emit dialog.popupMenu(1)->aboutToShow();
    QVERIFY(!paste->isEnabled());
    editor->pastePlainText();
    QCOMPARE(editor->toPlainText(), QString("fett und kursiv"));
  }

  void menuItemsFollowTheSelection() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("eins zwei", "x"));
    QMenu* menu = dialog.popupMenu(2);
    // The order of names matches the order of the bool lists compared below.
    const QStringList names = {"MenuItem1", "MenuItem3", "MenuItem5",
                               "MenuItem6", "MenuItem8", "MenuItem10"};
    auto enabled = [&] {
      emit menu->aboutToShow();
      QList<bool> states;
      for (const QString& name : names) states << menu->findChild<QAction*>(name)->isEnabled();
      return states;
    };
    // With no selection the selection-bound entries are off; after selectAll they turn on, and
    // after removal they turn off again while the second entry turns on.
    QCOMPARE(enabled(), (QList<bool>{true, false, false, false, false, true}));
    dialog.rightEditor()->selectAll();
    QCOMPARE(enabled(), (QList<bool>{true, false, true, true, true, true}));
    menu->findChild<QAction*>("MenuItem8")->trigger();  // En&tfernen
    QCOMPARE(dialog.rightEditor()->toPlainText(), QString());
    QCOMPARE(enabled(), (QList<bool>{true, true, false, false, false, true}));
    QCOMPARE(menu->findChild<QAction*>("MenuItem1")->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(menu->findChild<QAction*>("MenuItem10")->text(), QString("Alles aus&wählen"));
  }

  // Each findInOriginal call selects the next match in the left editor until none remain, then
  // raises one information box.
  void findWalksThroughAllMatches() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("Haus haus\r\nHAUS Hausmeister haus", "x"));
    ReviewEditor* editor = dialog.leftEditor();
    // The caret stands further down: the search still starts at the top.
    editor->moveCaretToEnd();
    FindDialog* find = dialog.findDialog(1);
    find->setFindText("haus");

    QList<int> found;
    // The loop stops at the first box or after 10 calls; the call that raises the box adds no
    // position.
    for (int i = 0; i < 10 && boxes_.isEmpty(); ++i) {
      dialog.findInOriginal();
      if (boxes_.isEmpty()) found << int(editor->selectionStart());
    }
    // Without match case or whole word every "haus" counts, including inside "Hausmeister";
    // positions are bytes, so "HAUS" after CR LF lies at 11.
    QCOMPARE(found, (QList<int>{0, 5, 11, 16, 28}));  // CR LF counts as two
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Suche beendet"));
    QCOMPARE(boxes_[0].text, QString("Es wurden keine (weiteren) Entsprechungen gefunden."));
    QCOMPARE(boxes_[0].icon, QMessageBox::Information);
    QCOMPARE(int(editor->selectionStart()), 28);  // selection left as it was

    // Match case and whole word.
    editor->setCaretPosition(0);
    find->setMatchCase(true);
    find->setWholeWord(true);
    found.clear();
    boxes_.clear();
    for (int i = 0; i < 10 && boxes_.isEmpty(); ++i) {
      dialog.findInOriginal();
      if (boxes_.isEmpty()) found << int(editor->selectionStart());
    }
    QCOMPARE(found, (QList<int>{5, 28}));
  }

  // The two preview buttons write the left text to tmphtml1.htm and the right to tmphtml2.htm in
  // the start directory, then pass each path to the opener.
  void previewWritesIntoTheStartDirectory() {
    QTemporaryDir startDir;
    QVERIFY(startDir.isValid());
    QWidget owner;
    // The start directory is passed with its trailing slash; the file names are appended to it as
    // they are.
    ResultDialog dialog(&owner, startDir.path() + "/");
    dialog.setMessageBoxes(recorder_);
    QStringList opened;
    dialog.setPreviewOpener([&](const QString& path) {
      opened << path;
      return PreviewOpenResult{};
    });
    dialog.setTexts(Review("<p>links</p>", "<p>rechts</p>"));
    dialog.leftEditor()->moveCaretToEnd();
    dialog.leftEditor()->insertPlainText("!");
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    const QString file1 = startDir.path() + "/tmphtml1.htm";
    const QString file2 = startDir.path() + "/tmphtml2.htm";
    QCOMPARE(opened, (QStringList{file1, file2}));
    // The preview takes the editor's current text, so the unsaved "!" is in the file.
    QCOMPARE(ReadFile(file1), QString("<p>links</p>!"));
    QCOMPARE(ReadFile(file2), QString("<p>rechts</p>"));
    QVERIFY(boxes_.isEmpty());

    // The browser does not start: the German message naming the file.
    dialog.setPreviewOpener([](const QString&) {
      return PreviewOpenResult{false, "Die angegebene Datei wurde nicht gefunden."};
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, QString("Fehler"));
    QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
    QVERIFY(boxes_[0].text.startsWith(
        "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes Problem:\n"
        "Die angegebene Datei wurde nicht gefunden.\n\nMögliche Ursachen:\n"));
    QVERIFY(boxes_[0].text.endsWith("\n\nDateiname:\n" + file2));
  }

  // When the preview file cannot be written the opener is not called, a box names the path, and
  // the dialog stays open.
  void previewFileThatCannotBeWritten() {
    QWidget owner;
    ResultDialog dialog(&owner, "/nonexistent-dir/");
    dialog.setMessageBoxes(recorder_);
    bool opened = false;
    dialog.setPreviewOpener([&](const QString&) {
      opened = true;
      return PreviewOpenResult{};
    });
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    dialog.previewOriginal();
    QVERIFY(!opened);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY(boxes_[0].text.contains("/nonexistent-dir/tmphtml1.htm"));
    QVERIFY(dialog.isVisible());
  }

  // The help button opens the help window at context 5; deleting it afterwards leaves no window
  // behind for later slots.
  void helpOpensTopicFive() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn8"), Qt::LeftButton);
    QVERIFY(OpenHelpWindow());
    QCOMPARE(OpenHelpWindow()->currentContext(), 5);
    delete OpenHelpWindow();
  }

  // Tab and Backtab move the focus through both editors and all buttons without typing into an
  // editor.
  void tabMovesTheFocusAndTypesNothing() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("links", "rechts"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto button = [&](const char* name) { return dialog.findChild<QPushButton*>(name); };
    // The tab order: both editors, then the buttons of the two groups and
    // of the middle panel.
    const QList<QWidget*> order = {dialog.leftEditor(), dialog.rightEditor(), button("BitBtn5"),
                                   button("BitBtn1"),   button("BitBtn2"),    button("BitBtn6"),
                                   button("BitBtn8"),   button("BitBtn7")};
    dialog.leftEditor()->setFocus();
    // The forward walk starts at the second entry because the first already has focus; the
    // backward walk starts at the second to last.
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (int i = order.size() - 2; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Ctrl+Tab leaves an editor as well, Ctrl+Shift+Tab goes back.
    QTest::keyClick(dialog.leftEditor(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.rightEditor());
    QTest::keyClick(dialog.rightEditor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.leftEditor());
    QCOMPARE(dialog.originalBytes(), std::string("links"));
    QCOMPARE(dialog.modifiedBytes(), std::string("rechts"));
    // No undo step means not even a transient tab was inserted and then removed.
    QVERIFY(!dialog.leftEditor()->isUndoAvailable());
  }

  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<ResultChoice>("choice");
    QTest::newRow("Übernehmen links") << "BitBtn5" << ResultChoice::WriteOriginal;
    QTest::newRow("Übernehmen rechts") << "BitBtn6" << ResultChoice::WriteModified;
    QTest::newRow("Abbrechen") << "BitBtn7" << ResultChoice::WriteNothing;
  }
  void enterPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(ResultChoice, choice);
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Enter in an editor is a line break and closes nothing.
    dialog.rightEditor()->setFocus();
    // The caret is at the start, so Return gives the file's CR LF before "b" and the dialog stays
    // open.
    QTest::keyClick(dialog.rightEditor(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.modifiedBytes(), std::string("\r\nb"));
    QPushButton* focused = dialog.findChild<QPushButton*>(button);
    focused->setFocus();
    // Return on a focused button acts as its click, closing with that button's choice, and does
    // not take the rest.
    QTest::keyClick(focused, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.resultChoice(), choice);
    QVERIFY(!dialog.acceptsRest());
  }

  void aTabIsDrawnVisibly() {
    // The same line with a tab and with a blank in its place: the tab is
    // not drawn as the blank.
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The editor is loaded and its viewport grabbed, so the image shows exactly what is drawn for
    // that text.
    auto drawn = [&](const std::string& text) {
      dialog.setTexts(Review(text, text));
      return dialog.leftEditor()->viewport()->grab().toImage();
    };
    const QImage blank = drawn("a b");
    // Equal repeated grabs show that the later difference comes from the tab and not from unstable
    // drawing.
    QCOMPARE(drawn("a b"), blank);  // drawing is repeatable
    QVERIFY(drawn("a\tb") != blank);
    QCOMPARE(dialog.leftEditor()->columnOf(2), std::size_t{2});  // still one cell
  }

  // All three rows end in WriteModified; only Shift+click and the menu action also set
  // acceptsRest.
  void shiftWithTheModifiedButtonTakesTheRest_data() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("click") << false << false;
    QTest::newRow("Shift+click") << true << false;
    QTest::newRow("context menu") << false << true;
  }
  void shiftWithTheModifiedButtonTakesTheRest() {
    QFETCH(bool, shift);
    QFETCH(bool, byMenu);
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* take = dialog.findChild<QPushButton*>("BitBtn6");
    QCOMPARE(take->text(), QString("Übernehmen"));  // the button itself stays as it is
    // The accept-rest action hangs on the button itself, which is where its context menu comes
    // from.
    QVERIFY(take->actions().contains(dialog.acceptRestAction()));
    if (byMenu) {
      dialog.acceptRestAction()->trigger();
    } else {
      QTest::mouseClick(take, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.resultChoice(), ResultChoice::WriteModified);
    QCOMPARE(dialog.acceptsRest(), shift || byMenu);
  }

  void placementCarriesSizePositionAndSplit() {
    QWidget owner;
    ResultPlacement kept;
    {
      ResultDialog first(&owner, "/tmp/");
      first.setTexts(Review("a", "b"));
      first.show();
      QVERIFY(QTest::qWaitForWindowExposed(&first));
      first.setGeometry(40, 50, 900, 600);
      first.findChild<QSplitter*>("Splitter1")->setSizes({600, 297});
      QCoreApplication::processEvents();
      kept = first.placement();
      QCOMPARE(kept.leftWidth, 600);
    }
    ResultDialog next(&owner, "/tmp/");
    next.setTexts(Review("a", "b"));
    next.restorePlacement(kept);
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCoreApplication::processEvents();
    QCOMPARE(next.size(), QSize(900, 600));
    QCOMPARE(next.geometry().topLeft(), QPoint(40, 50));
    // The split is restored within one pixel of 600.
    QVERIFY(std::abs(next.findChild<QSplitter*>("Splitter1")->sizes()[0] - 600) <= 1);
  }

  // The status bar shortens the path so that it and the changes note fit side by side; the tooltip
  // holds the full path.
  void statusBarShortensThePathBesideTheNote() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    QString longPath = "/home/anna/websites";
    for (int i = 0; i < 12; ++i) longPath += "/verzeichnis" + QString::number(i);
    longPath += "/seite.htm";
    dialog.setCurrentFile(longPath);
    dialog.setTexts(Review("<p>\xE4</p>", "<p>&auml;</p>"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // One change: the singular.
    QTRY_COMPARE(dialog.changesNote(), QString::fromUtf8("1 Änderung markiert"));
    auto* bar = dialog.findChild<QStatusBar*>("StatusBar1");
    const QString shown = bar->currentMessage();
    QVERIFY2(shown.startsWith("Aktuelle Datei: ") && shown.contains("...") &&
                 shown.endsWith("/seite.htm"),
             qPrintable(shown));
    // The path and the note side by side in the bar, without overlapping.
    const int note = bar->fontMetrics().horizontalAdvance(dialog.changesNote());
    QVERIFY(bar->fontMetrics().horizontalAdvance(shown) + note < bar->width());
    QCOMPARE(bar->toolTip(), longPath);
  }

  // Typing into the result adds marks after a pause, and an undo removes them again.
  void editsAreMarkedAgain() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(
        Review("<p>\xE4 und noch ein Wort, o</p>", "<p>&auml; und noch ein Wort, o</p>"));
    dialog.show();
    QTRY_COMPARE(dialog.changesNote(), QString::fromUtf8("1 Änderung markiert"));
    // A second change typed into the result: two marks once typing pauses.
    ReviewEditor* editor = dialog.rightEditor();
    // Byte 29 is the "o" before "</p>"; replacing it with the 6-character "&ouml;" gives the
    // second mark the range 29 to 35.
    editor->setSelection(29, 30);  // the "o"
    editor->insertPlainText("&ouml;");
    QTRY_COMPARE(dialog.changesNote(), QString::fromUtf8("2 Änderungen markiert"));
    QCOMPARE(editor->marks().size(), std::size_t{2});
    QCOMPARE(editor->marks()[1].begin, std::size_t{29});
    QCOMPARE(editor->marks()[1].end, std::size_t{35});
    // Undone: one change again.
    editor->undo();
    QTRY_COMPARE(dialog.changesNote(), QString::fromUtf8("1 Änderung markiert"));
    // After the undo the left editor also holds a single mark, so marks are kept on both sides.
    QCOMPARE(dialog.leftEditor()->marks().size(), std::size_t{1});
  }

  // F1 opens help context 5 whichever control has focus, and types nothing into the editors.
  void f1OpensTheTopicFromAnyControl() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("a", "b"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (QWidget* focus : QList<QWidget*>{dialog.leftEditor(), dialog.rightEditor(),
                                          dialog.findChild<QPushButton*>("BitBtn6")}) {
      // Any earlier help window is deleted so each check sees one opened by this key, and the
      // dialog is waited for because the help window may have taken activation.
      delete OpenHelpWindow();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      focus->setFocus();
      QTest::keyClick(focus, Qt::Key_F1);
      QVERIFY(OpenHelpWindow());
      QCOMPARE(OpenHelpWindow()->currentContext(), 5);
    }
    delete OpenHelpWindow();
    QCOMPARE(dialog.originalBytes(), std::string("a"));
  }

  void statusBarNamesTheFile() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setCurrentFile("/tmp/site/index.htm");
    dialog.show();
    QCOMPARE(dialog.findChild<QStatusBar*>("StatusBar1")->currentMessage(),
             QString("Aktuelle Datei: /tmp/site/index.htm"));
  }

  void aPageOfOneLongLineIsEditable_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("cp1252") << int(TextEncoding::Cp1252);
    QTest::newRow("utf-8") << int(TextEncoding::Utf8);
  }
  // One line of about 2 MB must stay editable: caret positions and byte counts are exact and undo
  // brings back the very bytes.
  void aPageOfOneLongLineIsEditable() {
    // A page with its line breaks removed: one line of 2 MB, typed into at
    // its end and in its middle with the real keys.
    QFETCH(int, encoding);
    const bool utf8 = TextEncoding(encoding) == TextEncoding::Utf8;
    const std::string umlaut = utf8 ? "\xC3\xBC" : "\xFC";
    std::string line;
    // Chunks are added until at least 2,000,000 bytes, so the line ends after a whole chunk.
    while (line.size() < 2'000'000)
      line += "<p>Gr" + umlaut +
              "\xDF"
              "e</p> ";
    if (utf8) line = Cp1252ToUtf8(line);
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    dialog.setTexts(Review("x", line, TextEncoding(encoding), EolStyle::CrLf));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ReviewEditor* editor = dialog.rightEditor();
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->lineCount(), std::size_t{1});
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // caretPosition counts bytes, so Ctrl+End lands at the line's byte size.
    QCOMPARE(editor->caretPosition(), line.size());
    QTest::keyClicks(editor, "Ende ");
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Udiaeresis, QString::fromUtf8("ü"),
                        Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);  // one character, whatever its bytes
    QTest::keyClick(editor, Qt::Key_Return);
    // The typed umlaut and its backspace leave nothing, and Return writes the file's CR LF.
    std::string expected = line + "Ende \r\n";
    QCOMPARE(dialog.modifiedBytes(), expected);
    QCOMPARE(editor->lineCount(), std::size_t{2});
    // Up to the long line, at the cell where the caret stood.
    QTest::keyClick(editor, Qt::Key_Up);
    // The caret stood at column 0 of the new line, so Up lands at byte 0 of the long line.
    QCOMPARE(editor->caretPosition(), std::size_t{0});
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);  // behind "<p>Gr" and the umlaut
    QTest::keyClicks(editor, "!");
    expected.insert(5 + umlaut.size(), "!");
    QCOMPARE(dialog.modifiedBytes(), expected);
    // The size label follows the edit immediately and counts bytes.
    QCOMPARE(dialog.findChild<QLabel*>("Label6")->text(),
             QString::number(expected.size()) + " Byte");
    // Everything undone: the very bytes again.
    for (int i = 0; i < 10 && editor->isUndoAvailable(); ++i) editor->undo();
    QVERIFY(!editor->isUndoAvailable());
    QCOMPARE(dialog.modifiedBytes(), line);
  }

  // Ctrl+Right stops at the start of each word, counted in bytes, with the umlauts one byte each
  // in cp1252.
  void controlArrowsJumpByWords() {
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    const std::string text =
        "<p>Gr\xFC\xDF"
        "e, Welt</p>\r\nneu";
    dialog.setTexts(Review(text, text));
    ReviewEditor* editor = dialog.leftEditor();
    editor->setCaretPosition(0);
    std::vector<std::size_t> stops;
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(editor, Qt::Key_Right, Qt::ControlModifier);
      stops.push_back(editor->caretPosition());
    }
    // "p", "Grüße", "Welt", "p", "neu" (the line break is passed over whole).
    QCOMPARE(stops, (std::vector<std::size_t>{1, 3, 10, 16, 20, 23}));
    // From the end, Ctrl+Shift+Left selects back to 20, the start of "neu"; Ctrl+Left then goes
    // from 20 back to 16, the "p" of "</p>".
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->selectedText(), QString("neu"));
    QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(editor->caretPosition(), std::size_t{16});
  }

  void oddBytesStayExactAroundEdits() {
    // NUL, a lone CR, the undefined cp1252 bytes; in UTF-8 a lead byte
    // without its continuation, stray bytes, a cut-off sequence and a
    // four-byte one. Edits elsewhere leave them as they were, and the arrow
    // keys step over whole characters and over CR LF as one.
    struct Case {
      std::string bytes;
      TextEncoding encoding;
      // Positions count bytes of the left text after its two inserts; each Right step covers one
      // character.
      std::vector<std::size_t> stops;  // after inserting "+" at 1 and at the end
    };
    // In the cp1252 case every byte, the lone CR included, is one step, while CR LF at 11 is a
    // single step to 13.
    const Case cases[] = {
        {std::string("a\0b\rc\x81\x8D\x8F\x90\x9D\r\n\xE4", 13),
         TextEncoding::Cp1252,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15}},
        {std::string("a\xC3(b\xFF\xFEz\xE2\x82\r\n\xF0\x9F\x98\x80x", 16),
         TextEncoding::Utf8,
         {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 17, 18}},
    };
    QWidget owner;
    ResultDialog dialog(&owner, "/tmp/");
    dialog.setMessageBoxes(recorder_);
    for (const Case& c : cases) {
      dialog.setTexts(Review(c.bytes, c.bytes, c.encoding, EolStyle::CrLf));
      ReviewEditor* editor = dialog.leftEditor();
      editor->setCaretPosition(1);
      editor->insertPlainText("+");
      editor->moveCaretToEnd();
      editor->insertPlainText("+");
      // The edits went into the left editor, so only originalBytes shows the two "+"; the odd
      // bytes between them are unchanged.
      QCOMPARE(dialog.originalBytes(), c.bytes.substr(0, 1) + "+" + c.bytes.substr(1) + "+");
      QCOMPARE(dialog.modifiedBytes(), c.bytes);
      editor->setCaretPosition(0);
      std::vector<std::size_t> stops;
      // The 40-step bound ends the loop even if the caret stops moving.
      for (int i = 0; i < 40 && editor->caretPosition() < editor->sizeInBytes(); ++i) {
        QTest::keyClick(editor, Qt::Key_Right);
        stops.push_back(editor->caretPosition());
      }
      QCOMPARE(stops, c.stops);
      // As many Left steps as Right steps return to 0, so the steps are the same in both
      // directions.
      for (std::size_t i = 0; i < stops.size(); ++i) QTest::keyClick(editor, Qt::Key_Left);
      QCOMPARE(editor->caretPosition(), std::size_t{0});
    }
  }
};

QTEST_MAIN(ResultDialogTest)
#include "result_dialog_test.moc"
