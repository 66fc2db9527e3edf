// The plug-in host inside the real main window: start-up after the settings,
// noDLL, the first activation, a refused and an accepted close.
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "gui/main_window.h"
#include "plugin_gui_fixture.h"

using trelvik::gui::MainWindow;
using trelvik::testing::PluginTestDir;
using trelvik::testing::PointerText;

namespace {

// Keeps only the first two space-separated fields, the file name and the call, and drops the
// arguments, which hold pointers and paths that change from run to run.
QStringList Calls(const PluginTestDir& dir) {
  QStringList calls;
  for (const std::string& line : dir.Log()) {
    const QString text = QString::fromStdString(line);
    calls << text.section(' ', 0, 1);
  }
  return calls;
}

// Reads the whole file into a string; a missing file gives an empty string, so the searches below
// simply find nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the window's start-up with `dir` as the current directory.
void Create(MainWindow& window, const PluginTestDir& dir) {
  // The current directory is restored afterwards, because FormCreate runs with the plug-in
  // directory as the current one; the _DoCreate line checked below names dir.path() + "HTML.INI"
  // as the ini path.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path()));
  window.setComCtlVersion({6, 0});
  QVERIFY(window.FormCreate());
  QDir::setCurrent(previous);
}

}  // namespace

class PluginMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Start-up runs the same call sequence as the bridge test. The first activation happens when the
  // window is first activated, and an accepted close runs the close check, the close, and the
  // unloading of the plug-in, in that order.
  void pluginsFollowTheWindowsLife() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    MainWindow window;
    Create(window, dir);
    QCOMPARE(
        Calls(dir),
        QStringList({"PLUGIN01.so _InformProgrammName", "PLUGIN01.so _InformProgrammInternalName",
                     "PLUGIN01.so _InformProgrammVersion", "PLUGIN01.so _InformProgrammArt",
                     "PLUGIN01.so _InformPlugInRevision", "PLUGIN01.so _GetDLLMenu",
                     "PLUGIN01.so _DoCreate"}));
    // dir.path() is joined directly to "HTML.INI", so the path must already end with a separator.
    QCOMPARE(dir.Log().back(),
             "PLUGIN01.so _DoCreate " + PointerText(&window) + " 0 " + dir.path() + "HTML.INI");
    auto* button2 = window.findChild<QPushButton*>("Button2");
    window.show();
    QVERIFY(button2->isVisible());
    // Three actions: the plug-in's command, a separator, and "Installierte PlugIns...".
    QCOMPARE(window.findChild<QMenu*>("addin1")->actions().size(), 3);

    dir.ClearLog();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Once the window is active, the first-activation flag has been used up; the log compared
    // after the close starts with _DoFirstActivate.
    QVERIFY(!window.firstActivatePending());
    QVERIFY(window.close());
    QCOMPARE(Calls(dir), QStringList({"PLUGIN01.so _DoFirstActivate", "PLUGIN01.so _DoCanClose",
                                      "PLUGIN01.so _DoClose", "PLUGIN01.so freed"}));
    QVERIFY(window.findChild<QMenu*>("addin1")->actions().isEmpty());
    // An accepted close writes the window settings, including Win_X, into the ini file.
    QVERIFY(ReadFile(dir.iniPath()).find("Win_X=") != std::string::npos);
  }

  // When the plug-in refuses, the window stays open, the plug-in stays loaded and is asked again
  // on every attempt, and no settings are written.
  void refusedCloseWritesNothingAndKeepsThePlugins() {
    PluginTestDir dir;
    dir.Add("tp_refuse", "PLUGIN01.so");
    MainWindow window;
    Create(window, dir);
    window.show();
    dir.ClearLog();
    QVERIFY(!window.close());
    QVERIFY(!window.close());
    QCOMPARE(Calls(dir), QStringList({"PLUGIN01.so _DoCanClose", "PLUGIN01.so _DoCanClose"}));
    QVERIFY(ReadFile(dir.iniPath()).find("Win_X=") == std::string::npos);
    QVERIFY(window.isVisible());
  }

  // Only the value "1" turns the host off; "2" and "0" both load the plug-in.
  void onlyNoDllOneSwitchesThePluginsOff_data() {
    QTest::addColumn<QString>("noDll");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("noDLL=1") << "1" << false;
    QTest::newRow("noDLL=2") << "2" << true;
    QTest::newRow("noDLL=0") << "0" << true;
  }
  void onlyNoDllOneSwitchesThePluginsOff() {
    QFETCH(QString, noDll);
    QFETCH(bool, loaded);
    PluginTestDir dir;
    dir.Add("tp_refuse", "PLUGIN01.so");
    // The ini file exists before Create, so the setting is already in place when start-up runs.
    dir.AddFile("HTML.INI", "[Einstellungen]\nnoDLL=" + noDll.toStdString() + "\n");
    MainWindow window;
    Create(window, dir);
    window.show();
    QCOMPARE(window.findChild<QPushButton*>("Button2")->isVisible(), loaded);
    QCOMPARE(dir.Log().empty(), !loaded);
    // A disabled host never refuses a close; the refusing plug-in does.
    QCOMPARE(window.close(), !loaded);
  }
};

QTEST_MAIN(PluginMainWindowTest)
#include "plugin_main_window_test.moc"
