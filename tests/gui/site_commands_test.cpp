// The main window's commands for more than one directory and for going
// back: an operation over a directory and every folder below it (the
// directory list's context menu), and restoring the selected files from
// their backups (the file list's context menu). Real runs over real files
// in temporary directories; message boxes are answered by the window's
// boxes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <functional>

#include "gui/directory_list_box.h"
#include "gui/file_list_box.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/operation_runner.h"
#include "gui/result_dialog.h"
#include "gui_test_support.h"

using namespace trelvik;
using namespace trelvik::gui;
using testing::ReadText;
using testing::WriteText;

namespace {

// The page before a correction run, as raw bytes.
const QByteArray kUmlautPage =
    "<p>Gr\xFC\xDF"
    "e aus K\xF6ln</p>\n";
// What a correction run is expected to leave of kUmlautPage.
const QByteArray kUmlautDone = "<p>Gr&uuml;&szlig;e aus K&ouml;ln</p>\n";
// A page the run leaves as it is, so it counts as unchanged.
const QByteArray kPlainPage = "<p>nichts zu tun</p>\n";

// Nested folders "tief" in `dir`, each made relative to the one above, so
// that the whole path is longer than the system takes.
void MakeDeepFolders(const QString& dir, int levels) {
  // The walk starts from a descriptor for dir; each further level is reached relative to the last,
  // so no call ever gets the full path.
  int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  // Stops early once an open fails; fd is then negative and the check below fails.
  for (int i = 0; i < levels && fd >= 0; ++i) {
    ::mkdirat(fd, "tief", 0755);
    // The new level is opened before the old one is closed, so at most two descriptors are open at
    // a time; 1000 levels add 5000 characters to dir.
    const int next = ::openat(fd, "tief", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  // On failure QVERIFY returns from this helper only; the caller goes on, but the test is marked
  // failed.
  QVERIFY(fd >= 0);
  ::close(fd);
}

// A failed stat leaves st zeroed, so the result is then 0.
time_t ModificationTime(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_mtime;
}

mode_t Mode(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  // Keeps the permission bits together with the setuid, setgid and sticky bits, and drops the file
  // type.
  return st.st_mode & 07777;
}

}  // namespace

// Each test gets a fresh temporary directory and a shown main window whose boxes are answered by
// answered_, and whose run hooks count progress dialogs, reject the result dialog and collect
// notifications instead of sending them.
class SiteCommandsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<MainWindow> window_;
  testing::BoxRecorder answered_;
  // Bound when the test object is built; answered_ is declared before it and so already exists.
  QList<MessageBoxRequest>& boxes_ = answered_.boxes;
  // The answer to every box that offers Yes; every other box gets OK.
  QMessageBox::StandardButton questionAnswer_ = QMessageBox::Yes;
  int filesShown_ = 0;  // progress dialogs opened (gauge 0)
  // When set, it also sees every gauge value, so a test can change the files in the middle of a
  // run.
  std::function<void(int)> onGauge_;
  // One entry per notification, title and body joined with '|'.
  QStringList notes_;

  QString path(const QString& name) const { return dir_->path() + "/" + name; }
  void write(const QString& name, const QByteArray& bytes) {
    // For a plain name QFileInfo::path() is ".", and mkpath of the directory itself succeeds.
    QVERIFY(QDir(dir_->path()).mkpath(QFileInfo(name).path()));
    WriteText(path(name), bytes);
  }
  QAction* action(const char* name) const { return window_->findChild<QAction*>(name); }
  // Chooses `directory` in the directory list and runs the tree command.
  void runOverTree(const QString& directory, const char* command) {
    window_->directoryList()->setDirectory(directory);
    QAction* item = action(command);
    QVERIFY(item);
    // The checks that follow rely on the whole run, its boxes included, being over when trigger()
    // returns.
    item->trigger();
  }
  // Lists the directory and selects `names` in the file list.
  void select(const QStringList& names) {
    FileListBox* list = window_->fileList();
    // Choosing the directory lists it again, so the selection starts from the current files.
    window_->directoryList()->setDirectory(dir_->path());
    // Every item is set, selected or not, so an empty names list clears the selection.
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setSelected(names.contains(list->item(i)->text()));
  }
  QStringList boxTitles() const {
    QStringList titles;
    for (const MessageBoxRequest& box : boxes_) titles << box.title;
    return titles;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    window_ = std::make_unique<MainWindow>();
    window_->setMessageBoxes(answered_);
    window_->show();
    boxes_.clear();
    notes_.clear();
    filesShown_ = 0;
    onGauge_ = nullptr;
    questionAnswer_ = QMessageBox::Yes;
    // Questions carry a Yes button and get questionAnswer_; warnings and information boxes get OK.
    answered_.setAnswerer([this](const MessageBoxRequest& request) {
      return request.buttons.testFlag(QMessageBox::Yes) ? questionAnswer_ : QMessageBox::Ok;
    });
    RunHooks hooks;
    hooks.gaugeObserver = [this](int value) {
      // A gauge value of 0 marks the progress dialog of a new file.
      if (value == 0) ++filesShown_;
      if (onGauge_) onGauge_(value);
    };
    // Rejecting the result dialog keeps the run from waiting for a person.
    hooks.reviewHook = [](ResultDialog& dialog) { dialog.reject(); };
    hooks.notifier = [this](const QString& title, const QString& body) {
      notes_ << title + "|" + body;
    };
    window_->operationRunner().setHooks(std::move(hooks));
    window_->checkBox(3)->setChecked(false);  // no preview
    // With backups on, every written page leaves a .kesto_backup file beside it.
    window_->checkBox(9)->setChecked(true);   // backups
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void theMenusKeepTheDesignsItemsFirst() {
    QStringList popup2;
    for (QAction* item : window_->findChild<QMenu*>("PopupMenu2")->actions())
      popup2 << item->objectName();
    // The directory list's menu keeps its designed entries first, with the tree submenu last.
    QCOMPARE(popup2, (QStringList{"Eigenschaften2", "N3", "Aktualisieren2", "N5",
                                  "MitUnterverzeichnissenbearbeiten1Item"}));
    QStringList tree;
    for (QAction* item : window_->findChild<QMenu*>("MitUnterverzeichnissenbearbeiten1")->actions())
      tree << item->text();
    QCOMPARE(tree, (QStringList{QString::fromUtf8("&Dateistruktur ändern"), "&Kommentare entfernen",
                                "&Umlaute korrigieren"}));
    QStringList popup1;
    for (QAction* item : window_->findChild<QMenu*>("PopupMenu1")->actions())
      popup1 << item->objectName();
    // The file list's menu keeps its eight designed entries first; the conversion and restore
    // entries follow a separator.
    QCOMPARE(popup1.mid(0, 8),
             (QStringList{"Dateiffnen1", "DateiimWebBrowserffnen1", "Eigenschaften1", "N1",
                          "Allemarkieren1", "Keinesmarkieren1", "N2", "Aktualisieren1"}));
    QCOMPARE(popup1.mid(8),
             (QStringList{"N4", "NachUTF8umwandeln1", "AusBackupwiederherstellen1"}));
    QCOMPARE(action("AusBackupwiederherstellen1")->text(), QString("Aus &Backup wiederherstellen"));
  }

  // The chosen directory and every folder below it, with the file list's
  // filter; a link to a directory is not followed, backups and files the
  // filter does not pick are left.
  void aTreeRunDoesEveryPickedPageBelowTheDirectory() {
    // Three pages the default filter picks, at three depths; the .txt file and the backup are not
    // picked.
    write("site/index.htm", kUmlautPage);
    write("site/a/news.html", kUmlautPage);
    write("site/a/b/deep.shtml", kPlainPage);
    write("site/a/notes.txt", kUmlautPage);
    write("site/index.htm.kesto_backup", "alt");
    write("outside/page.htm", kUmlautPage);
    // A link inside the tree to a directory outside it; the page behind it must stay as it is.
    QVERIFY(QFile::link(path("outside"), path("site/a/link")));
    runOverTree(path("site"), "Umlautekorrigieren1");

    // The run asks once and shows nothing else.
    QCOMPARE(boxTitles(), QStringList{"Mit Unterverzeichnissen bearbeiten"});
    QCOMPARE(boxes_[0].icon, QMessageBox::Question);
    // 3 files in 3 directories: site, site/a and site/a/b.
    QVERIFY2(boxes_[0].text.contains(QString::fromUtf8(
                 "„Umlaute korrigieren“ für 3 Dateien in 3 Verzeichnissen ausführen?")),
             qPrintable(boxes_[0].text));
    QVERIFY(boxes_[0].text.contains(path("site")));
    QVERIFY(boxes_[0].text.contains("*.htm; *.html; *.shtml"));
    // Escape answers No, so closing the box does not start the run.
    QCOMPARE(boxes_[0].escapeButton, QMessageBox::No);

    QCOMPARE(ReadText(path("site/index.htm")), kUmlautDone);
    QCOMPARE(ReadText(path("site/a/news.html")), kUmlautDone);
    // deep.shtml had nothing to change and keeps its bytes.
    QCOMPARE(ReadText(path("site/a/b/deep.shtml")), kPlainPage);
    // The old backup is neither picked nor overwritten.
    QCOMPARE(ReadText(path("site/index.htm.kesto_backup")), kUmlautPage);
    QCOMPARE(ReadText(path("site/a/notes.txt")), kUmlautPage);
    QCOMPARE(ReadText(path("outside/page.htm")), kUmlautPage);
    QVERIFY(!QFile::exists(path("outside/page.htm.kesto_backup")));
    QCOMPARE(filesShown_, 3);  // the progress dialog for each file

    // Of the 3 pages, 2 were changed and deep.shtml stayed as it was.
    const QString line = QString::fromUtf8(
        "Letzter Lauf (3 Dateien): 2 geändert, 1 unverändert, 0 übersprungen, 0 fehlgeschlagen.");
    QCOMPARE(window_->runSummary(), line);
    // The notifier got the same line as the window, under the title of a run that ended normally.
    QCOMPARE(notes_, QStringList{"Trelvik: Lauf beendet|" + line});
    // The lists and the button are enabled again once the run is over.
    for (const char* name : {"DirectoryListBox1", "FileListBox1", "BitBtn5"})
      QVERIFY2(window_->findChild<QWidget*>(name)->isEnabled(), name);
  }

  void theFilterOfTheFileListChoosesThePages() {
    write("site/a.htm", kUmlautPage);
    write("site/sub/b.txt", kUmlautPage);
    window_->findChild<QComboBox*>("FilterComboBox1")->setCurrentIndex(1);  // all files
    runOverTree(path("site"), "Umlautekorrigieren1");
    // With all files picked, the .txt file counts too: 2 files in site and site/sub.
    QVERIFY(boxes_[0].text.contains(QString::fromUtf8("für 2 Dateien in 2 Verzeichnissen")));
    QCOMPARE(ReadText(path("site/a.htm")), kUmlautDone);
    QCOMPARE(ReadText(path("site/sub/b.txt")), kUmlautDone);
  }

  void noToTheQuestionDoesNothing() {
    write("site/a.htm", kUmlautPage);
    questionAnswer_ = QMessageBox::No;
    runOverTree(path("site"), "Umlautekorrigieren1");
    // Only the question was shown.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(ReadText(path("site/a.htm")), kUmlautPage);
    QVERIFY(!QFile::exists(path("site/a.htm.kesto_backup")));
    // No progress dialog opened, and no summary line was written.
    QCOMPARE(filesShown_, 0);
    QVERIFY(window_->runSummary().isEmpty());
  }

  void aTreeWithoutPagesIsSaidSo() {
    write("site/sub/notes.txt", kUmlautPage);
    runOverTree(path("site"), "Umlautekorrigieren1");
    // No question is asked when the filter picks nothing.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].text, QString::fromUtf8("Unter %1 gibt es keine Datei, die der Filter "
                                               "wählt.")
                                 .arg(path("site")));
    QVERIFY(window_->runSummary().isEmpty());
  }

