// Start-up and shutdown of the main window with HTML.INI in the start
// directory: defaults, saved options and position, noDLL, the
// common-controls question, and the close that writes six keys (or nothing
// when it is refused).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/settings.h"
#include "gui/main_window.h"
#include "gui_test_support.h"

using trelvik::gui::MainWindow;
using trelvik::testing::BoxRecorder;
using trelvik::testing::ReadText;
using trelvik::testing::ScopedCurrentDir;
using trelvik::testing::WriteText;

// Each slot runs MainWindow in a temporary start directory that ScopedCurrentDir makes current, so
// HTML.INI is read from and written to that directory. FormCreate does the start-up work and
// returns false when the program is to stop; close() asks whether the window may close and, if so,
// writes the settings.
class StartupSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartWithoutSettingsFile();
  void savedOptionsAndPosition_data();
  void savedOptionsAndPosition();
  void noDllOnlyOneDisablesPlugins();
  void startFromAnotherDirectoryUsesItsFile();
  void refusedCloseWritesNothing();
  void closeKeepsOtherLinesOfTheFile();
  void veryLongStartDirectory();
  void unreadableSettingsFileGivesDefaults();
  void removedStartDirectoryWritesNothing();
  void comCtlQuestion_data();
  void comCtlQuestion();
  void comCtlQuestionIsNotAskedWhenSilencedOrCurrent();
  void comCtlQuestionShowsItsOwnCaptions();
  void firstActivationIsNotedOnce();
};

// With no HTML.INI, the window uses its design position and size and its default options, and
// start-up creates no file. The first close then writes the section with the six keys in a fixed
// order and "\n" line endings.
void StartupSettingsTest::firstStartWithoutSettingsFile() {
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.FormCreate());
  // Compared with canonicalPath, so the start directory is checked with symbolic links resolved.
  // It ends in "/", and iniPath is that directory with HTML.INI added.
  QCOMPARE(QString::fromStdString(window.startDir()), QDir(dir.path()).canonicalPath() + "/");
  QCOMPARE(QString::fromStdString(window.iniPath()),
           QDir(dir.path()).canonicalPath() + "/HTML.INI");
  QCOMPARE(window.pos(), QPoint(194, 103));
  QCOMPARE(window.size(), QSize(473, 487));
  // Checkbox 9 stands for Backup, 3 for Vorschau, 10 for NoComment and 12 for NoPre, as the keys
  // written at close show; only Backup and Vorschau are checked by default.
  QVERIFY(window.checkBox(3)->isChecked());
  QVERIFY(window.checkBox(9)->isChecked());
  QVERIFY(!window.checkBox(10)->isChecked());
  QVERIFY(!window.checkBox(12)->isChecked());
  QVERIFY(!window.pluginsDisabled());
  QVERIFY(!QFile::exists(dir.filePath("HTML.INI")));  // start-up writes nothing

  window.show();
  QVERIFY(window.close());
  QCOMPARE(ReadText(dir.filePath("HTML.INI")),
           QByteArray("[Einstellungen]\nWin_X=194\nWin_Y=103\nBackup=1\nVorschau=1\n"
                      "NoComment=0\nNoPre=0\n"));
}

void StartupSettingsTest::savedOptionsAndPosition_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<QString>("options");  // CheckBox9, 3, 10, 12 as x / .
  // Any non-zero value checks its box: Backup=5 gives x, Vorschau=0 gives '.', NoComment=-3 gives
  // x and NoPre=1 gives x, hence "x.xx".
  QTest::newRow("Backup=5 checks the box")
      << QByteArray("[Einstellungen]\nBackup=5\nVorschau=0\nNoComment=-3\nNoPre=1\n")
      << QPoint(194, 103) << "x.xx";
  // Section and key names match in any case, CRLF line endings are accepted, and blanks around a
  // value are dropped, so " 30 " reads as 30. Vorschau is absent and keeps its default.
  QTest::newRow("position, names in other case")
      << QByteArray("[EINSTELLUNGEN]\r\nwin_x=40\r\nWIN_Y= 30 \r\nbackup=0\r\n") << QPoint(40, 30)
      << ".x..";
  // Win_X=+7 is taken as 7, but Win_Y=-1 leaves the design top of 103.
  QTest::newRow("only the left edge saved")
      << QByteArray("[Einstellungen]\nWin_X=+7\nWin_Y=-1\n") << QPoint(7, 103) << "xx..";
  // A value is read as far as it is a number: "-0" gives 0 and "12abc" gives 12, while "abc" gives
  // no number and so clears Vorschau.
  QTest::newRow("-0 and 12abc read as numbers")
      << QByteArray("[Einstellungen]\nWin_X=-0\nWin_Y=12abc\nVorschau=abc\n") << QPoint(0, 12)
      << "x...";
  QTest::newRow("a position off every screen keeps the design position")
      << QByteArray("[Einstellungen]\nWin_X=99999999999\nWin_Y=99999999999\n") << QPoint(194, 103)
      << "xx..";
}

