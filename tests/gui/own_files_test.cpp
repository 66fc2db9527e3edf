// The desktop program's own files in a shared start directory where another
// user planted HTML.INI and tmphtml1.htm as links to the victim's private
// files: the victim, running the program there, gets a German message box,
// and nothing of theirs is read or written through the links. The victim's
// own link is still followed. Real users (made for the test, as root); the
// program acts as the victim with its effective ids.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "batch/batch_frontend.h"
#include "gui/main_window.h"
#include "gui/result_dialog.h"
#include "gui/texts.h"
#include "gui_test_support.h"
#include "support/test_accounts.h"

using trelvik::FileReview;
using trelvik::gui::MainWindow;
using trelvik::gui::PreviewOpenResult;
using trelvik::gui::ResultDialog;
using trelvik::testing::ActAs;
using trelvik::testing::BoxRecorder;
using trelvik::testing::ReadText;
using trelvik::testing::RunAs;
using trelvik::testing::ScopedCurrentDir;
using trelvik::testing::TestAccounts;
using trelvik::testing::TestUser;
using trelvik::testing::WriteText;

namespace {

// Builds expected texts the same way the program converts its text constants, so comparisons match
// exactly.
QString Text(std::string_view text) { return trelvik::gui::texts::Q(text); }

// The path is fixed; only the two texts vary. Per the tests, BitBtn1 writes the original to
// tmphtml1.htm and BitBtn2 writes the modified text to tmphtml2.htm.
FileReview Review(std::string original, std::string modified) {
  FileReview review;
  review.path = "/tmp/site/index.htm";
  review.original = std::move(original);
  review.modified = std::move(modified);
  return review;
}

// Lists hidden entries and links too, sorted by name, so a comparison also catches any stray file
// the program left behind.
QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

}  // namespace

class OwnFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void settingsBehindAPlantedLinkAreNeitherReadNorWritten();
  void previewBehindAPlantedLinkIsNotWritten();
  void previewThroughTheUsersOwnLinkIsWritten();

 private:
  const TestUser& victim() const { return accounts_->user(0); }
  const TestUser& neighbour() const { return accounts_->user(1); }
  QString shared() const { return root_->path() + "/gemeinsam"; }
  QString home() const { return root_->path() + "/opfer"; }
  // A private file of the victim: 0600 in their 0700 folder.
  QString victimFile(const QString& name, const QByteArray& bytes);
  // `user` makes the link `name` -> `target` in the shared folder.
  bool plant(const TestUser& user, const QString& name, const QString& target);

  // Created in init; cleanup resets root_ before accounts_, so the temporary tree goes first.
  std::unique_ptr<TestAccounts> accounts_;
  std::unique_ptr<QTemporaryDir> root_;
};

void OwnFilesTest::init() {
  accounts_ = std::make_unique<TestAccounts>("tvkog", "vn");
  // Without usable test accounts the test is skipped with the reason the accounts class gives, not
  // failed.
  if (!accounts_->ready()) QSKIP(TestAccounts::notReadyReason());
  root_ = std::make_unique<QTemporaryDir>();
  QVERIFY(root_->isValid());
  const QByteArray root = QFile::encodeName(root_->path());
  const QByteArray shared = QFile::encodeName(this->shared());
  const QByteArray home = QFile::encodeName(this->home());
  // 0755 on the root lets both test users traverse into the shared and home folders.
  QCOMPARE(::chmod(root.constData(), 0755), 0);
  QCOMPARE(::mkdir(shared.constData(), 0770), 0);
  // The shared folder is owned by root with the shared group, and 02770 sets setgid, so entries
  // made inside inherit that group. Only root and group members can enter it.
  QCOMPARE(::chown(shared.constData(), 0, accounts_->sharedGid()), 0);
  QCOMPARE(::chmod(shared.constData(), 02770), 0);
  // The victim's home is 0700 and owned by the victim, so the neighbour cannot reach the files
  // there, though a link may still name them.
  QCOMPARE(::mkdir(home.constData(), 0700), 0);
  QCOMPARE(::chown(home.constData(), victim().uid, victim().gid), 0);
}

void OwnFilesTest::cleanup() {
  root_.reset();
  accounts_.reset();
}

// Returns an empty string if chown or chmod fails; every caller verifies the result is non-empty.
QString OwnFilesTest::victimFile(const QString& name, const QByteArray& bytes) {
  const QString path = home() + "/" + name;
  WriteText(path, bytes);
  const QByteArray native = QFile::encodeName(path);
  if (::chown(native.constData(), victim().uid, victim().gid) != 0 ||
      ::chmod(native.constData(), 0600) != 0)
    return QString();
  return path;
}

// RunAs yields the child's exit status; the lambda maps a successful symlink to 0, so true means
// the link exists.
bool OwnFilesTest::plant(const TestUser& user, const QString& name, const QString& target) {
  const std::string link = QFile::encodeName(shared() + "/" + name).toStdString();
  const std::string to = QFile::encodeName(target).toStdString();
  // The child only calls symlink and _exit: safe after fork in a threaded
  // process.
  return RunAs(user, accounts_->sharedGid(),
               [&] { return ::symlink(to.c_str(), link.c_str()) == 0 ? 0 : 1; }) == 0;
}

