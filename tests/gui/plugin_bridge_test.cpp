// The plug-in hooks of the main window, end to end with real plug-ins.
#include "gui/plugin_bridge.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include "plugin_gui_fixture.h"
#include "trelvik_version.h"

using trelvik::testing::PluginTestDir;
using trelvik::testing::PointerText;
using trelvik::testing::StandInMainWindow;

namespace {

// Separators become "-" and every other action gives its text, so a menu's whole layout can be
// compared with one QStringList literal.
QStringList Captions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* action : menu->actions())
    captions << (action->isSeparator() ? "-" : action->text());
  return captions;
}

// Turns the plug-ins' call log into a QStringList so it can be compared against an expected list
// of lines in one QCOMPARE.
QStringList Log(const PluginTestDir& dir) {
  QStringList lines;
  for (const std::string& line : dir.Log()) lines << QString::fromStdString(line);
  return lines;
}

}  // namespace

class PluginBridgeTest : public QObject {
  Q_OBJECT

 private slots:
  // Drives one plug-in through start-up, first activation, the close check and shutdown.
  // `expected` is only ever appended to, so each comparison checks the whole log from the start
  // and not just the newest calls.
  void wholeLifeOfOnePlugin() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    StandInMainWindow main;
    trelvik::gui::PluginsStartup(&main.window, false, dir.path(), dir.iniPath());

    // The argument text logged by _DoCreate, _DoFirstActivate, _DoCanClose and _DoClose: the
    // window handle as PointerText renders it, then "0", then the ini path, joined by single
    // spaces.
    const QString args = QString::fromStdString(PointerText(main.handle()) + " 0 " + dir.iniPath());
    QStringList expected = {"PLUGIN01.so _InformProgrammName Trelvik",
                            "PLUGIN01.so _InformProgrammInternalName HTML",
                            "PLUGIN01.so _InformProgrammVersion " TRELVIK_VERSION,
                            "PLUGIN01.so _InformProgrammArt 1",
                            "PLUGIN01.so _InformPlugInRevision 1 2",
                            "PLUGIN01.so _GetDLLMenu 1 1",
                            "PLUGIN01.so _DoCreate " + args};
    QCOMPARE(Log(dir), expected);
    QVERIFY(main.button2->isVisible());
    auto* addin1 = main.window.findChild<QMenu*>("addin1");
    QVERIFY(addin1 != nullptr);
    QCOMPARE(Captions(addin1),
             QStringList({"Befehl von PLUGIN01.so", "-", "Installierte PlugIns..."}));

    // Switching away and back again does not repeat the first activation.
    trelvik::gui::PluginsFirstActivate(&main.window);
    // The second call must reach no plug-in; the log compared below holds only one
    // _DoFirstActivate line.
    trelvik::gui::PluginsFirstActivate(&main.window);
    QVERIFY(trelvik::gui::PluginsCanClose(&main.window));
    // QPointer becomes null only when its QAction is destroyed, so keeping them shows that
    // shutdown deletes the plug-in's menu actions rather than just detaching them from addin1.
    QList<QPointer<QAction>> items;
    for (QAction* action : addin1->actions()) items << action;
    trelvik::gui::PluginsShutdown(&main.window);
    expected << "PLUGIN01.so _DoFirstActivate " + args << "PLUGIN01.so _DoCanClose " + args
             << "PLUGIN01.so _DoClose " + args << "PLUGIN01.so freed";
    QCOMPARE(Log(dir), expected);
    QVERIFY(addin1->actions().isEmpty());
    for (const QPointer<QAction>& item : items) QVERIFY(item.isNull());

    // After the shutdown no plug-in is called again.
    trelvik::gui::PluginsShutdown(&main.window);
    QVERIFY(trelvik::gui::PluginsCanClose(&main.window));
    QCOMPARE(Log(dir), expected);
  }

  // tp_refuse answers the close check with a refusal. ClearLog drops the start-up calls, so only
  // the close checks are counted; each check asks the plug-in again, and two checks give exactly
  // two _DoCanClose lines.
  void refusedCloseKeepsThePluginsAndAsksAgain() {
    PluginTestDir dir;
    dir.Add("tp_refuse", "PLUGIN01.so");
    StandInMainWindow main;
    trelvik::gui::PluginsStartup(&main.window, false, dir.path(), dir.iniPath());
    dir.ClearLog();
    QVERIFY(!trelvik::gui::PluginsCanClose(&main.window));
    QVERIFY(!trelvik::gui::PluginsCanClose(&main.window));
    const QStringList log = Log(dir);
    QCOMPARE(log.size(), 2);
    QVERIFY(log[0].startsWith("PLUGIN01.so _DoCanClose "));
    QVERIFY(log[1].startsWith("PLUGIN01.so _DoCanClose "));
  }

  // Two ways for the host to have nothing to do: disabled by the flag even though a plug-in file
  // is present, or enabled but with an empty directory.
  void disabledHostLeavesEverythingAlone_data() {
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("withPlugin");
    QTest::newRow("noDLL=1 with a plug-in") << true << true;
    QTest::newRow("no plug-in file") << false << false;
  }
  // In both rows every hook runs without calling a plug-in: Button2 stays hidden, addin1 is either
  // absent or empty, the close check agrees, and the log stays empty.
  void disabledHostLeavesEverythingAlone() {
    QFETCH(bool, disabled);
    QFETCH(bool, withPlugin);
    PluginTestDir dir;
    if (withPlugin) dir.Add("tp_refuse", "PLUGIN01.so");
    StandInMainWindow main;
    trelvik::gui::PluginsStartup(&main.window, disabled, dir.path(), dir.iniPath());
    trelvik::gui::PluginsFirstActivate(&main.window);
    QVERIFY(!main.button2->isVisible());
    auto* addin1 = main.window.findChild<QMenu*>("addin1");
    QVERIFY(addin1 == nullptr || addin1->actions().isEmpty());
    QVERIFY(trelvik::gui::PluginsCanClose(&main.window));
    trelvik::gui::PluginsShutdown(&main.window);
    QVERIFY(dir.Log().empty());
  }

  // Hooks called on a window that never went through PluginsStartup must neither fail nor refuse
  // the close nor show the button.
  void hooksBeforeStartUpDoNothing() {
    StandInMainWindow main;
    trelvik::gui::PluginsFirstActivate(&main.window);
    QVERIFY(trelvik::gui::PluginsCanClose(&main.window));
    trelvik::gui::PluginsShutdown(&main.window);
    QVERIFY(!main.button2->isVisible());
  }
};

QTEST_MAIN(PluginBridgeTest)
#include "plugin_bridge_test.moc"