void StartupSettingsTest::savedOptionsAndPosition() {
  QFETCH(QByteArray, ini);
  QFETCH(QPoint, position);
  QFETCH(QString, options);
  QTemporaryDir dir;
  WriteText(dir.filePath("HTML.INI"), ini);
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.FormCreate());
  QCOMPARE(window.pos(), position);
  QString shown;
  // Builds the checkbox string in the column's order: 9, 3, 10, 12.
  for (int number : {9, 3, 10, 12}) shown += window.checkBox(number)->isChecked() ? "x" : ".";
  QCOMPARE(shown, options);
}

// Only 1, also with blanks around it, disables the plug-ins; 0, 2 and 5 leave them on. Each value
// gets a fresh directory and window.
void StartupSettingsTest::noDllOnlyOneDisablesPlugins() {
  for (const auto& [value, disabled] :
       {std::pair{"1", true}, {"5", false}, {"0", false}, {" 1 ", true}, {"2", false}}) {
    QTemporaryDir dir;
    WriteText(dir.filePath("HTML.INI"), QByteArray("[Einstellungen]\nnoDLL=") + value + "\n");
    ScopedCurrentDir cd(dir.path());
    MainWindow window;
    QVERIFY(window.FormCreate());
    QCOMPARE(window.pluginsDisabled(), disabled);
  }
}

// The window reads only the file in the current directory: second's NoPre=0 and NoComment=1 decide
// the boxes. Its Backup=0 is written back there at close, while first's file stays byte for byte
// as it was.
void StartupSettingsTest::startFromAnotherDirectoryUsesItsFile() {
  QTemporaryDir first;
  QTemporaryDir second;
  WriteText(first.filePath("HTML.INI"), "[Einstellungen]\nNoPre=1\n");
  WriteText(second.filePath("HTML.INI"), "[Einstellungen]\nNoPre=0\nNoComment=1\n");
  {
    ScopedCurrentDir cd(second.path());
    MainWindow window;
    QVERIFY(window.FormCreate());
    QVERIFY(!window.checkBox(12)->isChecked());
    QVERIFY(window.checkBox(10)->isChecked());
    window.checkBox(9)->setChecked(false);
    window.show();
    QVERIFY(window.close());
  }
  QCOMPARE(ReadText(first.filePath("HTML.INI")), QByteArray("[Einstellungen]\nNoPre=1\n"));
  QVERIFY(ReadText(second.filePath("HTML.INI")).contains("Backup=0\n"));
}

// The hook stands in for the close query: while it answers false, close() fails, the window stays
// shown and nothing is written. Each close() calls the hook once more, and once it agrees, the
// current checkbox state is saved.
void StartupSettingsTest::refusedCloseWritesNothing() {
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.FormCreate());
  int asked = 0;
  bool allow = false;
  window.setCloseQueryHook([&] {
    ++asked;
    return allow;
  });
  window.show();
  QVERIFY(!window.close());
  QVERIFY(window.isVisible());
  QVERIFY(!QFile::exists(dir.filePath("HTML.INI")));
  QVERIFY(!window.close());
  QCOMPARE(asked, 2);  // every request asks again
  QVERIFY(!QFile::exists(dir.filePath("HTML.INI")));

  allow = true;
  window.checkBox(12)->setChecked(true);
  QVERIFY(window.close());
  QCOMPARE(asked, 3);
  QVERIFY(ReadText(dir.filePath("HTML.INI")).contains("NoPre=1\n"));
}

