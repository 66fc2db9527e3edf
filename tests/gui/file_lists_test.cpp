// The linked directory, file and filter lists on real temporary
// directories: masks, sorting, select all / none, refresh, the popup menus'
// shortcuts, the current-file rule, vanished directories; and the operation
// buttons' selection check.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui/directory_list_box.h"
#include "gui/drive_combo_box.h"
#include "gui/file_list_box.h"
#include "gui/filter_combo_box.h"
#include "gui/main_window.h"
#include "gui_test_support.h"

using trelvik::gui::FileListBox;
using trelvik::gui::MainWindow;
using trelvik::testing::BoxRecorder;
using trelvik::testing::ScopedCurrentDir;
using trelvik::testing::WriteText;

// Each slot builds its own MainWindow. The tests that need real files give the window a temporary
// directory as the current directory.
class FileListsTest : public QObject {
  Q_OBJECT

 private slots:
  void filtersListMatchingFilesSortedByName();
  void selectAllNoneAndRefreshByMenuAndKeys();
  void currentFileIsTheFocusedSelectedEntry();
  void directoryListChoosesAndRefreshes();
  void vanishedDirectoryShowsWhatItCan();
  void volumeListHoldsTheStartVolume();
  void popupMenusHaveTheirItems();
  void operationButtonsCheckTheSelection();
  void contextMenuConvertsTheSelectionToUtf8();
};

namespace {

// The entry texts in row order, which is the list's sort order.
QStringList Names(const FileListBox* list) {
  QStringList names;
  for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
  return names;
}

// Every file gets the same small content; only the names matter to the lists.
void MakeFiles(const QString& dir, const QStringList& names) {
  for (const QString& name : names) WriteText(dir + "/" + name, "<p>");
}

}  // namespace

// The HTML filter matches .htm, .html and .shtml regardless of case (INDEX.HTM) and includes dot
// files. x.htm.bak is left out because its last suffix is different. The sorting ignores case:
// ".versteckt", "A", "b", "c", "INDEX".
void FileListsTest::filtersListMatchingFilesSortedByName() {
  QTemporaryDir dir;
  MakeFiles(dir.path(), {"b.html", "A.htm", "c.shtml", "notes.txt", "README", "INDEX.HTM",
                         ".versteckt.htm", "x.htm.bak"});
  QVERIFY(QDir(dir.path()).mkdir("unter.htm"));  // a directory is never listed
  // The window's lists open on the current directory, as the comparison at 692 shows.
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  FileListBox* files = window.fileList();
  QCOMPARE(files->objectName(), QString("FileListBox1"));
  // The list holds the canonical path, so the expected value is resolved the same way.
  QCOMPARE(files->directory(), QDir(dir.path()).canonicalPath());
  QCOMPARE(Names(files),
           QStringList({".versteckt.htm", "A.htm", "b.html", "c.shtml", "INDEX.HTM"}));
  QVERIFY(!files->item(0)->icon().isNull());
  QCOMPARE(files->selectionMode(), QAbstractItemView::ExtendedSelection);

  auto* filter = window.findChild<QComboBox*>("FilterComboBox1");
  QCOMPARE(filter->count(), 2);
  QCOMPARE(filter->itemText(0), QString("HTML-Dateien (*.htm; *.html; *.shtml)"));
  QCOMPARE(filter->itemText(1), QString("Alle Dateien (*.*)"));
  // "All files" adds the other files in the same name order. The directory named unter.htm is
  // still not listed.
  filter->setCurrentIndex(1);
  QCOMPARE(Names(files), QStringList({".versteckt.htm", "A.htm", "b.html", "c.shtml", "INDEX.HTM",
                                      "notes.txt", "README", "x.htm.bak"}));
  filter->setCurrentIndex(0);
  QCOMPARE(files->count(), 5);
}

