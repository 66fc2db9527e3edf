// The file list's and directory list's shell commands with real helper
// programs: preconditions, failures of the opener and the editor (programs
// that fail on purpose), and the properties window of our own (no session
// bus here).
#include "gui/shell_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell_messages.h"
#include "gui/directory_list_box.h"
#include "gui/file_list_box.h"
#include "gui/main_window.h"
#include "gui/properties_dialog.h"
#include "gui_test_support.h"

using trelvik::gui::MainWindow;
using trelvik::gui::PropertiesDialog;
using trelvik::testing::BoxRecorder;
using trelvik::testing::MakeScript;
using trelvik::testing::ReadText;
using trelvik::testing::ScopedCurrentDir;
using trelvik::testing::WriteText;

// Each test gets a fresh temporary directory with three pages, runs with that directory as the
// working directory, and gets a new main window; message boxes go to a BoxRecorder, not to the
// screen.
class ShellCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void noCurrentFile();
  void missingFileAndDirectory();
  void browserFailure();
  void editorFailureAndSuccess();
  void propertiesWindowsOfOurOwn();
  void propertiesOfAVeryLongPath();

 private:
  // Builds paths on the canonical base, the form in which the program's messages and windows give
  // them.
  QString path(const QString& name) const { return base_ + "/" + name; }
  void showWindow();
  QList<PropertiesDialog*> openPropertyWindows() const;

  std::unique_ptr<QTemporaryDir> dir_;
  // Keeps the temporary directory as the working directory until cleanup resets it.
  std::unique_ptr<ScopedCurrentDir> cd_;
  std::unique_ptr<MainWindow> window_;
  QString base_;
};

namespace {

// Uses the view's length, since a std::string_view need not end in a NUL.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

}  // namespace

// Any D-Bus connection attempt then fails, so the properties command has no desktop service to
// reach.
void ShellCommandsTest::initTestCase() {
  // Never reach a real desktop's file manager from a test.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trelvik-test-bus");
}

void ShellCommandsTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  // canonicalPath resolves links in the temporary path, so expected paths match the ones the
  // program reports.
  base_ = QDir(dir_->path()).canonicalPath();
  // The list shows them in this order, so rows 0, 1 and 2 are a.htm, b.htm and c.htm in the tests
  // below.
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) WriteText(path(name), "<p>");
  // The working directory changes before the window is made; the tests use the window's lists
  // without choosing a directory, so the lists must start on base_.
  cd_ = std::make_unique<ScopedCurrentDir>(base_);
  window_ = std::make_unique<MainWindow>();
}

void ShellCommandsTest::cleanup() {
  // Property windows are top-level widgets outside the main window, so they are deleted here; left
  // open, they would be counted by openPropertyWindows in the next test.
  for (PropertiesDialog* dialog : openPropertyWindows()) delete dialog;
  window_.reset();
  // The old working directory comes back before the temporary directory is removed.
  cd_.reset();
  dir_.reset();
  // Unsets the variables tests set, so each test starts on the program's defaults.
  qunsetenv("TRELVIK_OPENER");
  qunsetenv("VISUAL");
}

void ShellCommandsTest::showWindow() {
  window_->show();
  // On failure QVERIFY returns only from this helper; QTest still marks the test as failed.
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

QList<PropertiesDialog*> ShellCommandsTest::openPropertyWindows() const {
  QList<PropertiesDialog*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Only visible dialogs count; a hidden one is not an open window.
    if (auto* dialog = qobject_cast<PropertiesDialog*>(widget); dialog && dialog->isVisible()) {
      found << dialog;
    }
  }
  return found;
}

