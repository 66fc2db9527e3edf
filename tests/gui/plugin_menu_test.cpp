// The plug-in menu addin1 and its button, with real plug-ins.
#include "gui/plugin_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "gui/plugin_controller.h"
#include "plugin_gui_fixture.h"
#include "plugins/plugin_host.h"

using trelvik::gui::PluginController;
using trelvik::gui::PluginMenu;
using trelvik::testing::PluginTestDir;
using trelvik::testing::PointerText;
using trelvik::testing::StandInMainWindow;

namespace {

QStringList Log(const PluginTestDir& dir) {
  QStringList lines;
  for (const std::string& line : dir.Log()) lines << QString::fromStdString(line);
  return lines;
}

}  // namespace

class PluginMenuTest : public QObject {
  Q_OBJECT

 private slots:
  // The files are added as PLUGIN02, PLUGIN03 and plugin01, yet the item of plugin01.so comes
  // first. tp_nomenu adds no item, and each item's data is its position among the plug-in items.
  void itemsInTableOrderThenSeparatorAndPluginList() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN02.so");
    dir.Add("tp_nomenu", "PLUGIN03.so");
    dir.Add("tp_cpp", "plugin01.so");
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    const QList<QAction*> actions = controller.menu().menu()->actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QString("C++-Befehl"));
    QCOMPARE(actions[0]->statusTip(), QString("C++-Hinweis"));
    QCOMPARE(actions[0]->data().toInt(), 0);
    QCOMPARE(actions[1]->text(), QString("Befehl von PLUGIN02.so"));
    QCOMPARE(actions[1]->statusTip(), QString("Hinweis von PLUGIN02.so"));
    QCOMPARE(actions[1]->data().toInt(), 1);
    QCOMPARE(actions[1]->toolTip(), QString("Hinweis von PLUGIN02.so"));
    // With tooltips turned on, each plug-in item's hint is also shown as its tooltip, as well as
    // its status tip.
    QVERIFY(controller.menu().menu()->toolTipsVisible());
    QVERIFY(actions[2]->isSeparator());
    QCOMPARE(actions[3]->text(), QString("Installierte PlugIns..."));
    QCOMPARE(actions[3]->statusTip(), QString("Informationen über installierte PlugIns"));
    // The list item carries kPluginListTag instead of a plug-in position, so choosing it reaches
    // no plug-in.
    QCOMPARE(actions[3]->data().toInt(), PluginMenu::kPluginListTag);
    QVERIFY(main.button2->isVisible());
  }

  // A plug-in with no menu item still leaves the separator, the plug-in list and the visible
  // button.
  void pluginWithoutMenuStillShowsButtonAndPluginList() {
    PluginTestDir dir;
    dir.Add("tp_empty", "PLUGIN01.so");
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    const QList<QAction*> actions = controller.menu().menu()->actions();
    QCOMPARE(actions.size(), 2);
    QVERIFY(actions[0]->isSeparator());
    QCOMPARE(actions[1]->text(), QString("Installierte PlugIns..."));
    QVERIFY(main.button2->isVisible());
  }

  // Both plug-ins are the same tp_full build, so the single _DoMenuClick line, with the window
  // handle and the ini path, shows that the item reaches PLUGIN02.so and nothing else.
  void choosingAnItemCallsThatPluginAlone() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    dir.Add("tp_full", "PLUGIN02.so");
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    dir.ClearLog();
    controller.menu().menu()->actions()[1]->trigger();
    QCOMPARE(Log(dir),
             QStringList{QString::fromStdString("PLUGIN02.so _DoMenuClick " +
                                                PointerText(main.handle()) + " " + dir.iniPath())});
  }

  void pluginListItemOpensTheDialogAndCallsNoPlugin() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    dir.ClearLog();
    QString shownName;
    QPoint shownAt;
    int shownRows = -1;
    // The dialog opens modally inside trigger(), so a zero-time single shot runs within its event
    // loop, records what is shown and closes it. If no modal widget appears, the recorded values
    // keep their defaults and the comparisons below fail.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      shownName = modal->objectName();
      shownAt = modal->pos();
      shownRows = modal->findChild<QTableWidget*>("StringGrid1")->rowCount();
      modal->close();
    });
    controller.menu().menu()->actions().last()->trigger();
    QCOMPARE(shownName, QString("DLLList"));
    QCOMPARE(shownAt, QPoint(192, 108));
    QCOMPARE(shownRows, 1);
    for (const QString& line : Log(dir)) QVERIFY2(!line.contains("_DoMenuClick"), qPrintable(line));
  }

  // A left click opens the menu at (10, 5) from the button's corner; a context-menu event opens it
  // exactly at the pointer.
  void buttonPopsTheMenuUpOffItsCornerOrAtThePointer() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    QMenu* addin1 = controller.menu().menu();

    QTest::mouseClick(main.button2, Qt::LeftButton);
    QVERIFY(addin1->isVisible());
    QCOMPARE(addin1->pos(), main.button2->mapToGlobal(QPoint(10, 5)));
    addin1->hide();

    const QPoint pointer(60, 12);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, pointer,
                                 main.button2->mapToGlobal(pointer));
    QApplication::sendEvent(main.button2, &rightClick);
    QVERIFY(addin1->isVisible());
    QCOMPARE(addin1->pos(), main.button2->mapToGlobal(pointer));
    addin1->hide();
  }

  void atMostNinetyEightPluginItems() {
    PluginTestDir dir;
    const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Two characters from the 36-character set give 100 distinct names; for example, i = 99 gives
    // chars[2] and chars[27], which is PLUGIN2R.
    for (std::size_t i = 0; i < 100; ++i) {
      dir.Add("tp_cpp", std::string("PLUGIN") + chars[i / 36] + chars[i % 36] + ".so");
    }
    StandInMainWindow main;
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    // All 100 plug-ins load, but the menu is capped: plug-in items at positions 0 to 97, the
    // separator at 98 and the list item at 99, which makes kMaxItems 100 actions in all.
    QCOMPARE(controller.host().PluginCount(), 100);
    const QList<QAction*> actions = controller.menu().menu()->actions();
    QCOMPARE(actions.size(), PluginMenu::kMaxItems);
    QCOMPARE(actions[97]->data().toInt(), 97);
    QVERIFY(actions[98]->isSeparator());
    QCOMPARE(actions[99]->text(), QString("Installierte PlugIns..."));
  }

  void highlightedItemShowsItsHintInTheStatusBar() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    QMainWindow window;
    // statusBar() creates the status bar, so there is a target for the status tips.
    window.statusBar();
    window.show();
    PluginController controller(&window, false, dir.iniPath());
    controller.Startup(dir.path());
    const QList<QAction*> actions = controller.menu().menu()->actions();
    // What the menu does when the pointer rests on an item.
    actions[0]->showStatusText();
    QCOMPARE(window.statusBar()->currentMessage(), QString("Hinweis von PLUGIN01.so"));
    actions[2]->showStatusText();
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("Informationen über installierte PlugIns"));
  }

  // A menu already named addin1 under the window is taken over rather than a new one being made;
  // shutdown empties it but leaves the menu itself in place.
  void existingMenuOfTheWindowIsUsed() {
    PluginTestDir dir;
    dir.Add("tp_full", "PLUGIN01.so");
    StandInMainWindow main;
    auto* designed = new QMenu(&main.window);
    designed->setObjectName("addin1");
    PluginController controller(&main.window, false, dir.iniPath());
    controller.Startup(dir.path());
    QCOMPARE(controller.menu().menu(), designed);
    QCOMPARE(designed->actions().size(), 3);
    controller.Shutdown();
    QVERIFY(designed->actions().isEmpty());
  }
};

QTEST_MAIN(PluginMenuTest)
#include "plugin_menu_test.moc"