  // What the walk could not do is shown in one box, with the texts of
  // trelvik-cli -r; the pages it could reach are done.
  void theWalksProblemsAreShownInOneBox() {
    write("site/a.htm", kUmlautPage);
    // 1000 levels of "tief" put most of the tree beyond the path length the system takes.
    MakeDeepFolders(path("site"), 1000);
    runOverTree(path("site"), "Umlautekorrigieren1");
    // First the warning about the walk, then the question for what it did reach.
    QVERIFY(boxes_.size() == 2);
    QCOMPARE(boxes_[0].icon, QMessageBox::Warning);
    QVERIFY2(
        boxes_[0].text.startsWith(
            QString::fromUtf8(
                "Nicht alles unter %1 konnte durchsucht werden:\n\nDer Verzeichniseintrag %1/tief/")
                .arg(path("site"))),
        qPrintable(boxes_[0].text.left(300)));
    QVERIFY(boxes_[0].text.contains("kann nicht untersucht werden: Der Dateiname ist zu lang."));
    QCOMPARE(boxes_[1].icon, QMessageBox::Question);
    QCOMPARE(ReadText(path("site/a.htm")), kUmlautDone);
    // The deep chain is removed by a shell rm -rf before the temporary directory's own cleanup
    // runs; the path is quoted for the shell.
    QCOMPARE(std::system(("rm -rf '" + path("site/tief") + "'").toLocal8Bit().constData()), 0);
  }