void OwnFilesTest::settingsBehindAPlantedLinkAreNeitherReadNorWritten() {
  // The secret looks like a settings file. Had it been read, the window would sit at 5,6 and
  // CheckBox12 would start checked.
  const QByteArray secret = "[Einstellungen]\nWin_X=5\nWin_Y=6\nNoPre=1\n";
  const QString notes = victimFile("notes.txt", secret);
  QVERIFY(!notes.isEmpty());
  QVERIFY(plant(neighbour(), "HTML.INI", notes));
  BoxRecorder boxes;
  {
    ScopedCurrentDir cd(shared());
    ActAs asVictim(victim(), accounts_->sharedGid());
    MainWindow window;
    window.setMessageBoxes(boxes);
    // Creation still succeeds; the refused settings only mean the defaults are used.
    QVERIFY(window.FormCreate());
    // The defaults, not the victim's file: design position, NoPre off.
    QCOMPARE(window.pos(), QPoint(194, 103));
    QVERIFY(!window.checkBox(12)->isChecked());
    // Exactly one box is raised while the window is created.
    QCOMPARE(boxes.boxes.size(), 1);
    window.show();
    QVERIFY(window.close());
  }
  // Said once, at the start; the close wrote nothing and said nothing more.
  QCOMPARE(boxes.boxes.size(), 1);
  // The expected message names the canonical folder path, so a symlinked temp location still
  // compares equal.
  const QString ini = QDir(shared()).canonicalPath() + "/HTML.INI";
  QCOMPARE(boxes.boxes[0].title, QString("Fehler"));
  QCOMPARE(boxes.boxes[0].text, Text(trelvik::gui::texts::kOwnFileLinkRefused)
                                    .arg(Text(trelvik::gui::texts::kSettingsNotUsed), ini));
  // Checks a literal fragment of the German wording independently of the text constant.
  QVERIFY(boxes.boxes[0].text.contains("weder Ihnen noch dem Eigentümer ihres Ziels"));
  // The victim's file is unchanged, no settings file appeared beside the link, and the link was
  // not replaced.
  QCOMPARE(ReadText(notes), secret);
  QCOMPARE(Entries(shared()), QStringList{"HTML.INI"});
  QVERIFY(QFileInfo(shared() + "/HTML.INI").isSymLink());
}

void OwnFilesTest::previewBehindAPlantedLinkIsNotWritten() {
  const QString diary = victimFile("diary.txt", "Liebes Tagebuch\n");
  QVERIFY(!diary.isEmpty());
  // tmphtml1.htm is the file BitBtn1 writes, so the first click must be refused.
  QVERIFY(plant(neighbour(), "tmphtml1.htm", diary));
  BoxRecorder boxes;
  QStringList opened;
  {
    ActAs asVictim(victim(), accounts_->sharedGid());
    QWidget owner;
    ResultDialog dialog(&owner, shared() + "/");
    dialog.setMessageBoxes(boxes);
    // Records each path instead of launching a viewer and returns a default result.
    dialog.setPreviewOpener([&](const QString& path) {
      opened << path;
      return PreviewOpenResult{};
    });
    dialog.setTexts(Review("<p>alt</p>", "<p>neu</p>"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    // The right text's file is no link: written and opened as ever.
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  }
  const QString file1 = shared() + "/tmphtml1.htm";
  QCOMPARE(boxes.boxes.size(), 1);
  QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
  QCOMPARE(boxes.boxes[0].text, Text(trelvik::gui::texts::kOwnFileLinkRefused)
                                    .arg(Text(trelvik::gui::texts::kPreviewNotWritten), file1));
  // The refused file is never opened; only the right text's file reaches the opener.
  QCOMPARE(opened, QStringList{shared() + "/tmphtml2.htm"});
  QCOMPARE(ReadText(diary), QByteArray("Liebes Tagebuch\n"));
  QCOMPARE(ReadText(shared() + "/tmphtml2.htm"), QByteArray("<p>neu</p>"));
  QVERIFY(QFileInfo(file1).isSymLink());
  QCOMPARE(Entries(shared()), (QStringList{"tmphtml1.htm", "tmphtml2.htm"}));
}

// Here the victim planted the link, so the program follows it and shows no box.
void OwnFilesTest::previewThroughTheUsersOwnLinkIsWritten() {
  const QString preview = victimFile("vorschau.htm", "alt");
  QVERIFY(!preview.isEmpty());
  QVERIFY(plant(victim(), "tmphtml1.htm", preview));
  BoxRecorder boxes;
  QStringList opened;
  {
    ActAs asVictim(victim(), accounts_->sharedGid());
    QWidget owner;
    ResultDialog dialog(&owner, shared() + "/");
    dialog.setMessageBoxes(boxes);
    dialog.setPreviewOpener([&](const QString& path) {
      opened << path;
      return PreviewOpenResult{};
    });
    dialog.setTexts(Review("<p>links</p>", "<p>rechts</p>"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  }
  QVERIFY(boxes.boxes.isEmpty());
  QCOMPARE(opened, QStringList{shared() + "/tmphtml1.htm"});
  QCOMPARE(ReadText(preview), QByteArray("<p>links</p>"));
  QVERIFY(QFileInfo(shared() + "/tmphtml1.htm").isSymLink());
  // The owner is still the victim because the content went through the link into the existing file
  // rather than replacing it.
  QCOMPARE(QFileInfo(preview).ownerId(), victim().uid);
  // Only the target file is in the home folder, so nothing extra was created next to it.
  QCOMPARE(Entries(home()), QStringList{"vorschau.htm"});
}

QTEST_MAIN(OwnFilesTest)
#include "own_files_test.moc"