void FileListsTest::selectAllNoneAndRefreshByMenuAndKeys() {
  QTemporaryDir dir;
  QStringList names;
  // The numbers are zero-padded to two digits, so sorting by name keeps numeric order (seite00 to
  // seite49).
  for (int i = 0; i < 50; ++i) names << QString("seite%1.htm").arg(i, 2, 10, QChar('0'));
  MakeFiles(dir.path(), names);
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  FileListBox* files = window.fileList();
  QCOMPARE(files->count(), 50);

  window.findChild<QAction*>("Allemarkieren1")->trigger();
  QCOMPARE(files->selectedCount(), 50);
  window.findChild<QAction*>("Keinesmarkieren1")->trigger();
  QCOMPARE(files->selectedCount(), 0);

  // The same through the shortcuts while the list has the focus.
  files->setFocus();
  QTest::keyClick(files, Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(files->selectedCount(), 50);
  QTest::keyClick(files, Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(files->selectedCount(), 0);

  // F5 picks up files created after the list was read, and clears the
  // selection.
  files->item(3)->setSelected(true);
  // Files created after the list was read do not appear before a refresh, so the count stays at
  // 50.
  MakeFiles(dir.path(), {"neu.html", "Anfang.htm"});
  QCOMPARE(files->count(), 50);
  QTest::keyClick(files, Qt::Key_F5);
  QCOMPARE(files->count(), 52);
  // "Anfang.htm" sorts before the "seite" files because the order ignores case.
  QCOMPARE(files->item(0)->text(), QString("Anfang.htm"));
  QCOMPARE(files->selectedCount(), 0);

  // On an empty list select all does nothing.
  QTemporaryDir empty;
  // Choosing a directory in the directory list reloads the file list for it.
  window.directoryList()->setDirectory(empty.path());
  QCOMPARE(files->count(), 0);
  window.findChild<QAction*>("Allemarkieren1")->trigger();
  QCOMPARE(files->selectedCount(), 0);
}

// fileName gives the current row's file only while that row is selected, and otherwise nothing.
// The steps are: nothing current gives empty; row 1 current and selected gives b.htm; the focus
// moved to a deselected row 1 gives empty; the focus moved to the selected row 2 without changing
// the selection gives c.htm.
void FileListsTest::currentFileIsTheFocusedSelectedEntry() {
  QTemporaryDir dir;
  MakeFiles(dir.path(), {"a.htm", "b.htm", "c.htm"});
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  FileListBox* files = window.fileList();
  const QString base = QDir(dir.path()).canonicalPath();
  QCOMPARE(files->fileName(), QString());
  files->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  QCOMPARE(files->fileName(), base + "/b.htm");
  // Several selected, the focus on an unselected one: no current file.
  files->item(0)->setSelected(true);
  files->item(2)->setSelected(true);
  files->setCurrentRow(1, QItemSelectionModel::Deselect);
  QCOMPARE(files->selectedCount(), 2);
  QCOMPARE(files->fileName(), QString());
  files->setCurrentRow(2, QItemSelectionModel::NoUpdate);
  QCOMPARE(files->fileName(), base + "/c.htm");
}

// Only direct subdirectories are listed, so "tiefer" inside "unten" does not appear at the base.
// The subdirectories end the list, sorted by name ignoring case.
void FileListsTest::directoryListChoosesAndRefreshes() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath("unten/tiefer"));
  QVERIFY(QDir(dir.path()).mkdir("Zweig"));
  MakeFiles(dir.path() + "/unten", {"innen.htm"});
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  trelvik::gui::DirectoryListBox* dirs = window.directoryList();
  const QString base = QDir(dir.path()).canonicalPath();
  QCOMPARE(dirs->directory(), base);
  // The last entries are the subdirectories, sorted by name.
  QCOMPARE(dirs->item(dirs->count() - 2)->text(), QString("unten"));
  QCOMPARE(dirs->item(dirs->count() - 1)->text(), QString("Zweig"));

  // Enter on an entry chooses it; the file list follows.
  dirs->setFocus();
  dirs->setCurrentRow(dirs->count() - 2);
  QTest::keyClick(dirs, Qt::Key_Return);
  QCOMPARE(dirs->directory(), base + "/unten");
  QCOMPARE(window.fileList()->directory(), base + "/unten");
  QCOMPARE(Names(window.fileList()), QStringList({"innen.htm"}));
  QCOMPARE(dirs->currentItem()->text(), QString("unten"));

  // F5 in the directory list re-reads it and the file list.
  QVERIFY(QDir(base + "/unten").mkdir("frisch"));
  MakeFiles(base + "/unten", {"dazu.htm"});
  dirs->setFocus();
  QTest::keyClick(dirs, Qt::Key_F5);
  // "frisch" sorts before "tiefer", which is now the last entry.
  QCOMPARE(dirs->item(dirs->count() - 2)->text(), QString("frisch"));
  QCOMPARE(Names(window.fileList()), QStringList({"dazu.htm", "innen.htm"}));
}