void ShellCommandsTest::noCurrentFile() {
  showWindow();
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  trelvik::gui::FileListBox* files = window_->fileList();
  // Several selected, the focus on an unselected entry.
  files->item(0)->setSelected(true);
  files->item(2)->setSelected(true);
  // Row 1 becomes current with the Deselect flag, so the focus sits on an unselected entry while
  // rows 0 and 2 stay selected; fileName() then names no file.
  files->setCurrentRow(1, QItemSelectionModel::Deselect);
  QVERIFY(files->fileName().isEmpty());
  files->setFocus();
  QTest::keyClick(files, Qt::Key_F2);  // view source
  QTest::keyClick(files, Qt::Key_F3);  // browser
  window_->findChild<QAction*>("Eigenschaften1")->trigger();
  // Each of the three commands gives its own box.
  QCOMPARE(boxes.boxes.size(), 3);
  QCOMPARE(boxes.boxes[0].text, Q(trelvik::app::kNoFileSelectedMessage));
  QCOMPARE(boxes.boxes[1].text, Q(trelvik::app::kNoFileSelectedMessage));
  QCOMPARE(boxes.boxes[2].text, Q(trelvik::app::kNoFileSelectedForPropertiesMessage));
  QVERIFY(
      boxes.boxes[2].text.contains("Um die Eigenschaften einer Datei anzeigen zu können, muß "
                                   "diese zunächst im Listenfeld markiert werden."));
  // All three are error boxes with the same title and only an OK button.
  for (const auto& box : boxes.boxes) {
    QCOMPARE(box.title, QString("Fehler"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Ok);
  }
  // Called directly with an empty directory, the directory command complains and opens no window.
  trelvik::gui::DirectoryPropertiesCommand(window_.get(), boxes, QString());
  QCOMPARE(boxes.lastText(), Q(trelvik::app::kNoDirectorySelectedMessage));
  QVERIFY(openPropertyWindows().isEmpty());
}

void ShellCommandsTest::missingFileAndDirectory() {
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  // MakeScript writes a script that exits with the given status and, when run, logs its working
  // directory and its argument, one per line, to the script's path plus ".log".
  const QString opener = MakeScript(path("opener.sh"), 0);
  qputenv("TRELVIK_OPENER", opener.toUtf8());
  window_->fileList()->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  // The list still shows a.htm after the file is removed, so each command meets a selected file
  // that is gone.
  QVERIFY(QFile::remove(path("a.htm")));
  window_->findChild<QAction*>("Dateiffnen1")->trigger();
  window_->findChild<QAction*>("DateiimWebBrowserffnen1")->trigger();
  window_->findChild<QAction*>("Eigenschaften1")->trigger();
  QCOMPARE(boxes.boxes.size(), 3);
  const QString expected = Q(trelvik::app::kFileMissingMessage) + path("a.htm");
  // The editor, the browser and the properties command all report the missing file with the same
  // text.
  for (const auto& box : boxes.boxes) QCOMPARE(box.text, expected);
  QVERIFY(expected.endsWith("\n\nDateiname:\n" + path("a.htm")));
  // The file is checked before any program starts, so the opener never wrote its log.
  QVERIFY(!QFile::exists(opener + ".log"));  // nothing was started

  QVERIFY(QDir(base_).mkdir("verschwindet"));
  // The directory is chosen while it exists and removed afterwards, so the properties command
  // meets a directory that is gone.
  window_->directoryList()->setDirectory(path("verschwindet"));
  QVERIFY(QDir(base_).rmdir("verschwindet"));
  window_->findChild<QAction*>("Eigenschaften2")->trigger();
  QCOMPARE(boxes.lastText(), Q(trelvik::app::kDirectoryMissingMessage) + path("verschwindet"));
  QVERIFY(boxes.lastText().contains("\n\nVerzeichnisname:\n"));
  QVERIFY(openPropertyWindows().isEmpty());
}

void ShellCommandsTest::browserFailure() {
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  window_->fileList()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  // An opener that finds no application for the file (exit status 4).
  qputenv("TRELVIK_OPENER", MakeScript(path("opener.sh"), 4).toUtf8());
  window_->findChild<QAction*>("DateiimWebBrowserffnen1")->trigger();
  // Exit status 4 becomes exactly one critical box.
  QCOMPARE(boxes.boxes.size(), 1);
  QCOMPARE(boxes.lastText(),
           "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes "
           "Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche "
           "Ursachen:\n- Die Datei ist schreibgeschützt\n- Die Datei wurde zwischenzeitlich "
           "gelöscht\n- Die Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) "
           "verknüpft (Ist ein Web-Browser installiert?)\n\nStatus:\nVorgang "
           "abgebrochen\n\nDateiname:\n" +
               path("b.htm"));
  QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
  // The opener got the path as its one argument.
  QCOMPARE(ReadText(path("opener.sh.log")).split('\n').value(1), path("b.htm").toUtf8());

  // No opener installed at all.
  qputenv("TRELVIK_OPENER", path("kein-opener").toUtf8());
  window_->findChild<QAction*>("DateiimWebBrowserffnen1")->trigger();
  QCOMPARE(boxes.boxes.size(), 2);
  QVERIFY(boxes.lastText().contains(
      "Gemeldetes Problem:\nMit dieser Datei-Endung ist keine Anwendung verknüpft."));

  // A working opener: no message.
  qputenv("TRELVIK_OPENER", MakeScript(path("gut.sh"), 0).toUtf8());
  window_->findChild<QAction*>("DateiimWebBrowserffnen1")->trigger();
  // The count stays at 2: a successful opener adds no box.
  QCOMPARE(boxes.boxes.size(), 2);
}

void ShellCommandsTest::editorFailureAndSuccess() {
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  window_->fileList()->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
  // VISUAL names a program that does not exist.
  qputenv("VISUAL", path("kein-editor").toUtf8());
  window_->findChild<QAction*>("Dateiffnen1")->trigger();
  QCOMPARE(boxes.boxes.size(), 1);
  // The message names the editor tried, and that it is not there.
  QVERIFY2(boxes.lastText().startsWith("Fehler:\nDer Editor „" + path("kein-editor") +
                                       "“ konnte nicht gestartet werden.\n\nGemeldetes "
                                       "Problem:\nDas Programm „" +
                                       path("kein-editor") + "“ wurde nicht gefunden."),
           qPrintable(boxes.lastText()));
  // The message ends with the file that was to be opened.
  QVERIFY(boxes.lastText().endsWith("Dateiname:\n" + path("c.htm")));
  QVERIFY(!boxes.lastText().contains("Notepad"));

  // An editor that starts: it runs in the list's directory with the path.
  QVERIFY(QDir(base_).mkdir("werkzeug"));
  const QString editor = MakeScript(path("werkzeug/editor.sh"), 0);
  qputenv("VISUAL", editor.toUtf8());
  window_->findChild<QAction*>("Dateiffnen1")->trigger();
  // A started editor adds no box.
  QCOMPARE(boxes.boxes.size(), 1);
  // First line the working directory, second the argument: the editor ran in base_ with the full
  // path of c.htm.
  QCOMPARE(ReadText(editor + ".log"), (base_ + "\n" + path("c.htm") + "\n").toUtf8());
}

void ShellCommandsTest::propertiesWindowsOfOurOwn() {
  showWindow();
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  // Five bytes, to check the singular unit in the size label.
  WriteText(path("b.htm"), "12345");
  window_->fileList()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  window_->findChild<QAction*>("Eigenschaften1")->trigger();
  QCOMPARE(boxes.boxes.size(), 0);
  QList<PropertiesDialog*> shown = openPropertyWindows();
  QCOMPARE(shown.size(), 1);
  QCOMPARE(shown[0]->path(), path("b.htm"));
  QStringList texts;
  for (QLabel* label : shown[0]->findChildren<QLabel*>()) texts << label->text();
  QVERIFY(texts.contains("b.htm"));
  QVERIFY(texts.contains("5 Byte"));
  // No label uses the plural "Bytes".
  QVERIFY(texts.filter("Bytes").isEmpty());
  QVERIFY(texts.contains(base_));

  // The directory list's command shows the chosen directory.
  window_->findChild<QAction*>("Eigenschaften2")->trigger();
  QCOMPARE(boxes.boxes.size(), 0);
  shown = openPropertyWindows();
  // The first window stays open beside the second; topLevelWidgets gives no fixed order, so either
  // may be the directory's.
  QCOMPARE(shown.size(), 2);
  QVERIFY(shown[0]->path() == base_ || shown[1]->path() == base_);
}

void ShellCommandsTest::propertiesOfAVeryLongPath() {
  BoxRecorder boxes;
  window_->setMessageBoxes(boxes);
  QString deep = base_;
  // Six components of 50 letters each, 'k' to 'p', add 306 characters to base_.
  for (int i = 0; i < 6; ++i) deep += "/" + QString(50, QChar('k' + i));
  QVERIFY(QDir().mkpath(deep));
  WriteText(deep + "/lang.htm", "<p>");
  // The file list follows the directory list, so row 0 is then lang.htm.
  window_->directoryList()->setDirectory(deep);
  window_->fileList()->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  // fileName() gives the full path, here more than 300 characters long.
  QVERIFY(window_->fileList()->fileName().size() > 300);
  window_->findChild<QAction*>("Eigenschaften1")->trigger();
  QCOMPARE(boxes.boxes.size(), 0);
  QCOMPARE(openPropertyWindows().size(), 1);
  // The window gets the file's whole path.
  QCOMPARE(openPropertyWindows()[0]->path(), deep + "/lang.htm");
}

QTEST_MAIN(ShellCommandsTest)
#include "shell_commands_test.moc"