// Closing rewrites only its six keys inside the section: Win_X=20 is updated where it stands, the
// missing keys go at the end of the section before its blank line, and comments, unknown keys,
// other sections and the CRLF endings are kept.
void StartupSettingsTest::closeKeepsOtherLinesOfTheFile() {
  QTemporaryDir dir;
  const QByteArray before =
      "; von Hand\r\n[Einstellungen]\r\nComCtlWarning=0\r\nnoDLL=2\r\nWin_X=20\r\n\r\n"
      "[PlugIn01]\r\nFarbe=blau\r\n";
  WriteText(dir.filePath("HTML.INI"), before);
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.FormCreate());
  window.show();
  QVERIFY(window.close());
  QCOMPARE(ReadText(dir.filePath("HTML.INI")),
           QByteArray("; von Hand\r\n[Einstellungen]\r\nComCtlWarning=0\r\nnoDLL=2\r\n"
                      "Win_X=20\r\nWin_Y=103\r\nBackup=1\r\nVorschau=1\r\nNoComment=0\r\n"
                      "NoPre=0\r\n\r\n[PlugIn01]\r\nFarbe=blau\r\n"));
}

// Seven folders of 45 characters add 322 characters to the path. The file there must still be read
// (Backup=0 clears box 9) and written at close (Win_X=194).
void StartupSettingsTest::veryLongStartDirectory() {
  QTemporaryDir dir;
  QString deep = dir.path();
  for (int i = 0; i < 7; ++i) deep += "/" + QString(45, QChar('a' + i));
  QVERIFY(QDir().mkpath(deep));
  QVERIFY(deep.size() > 300);
  WriteText(deep + "/HTML.INI", "[Einstellungen]\nBackup=0\n");
  WriteText(deep + "/seite.htm", "<p>");
  ScopedCurrentDir cd(deep);
  MainWindow window;
  QVERIFY(window.FormCreate());
  QVERIFY(window.startDir().size() > 300);
  QVERIFY(!window.checkBox(9)->isChecked());
  window.show();
  QVERIFY(window.close());
  QVERIFY(ReadText(deep + "/HTML.INI").contains("Win_X=194\n"));
}

void StartupSettingsTest::unreadableSettingsFileGivesDefaults() {
  QTemporaryDir dir;
  // Binary junk with a NUL: read as far as it makes sense, never a crash.
  QByteArray junk;
  // 5000 bytes from (i * 131) % 256, starting with a NUL byte at i = 0.
  for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 131) % 256);
  WriteText(dir.filePath("HTML.INI"), junk);
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.FormCreate());
  QVERIFY(window.checkBox(9)->isChecked());
  QCOMPARE(window.pos(), QPoint(194, 103));
  window.show();
  QVERIFY(window.close());
  // The junk is kept; the settings follow it.
  QVERIFY(ReadText(dir.filePath("HTML.INI")).startsWith(junk));
}

// The current directory is removed after entering it, so there is no start directory. iniPath is
// empty, the defaults apply, the close still succeeds, and nothing is written into the parent
// folder.
void StartupSettingsTest::removedStartDirectoryWritesNothing() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("weg"));
  ScopedCurrentDir cd(dir.filePath("weg"));
  QVERIFY(QDir(dir.path()).rmdir("weg"));
  MainWindow window;
  QVERIFY(window.FormCreate());
  QVERIFY(window.iniPath().empty());
  QVERIFY(window.checkBox(9)->isChecked());
  window.show();
  QVERIFY(window.close());
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
           QStringList());
}

// Per answer to the COMCTL32.DLL question: whether FormCreate carries on, and what HTML.INI holds
// afterwards (empty means nothing written). Only Ignorieren writes anything, namely
// ComCtlWarning=0.
void StartupSettingsTest::comCtlQuestion_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("goesOn");
  QTest::addColumn<QByteArray>("iniAfter");
  QTest::newRow("Ja") << static_cast<int>(QMessageBox::Yes) << true << QByteArray();
  QTest::newRow("Nein") << static_cast<int>(QMessageBox::No) << false << QByteArray();
  QTest::newRow("Ignorieren") << static_cast<int>(QMessageBox::Ignore) << true
                              << QByteArray("[Einstellungen]\nComCtlWarning=0\n");
}