// The chosen directory and its parent are removed. Aktualisieren1 is the file list's refresh and
// Aktualisieren2 the directory list's, as popupMenusHaveTheirItems shows.
void FileListsTest::vanishedDirectoryShowsWhatItCan() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath("weg/auch"));
  MakeFiles(dir.path() + "/weg", {"a.htm"});
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  const QString base = QDir(dir.path()).canonicalPath();
  window.directoryList()->setDirectory(base + "/weg/auch");
  QVERIFY(QDir(base + "/weg").removeRecursively());
  // The file list of a vanished directory is empty, not an error.
  window.findChild<QAction*>("Aktualisieren1")->trigger();
  QCOMPARE(window.fileList()->count(), 0);
  // The directory list falls back to the nearest existing parent.
  window.findChild<QAction*>("Aktualisieren2")->trigger();
  // Both weg/auch and weg are gone, so the fallback reaches the temporary directory itself.
  QCOMPARE(window.directoryList()->directory(), base);
  QCOMPARE(window.fileList()->directory(), base);
}

void FileListsTest::volumeListHoldsTheStartVolume() {
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  trelvik::gui::DriveComboBox* drives = window.driveList();
  QCOMPARE(drives->objectName(), QString("DriveComboBox1"));
  QVERIFY(drives->count() >= 1);
  const QString volume = drives->volume();
  QVERIFY(!volume.isEmpty());
  // The listed volume must be a prefix of the start directory's path.
  QVERIFY(QDir(dir.path()).canonicalPath().startsWith(volume));
  // Choosing a volume shows its root.
  const int root = drives->findData(QStringLiteral("/"));
  QVERIFY(root >= 0);
  drives->setCurrentIndex(root);
  // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
  // signal is emitted by hand.
  emit drives->activated(root);
  QCOMPARE(window.directoryList()->directory(), QString("/"));
  QCOMPARE(window.fileList()->directory(), QString("/"));
}