  // A folder that disappears during the run and a page that is no longer a
  // file at its turn get their messages; the run goes on with the rest.
  void pagesGoneDuringTheRunAreToldAndTheRunGoesOn() {
    write("site/a/1.htm", kUmlautPage);
    write("site/b/2.htm", kUmlautPage);
    write("site/c/3.htm", kUmlautPage);
    write("site/d/4.htm", kUmlautPage);
    // At gauge value 40 of the first file, site/b goes away and 3.htm is replaced by a folder of
    // the same name, after the walk has already counted all four pages.
    onGauge_ = [&](int value) {
      // filesShown_ is 1 only during the first file, so the changes are made once.
      if (value != 40 || filesShown_ != 1) return;
      QVERIFY(QDir(path("site/b")).removeRecursively());
      QVERIFY(QFile::remove(path("site/c/3.htm")));
      QVERIFY(QDir(path("site/c")).mkdir("3.htm"));
    };
    runOverTree(path("site"), "Umlautekorrigieren1");
    QCOMPARE(ReadText(path("site/a/1.htm")), kUmlautDone);
    QCOMPARE(ReadText(path("site/d/4.htm")), kUmlautDone);
    QCOMPARE(boxes_.size(), 3);  // the question, then one message per page gone
    QVERIFY2(boxes_[1].text.contains(path("site/b/2.htm")), qPrintable(boxes_[1].text));
    QVERIFY2(boxes_[2].text.contains(path("site/c/3.htm")), qPrintable(boxes_[2].text));
    // All four pages count in the summary: 2 changed, and the 2 that were gone count as failed.
    QVERIFY(window_->runSummary().contains(QString::fromUtf8("(4 Dateien): 2 geändert")));
    QVERIFY(window_->runSummary().contains("2 fehlgeschlagen."));
  }