void StartupSettingsTest::comCtlQuestion() {
  QFETCH(int, answer);
  QFETCH(bool, goesOn);
  QFETCH(QByteArray, iniAfter);
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  // Gives every box the chosen answer instead of showing it and records each request in
  // boxes.boxes.
  BoxRecorder boxes(static_cast<QMessageBox::StandardButton>(answer));
  {
    MainWindow window;
    window.setMessageBoxes(boxes);
    // Version 4.71 counts as outdated and triggers the question; 4.72 does not, as the next test
    // shows.
    window.setComCtlVersion({4, 71});
    QCOMPARE(window.FormCreate(), goesOn);
    QCOMPARE(boxes.boxes.size(), 1);
    const trelvik::gui::MessageBoxRequest& box = boxes.boxes.first();
    QCOMPARE(box.title, QString("Bestätigung"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore);
    QVERIFY(
        box.text.startsWith("Auf Ihrem Computer ist eine veraltete Version der Datei "
                            "COMCTL32.DLL installiert."));
    QVERIFY(
        box.text.contains("(\"Ignorieren\" bewirkt, daß beim nächsten Start diese Meldung "
                          "nicht erneut angezeigt wird)?\n\nÜbrigens: "));
    // "&Nein" ends the program before anything else: no plug-ins, nothing
    // written, not even at close.
    if (!goesOn) QVERIFY(window.close());
  }
  // Checked after the window is gone, so anything written at close would show up here too.
  QCOMPARE(ReadText(dir.filePath("HTML.INI")), iniAfter);
  if (answer == QMessageBox::Ignore) {
    // The next start does not ask again, whatever the version.
    MainWindow again;
    again.setMessageBoxes(boxes);
    // A {0, 0} version would be outdated, yet with ComCtlWarning=0 saved no second box is
    // recorded.
    again.setComCtlVersion({0, 0});
    QVERIFY(again.FormCreate());
    QCOMPARE(boxes.boxes.size(), 1);
  }
}

// The recorder answers No, which makes FormCreate return false. So each QVERIFY below shows that
// no question was asked: because the file silences it (ComCtlWarning=0 or 2) or because the
// version is at least 4.72.
void StartupSettingsTest::comCtlQuestionIsNotAskedWhenSilencedOrCurrent() {
  BoxRecorder boxes(QMessageBox::No);
  struct Case {
    QByteArray ini;
    trelvik::app::ComCtlVersion version;
  } cases[] = {
      {"[Einstellungen]\nComCtlWarning=0\n", {0, 0}},
      {"[Einstellungen]\nComCtlWarning=2\n", {3, 0}},
      {"", {4, 72}},
      {"", {6, 0}},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    if (!c.ini.isEmpty()) WriteText(dir.filePath("HTML.INI"), c.ini);
    ScopedCurrentDir cd(dir.path());
    MainWindow window;
    window.setMessageBoxes(boxes);
    window.setComCtlVersion(c.version);
    QVERIFY(window.FormCreate());
  }
  // The toolkit's own version never counts as outdated.
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.setMessageBoxes(boxes);
  // Without setComCtlVersion the window uses the toolkit's own version.
  QVERIFY(window.FormCreate());
  QCOMPARE(boxes.boxes.size(), 0);
}

// No recorder is set, so FormCreate shows a real modal box. The zero-timeout timer fires inside
// that box's event loop, reads the title and the captions, and presses Ignorieren.
void StartupSettingsTest::comCtlQuestionShowsItsOwnCaptions() {
  // The window keeps its boxes on screen: read the real box's captions and press
  // "&Ignorieren" like a user.
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  window.setComCtlVersion({4, 0});
  QStringList captions;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no modal box up, the lambda does nothing, and the comparisons below fail.
    if (!box) return;
    title = box->windowTitle();
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    box->button(QMessageBox::Ignore)->click();
  });
  QVERIFY(window.FormCreate());
  // Sorted because QMessageBox arranges the buttons according to the platform's layout.
  captions.sort();
  QCOMPARE(captions, QStringList({"&Ignorieren", "&Ja", "&Nein"}));
  QCOMPARE(title, QString("Bestätigung"));
  QCOMPARE(ReadText(dir.filePath("HTML.INI")), QByteArray("[Einstellungen]\nComCtlWarning=0\n"));
}

// The flag is set from construction on and survives FormCreate. Only the window's real activation
// after show() clears it, so start-up alone never counts as the first activation.
void StartupSettingsTest::firstActivationIsNotedOnce() {
  QTemporaryDir dir;
  ScopedCurrentDir cd(dir.path());
  MainWindow window;
  QVERIFY(window.firstActivatePending());
  QVERIFY(window.FormCreate());
  QVERIFY(window.firstActivatePending());
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QVERIFY(!window.firstActivatePending());
}

QTEST_MAIN(StartupSettingsTest)
#include "startup_settings_test.moc"