// Each action is recorded as name|text|shortcut. Separators give empty text and no shortcut.
// PortableText writes Ctrl and Plus as "Ctrl++".
void FileListsTest::popupMenusHaveTheirItems() {
  MainWindow window;
  auto* menu1 = window.findChild<QMenu*>("PopupMenu1");
  auto* menu2 = window.findChild<QMenu*>("PopupMenu2");
  QVERIFY(menu1 && menu2);
  QStringList items;
  for (QAction* action : menu1->actions()) {
    items << action->objectName() + "|" + action->text() + "|" +
                 action->shortcut().toString(QKeySequence::PortableText);
  }
  QCOMPARE(items, QStringList({"Dateiffnen1|&Quelltext ansehen|F2",
                               "DateiimWebBrowserffnen1|Datei im &Web-Browser öffnen|F3",
                               "Eigenschaften1|&Eigenschaften|", "N1||",
                               "Allemarkieren1|Alle &markieren|Ctrl++",
                               "Keinesmarkieren1|&Keines markieren|Ctrl+-", "N2||",
                               "Aktualisieren1|&Aktualisieren|F5",
                               // Beyond the design's items, after them.
                               "N4||", "NachUTF8umwandeln1|Nach &UTF-8 umwandeln|",
                               "AusBackupwiederherstellen1|Aus &Backup wiederherstellen|"}));
  QCOMPARE(menu1->defaultAction()->objectName(), QString("Dateiffnen1"));
  QVERIFY(menu1->defaultAction()->font().bold());
  items.clear();
  for (QAction* action : menu2->actions()) {
    items << action->objectName() + "|" + action->text() + "|" +
                 action->shortcut().toString(QKeySequence::PortableText);
  }
  QCOMPARE(items, QStringList({"Eigenschaften2|&Eigenschaften|", "N3||",
                               "Aktualisieren2|&Aktualisieren|F5", "N5||",
                               "MitUnterverzeichnissenbearbeiten1Item|Mit "
                               "&Unterverzeichnissen bearbeiten|"}));
}

// With nothing selected, each of the three buttons raises one box. Checking radio button 3 makes
// Button1 run another operation, which gives a fourth box with the same text.
void FileListsTest::operationButtonsCheckTheSelection() {
  QTemporaryDir dir;
  MakeFiles(dir.path(), {"a.htm"});
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  BoxRecorder boxes;
  window.setMessageBoxes(boxes);
  for (const char* name : {"Button1", "BitBtn4", "BitBtn5"}) {
    auto* button = window.findChild<QPushButton*>(name);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  window.radioButton(3)->setChecked(true);  // "&Ändern" runs the blank removal then
  QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
  QCOMPARE(boxes.boxes.size(), 4);
  for (const trelvik::gui::MessageBoxRequest& box : boxes.boxes) {
    QCOMPARE(box.title, QString("Fehler"));
    QCOMPARE(box.text, QString("Sie haben noch keine Datei(en) ausgewählt!"));
    QCOMPARE(box.icon, QMessageBox::Information);
  }
  // With a file selected the check passes and the run goes through (without
  // the review, which would wait for the user).
  window.checkBox(3)->setChecked(false);
  // Once a file is selected, BitBtn5 raises no further box, so the count stays at 4.
  window.fileList()->item(0)->setSelected(true);
  QTest::mouseClick(window.findChild<QPushButton*>("BitBtn5"), Qt::LeftButton);
  QCOMPARE(boxes.boxes.size(), 4);
}

void FileListsTest::contextMenuConvertsTheSelectionToUtf8() {
  QTemporaryDir dir;
  {
    QFile page(dir.path() + "/a.htm");
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The page is written as raw bytes through QFile, so no text encoding changes them before the
    // conversion.
    page.write("<head></head>\xE4\x80");
  }
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  BoxRecorder boxes;
  window.setMessageBoxes(boxes);
  window.checkBox(3)->setChecked(false);  // no review, which would wait for the user
  window.fileList()->item(0)->setSelected(true);
  window.findChild<QAction*>("NachUTF8umwandeln1")->trigger();
  QCOMPARE(boxes.boxes.size(), 0);
  QFile page(dir.path() + "/a.htm");
  QVERIFY(page.open(QIODevice::ReadOnly));
  // The converted page gains a UTF-8 meta tag, and its two non-ASCII bytes become multi-byte
  // sequences. The backup below keeps the original bytes unchanged.
  QCOMPARE(page.readAll(), QByteArray("<head><meta charset=\"utf-8\"></head>\xC3\xA4\xE2\x82\xAC"));
  QFile backup(dir.path() + "/a.htm.kesto_backup");
  QVERIFY(backup.open(QIODevice::ReadOnly));
  QCOMPARE(backup.readAll(), QByteArray("<head></head>\xE4\x80"));
}

QTEST_MAIN(FileListsTest)
#include "file_lists_test.moc"