  // The restructuring command in mode 3 runs space removal, as the button.
  void theStructureCommandFollowsTheChosenMode() {
    // Two spaces, a tab and a space between "a" and "b".
    write("site/sub/a.htm", "<p>a  \t b</p>");
    window_->radioButton(3)->setChecked(true);
    window_->checkBox(11)->setChecked(true);  // tabs
    runOverTree(path("site"), "Dateistrukturndern1");
    QVERIFY(boxes_[0].text.contains(QString::fromUtf8("„Nur Leerzeichen/Tabs entfernen“")));
    // The run of blanks becomes one space.
    QCOMPARE(ReadText(path("site/sub/a.htm")), QByteArray("<p>a b</p>"));
  }

  void theDoctypeWarningComesFirstAndCancelEndsTheRun() {
    write("site/a.htm", "<!DOCTYPE html><!-- x --><p>a</p>");
    window_->checkBox(6)->setChecked(true);
    // Cancel whenever a box offers it, Yes otherwise.
    answered_.setAnswerer([](const MessageBoxRequest& request) {
      return request.buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Yes;
    });
    runOverTree(path("site"), "Kommentareentfernen1");
    // The box with Cancel came first, and Cancel ended the run before the question.
    QCOMPARE(boxes_.size(), 1);
    QVERIFY(boxes_[0].buttons.testFlag(QMessageBox::Cancel));
    // The page keeps its comment.
    QCOMPARE(ReadText(path("site/a.htm")), QByteArray("<!DOCTYPE html><!-- x --><p>a</p>"));
  }

  // The selected files get their backups' text, mode and time back; the
  // backups stay; a file without a backup is named; one box says it all.
  void restoreAsksAndPutsTheBackupsBack() {
    write("a.htm", kUmlautDone);
    write("a.htm.kesto_backup", kUmlautPage);
    write("b.htm", kUmlautDone);
    write("b.htm.kesto_backup", kUmlautPage);
    write("c.htm", kUmlautDone);
    // The backup gets its own mode and, through utimensat, an access and modification time of
    // 1000000000 seconds, so the test can see whether the restore copies them.
    QVERIFY(::chmod(QFile::encodeName(path("a.htm.kesto_backup")).constData(), 0640) == 0);
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path("a.htm.kesto_backup")).constData(), times,
                        0) == 0);
    select({"a.htm", "b.htm", "c.htm"});
    action("AusBackupwiederherstellen1")->trigger();

    // The question and one report.
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_[0].title, QString("Aus Backup wiederherstellen"));
    QCOMPARE(boxes_[0].icon, QMessageBox::Question);
    QVERIFY(boxes_[0].text.startsWith(
        QString::fromUtf8("Die 3 ausgewählten Dateien aus ihren Backups wiederherstellen?")));
    // A report that names a file left unrestored is a warning.
    QCOMPARE(boxes_[1].icon, QMessageBox::Warning);
    // Restored pages come first, in order, then the file without a backup.
    QCOMPARE(boxes_[1].text, "wiederhergestellt: " + path("a.htm") +
                                 "\nwiederhergestellt: " + path("b.htm") + "\n\nZu " +
                                 path("c.htm") + " gibt es kein Backup (" + path("c.htm") +
                                 ".kesto_backup fehlt); die Datei bleibt, wie sie ist.");
    QCOMPARE(ReadText(path("a.htm")), kUmlautPage);
    QCOMPARE(ReadText(path("b.htm")), kUmlautPage);
    QCOMPARE(ReadText(path("c.htm")), kUmlautDone);
    // The backup is left in place.
    QCOMPARE(ReadText(path("a.htm.kesto_backup")), kUmlautPage);
    // Mode and modification time come from the backup.
    QCOMPARE(Mode(path("a.htm")), mode_t(0640));
    QCOMPARE(ModificationTime(path("a.htm")), time_t(1000000000));
    // The list was read again: its selection is gone.
    QCOMPARE(window_->fileList()->selectedCount(), 0);
  }

  void restoreCases_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QByteArray>("expectedPage");
    QTest::addColumn<QString>("expectedReport");  // %1 the page's path; empty: no report
    // Answering No leaves the page as it is and gives no report.
    QTest::newRow("No keeps the page") << "a.htm" << QMessageBox::No << kUmlautDone << QString();
    // Selecting the backup itself restores the page it belongs to.
    QTest::newRow("the backup named itself stands for its page")
        << "a.htm.kesto_backup" << QMessageBox::Yes << kUmlautPage
        << QString("wiederhergestellt: %1");
    // A page already equal to its backup is reported and not written.
    QTest::newRow("nothing to do")
        << "same.htm" << QMessageBox::Yes << kUmlautPage << QString("schon wie das Backup: %1");
  }
  void restoreCases() {
    QFETCH(QString, selected);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QByteArray, expectedPage);
    QFETCH(QString, expectedReport);
    write("a.htm", kUmlautDone);
    write("a.htm.kesto_backup", kUmlautPage);
    write("same.htm", kUmlautPage);
    write("same.htm.kesto_backup", kUmlautPage);
    // With all files shown, the backup file is in the list and can be selected.
    window_->findChild<QComboBox*>("FilterComboBox1")->setCurrentIndex(1);  // all files
    select({selected});
    questionAnswer_ = answer;
    action("AusBackupwiederherstellen1")->trigger();
    // The backup row also acts on a.htm, so only the "same" row checks another page.
    const QString page = path(selected.startsWith("same") ? "same.htm" : "a.htm");
    QCOMPARE(ReadText(page), expectedPage);
    // The question names the page, even when the backup was selected.
    QVERIFY(boxes_[0].text.startsWith(
        QString::fromUtf8("Die Datei %1 aus ihrem Backup wiederherstellen?").arg(page)));
    if (expectedReport.isEmpty()) {
      QCOMPARE(boxes_.size(), 1);
    } else {
      QCOMPARE(boxes_.size(), 2);
      QCOMPARE(boxes_[1].text, expectedReport.arg(page));
      // A report with nothing left over is information, not a warning.
      QCOMPARE(boxes_[1].icon, QMessageBox::Information);
    }
  }

  // A page with two names gets its old text back through its inode: both
  // names show it.
  void restoreReachesEveryNameOfThePage() {
    write("a.htm", kUmlautDone);
    write("a.htm.kesto_backup", kUmlautPage);
    // zweiter.htm becomes a second hard link to the inode of a.htm.
    QVERIFY(::link(QFile::encodeName(path("a.htm")).constData(),
                   QFile::encodeName(path("zweiter.htm")).constData()) == 0);
    select({"a.htm"});
    action("AusBackupwiederherstellen1")->trigger();
    QCOMPARE(ReadText(path("a.htm")), kUmlautPage);
    // The second name shows the backup's text too, so the restore wrote into the existing inode
    // instead of putting a new file at a.htm's name.
    QCOMPARE(ReadText(path("zweiter.htm")), kUmlautPage);
  }

  // A link at the backup's name is not used, with the command line's text.
  void restoreRefusesABackupThatIsALink() {
    write("a.htm", kUmlautDone);
    write("elsewhere.txt", kUmlautPage);
    // The backup's name is a symbolic link to another file.
    QVERIFY(QFile::link(path("elsewhere.txt"), path("a.htm.kesto_backup")));
    select({"a.htm"});
    action("AusBackupwiederherstellen1")->trigger();
    QCOMPARE(ReadText(path("a.htm")), kUmlautDone);
    // The question and the refusal.
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_[1].text, "Das Backup " + path("a.htm.kesto_backup") +
                                 " ist ein symbolischer Link, kein Backup dieses Programms; es "
                                 "wird nicht verwendet.");
    QCOMPARE(boxes_[1].icon, QMessageBox::Warning);
  }

  void restoreWithNothingSelectedOnlyComplains() {
    write("a.htm", kUmlautDone);
    write("a.htm.kesto_backup", kUmlautPage);
    select({});
    action("AusBackupwiederherstellen1")->trigger();
    QCOMPARE(boxes_.size(), 1);
    // No question follows the complaint.
    QCOMPARE(boxes_[0].text, QString::fromUtf8("Sie haben noch keine Datei(en) ausgewählt!"));
    QCOMPARE(ReadText(path("a.htm")), kUmlautDone);
  }
};

QTEST_MAIN(SiteCommandsTest)
#include "site_commands_test.moc"
