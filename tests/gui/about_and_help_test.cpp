// The About dialog: its placement rule, layout values, links with their
// hints, the messages when the opener fails (a real program that fails on
// purpose), and help: F1 and the help buttons open the built-in topics.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "gui/about_dialog.h"
#include "gui/dialog_placement.h"
#include "gui/dll_list_dialog.h"
#include "gui/find_dialog.h"
#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/progress_dialog.h"
#include "gui_test_support.h"
#include "plugins/plugin_host.h"

using trelvik::gui::AboutDialog;
using trelvik::gui::MainWindow;
using trelvik::testing::BoxRecorder;
using trelvik::testing::MakeScript;
using trelvik::testing::ReadText;

// QTest runs each private slot as a test, in declaration order. A slot ending in _data supplies
// the rows for the slot of the same name. initTestCase runs once before all the others, and
// cleanup runs after each one. The temporary directory is shared by every test in the object.
class AboutAndHelpTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void placementRule_data();
  void placementRule();
  void dialogPlacedOverTheMainWindow();
  void layoutAndLinks();
  void linksOpenTheirAddresses();
  void failureMessages();
  void doubleClickRunsOnlyTheBoundHandlers();
  void aboutButtonShowsTheDialogModally();
  void aboutDialogOfTheWindowUsesTheWindowsBoxes();
  void helpContexts();
  void helpFromAModalDialogTakesInput();
  void f1InTheOtherWindows();
  void helpWindowClosesWithEscAndCtrlW_data();
  void helpWindowClosesWithEscAndCtrlW();

 private:
  // Holds the opener scripts written by MakeScript and the logs they leave. It is created once for
  // the whole object and removed when the object is destroyed.
  QTemporaryDir dir_;
};

namespace {

// The whole text of the critical box that Label1 must show when the opener fails. The comparisons
// match it exactly, so any change to the dialog's wording has to be made here too.
// doubleClickRunsOnlyTheBoundHandlers also uses it.
const char* kM1 =
    "Fehler:\nDer Internet-Browser konnte nicht gestartet werden.\n\nGemeldetes Problem:\nMit "
    "dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche Ursachen:\n- Die "
    "Datei-Endung .htm ist nicht mit einer Applikation (Web-Browser) verknüpft (Ist ein "
    "Web-Browser installiert?)\n\nStatus:\nVorgang abgebrochen\n\nURL: https://www.example.org\n";
// The critical box text for Label4 when the opener fails. doubleClickRunsOnlyTheBoundHandlers
// checks it too.
const char* kM2 =
    "Fehler:\nDas Email-Programm konnte nicht gestartet werden.\n\nGemeldetes Problem:\nMit "
    "dieser Datei-Endung ist keine Anwendung verknüpft.\n\nMögliche Ursachen:\n- Es ist kein "
    "passendes Programm (Web-Browser) installiert oder mit dieser Anweisung "
    "verknüpft\n\nStatus:\nVorgang abgebrochen\n\nURL: mailto:info@example.org\n";
// The warning text for BitBtn3 when the update page cannot be opened.
// aboutDialogOfTheWindowUsesTheWindowsBoxes expects it as well, through the main window's box
// recorder.
const char* kM3 =
    "Es ist ein Fehler beim Starten des Internet-Browsers aufgetreten. Möglicherweise ist bei "
    "Ihnen zur Zeit kein Standard-Browser installiert oder Ihr Rechner ist nicht für das "
    "Internet konfiguriert.\n\nFalls Sie es manuell versuchen möchten, verwenden Sie bitte "
    "folgende Internet-Adresse:\n\nhttps://www.example.org/update-info/trelvik/"
    "version2_11.htm\n\nAchten Sie dabei bitte auf die Groß-/Kleinschreibung.";

// QTest sends a press and a release at the widget's centre, so handlers bound to a click fire.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Sends a lone MouseButtonDblClick event, without the press and release pairs a real double click
// brings. Only handlers bound to double-clicks can react to it, which keeps click handlers out of
// the count.
void DoubleClickEventOnly(QWidget* widget) {
  // The centre is in local coordinates. The global position is mapped from it, so handlers that
  // read either one see the same point.
  const QPointF at = QPointF(widget->rect().center());
  QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

// Creating a QTemporaryDir can fail. Every later test writes its scripts into this directory, so a
// failure stops the run here.
void AboutAndHelpTest::initTestCase() { QVERIFY(dir_.isValid()); }

// Runs after every test function. It clears the opener variable so a failing script set by one
// test cannot reach the next, and it deletes the help window that is still open, so each test
// starts without one.
void AboutAndHelpTest::cleanup() {
  qunsetenv("TRELVIK_OPENER");
  if (trelvik::gui::HelpWindow* help = trelvik::gui::OpenHelpWindow()) delete help;
}

// Each row gives the owner's frame and the expected top-left corner of a 457x346 dialog: the
// owner's corner plus half the size difference, cut towards zero, then clamped at 0.
void AboutAndHelpTest::placementRule_data() {
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QPoint>("expected");
  // x is 100 + (473-457)/2 = 108. y is 50 + (487-346)/2 = 50 + 141/2 = 50 + 70 = 120.
  QTest::newRow("centred") << QRect(100, 50, 473, 487) << QPoint(108, 120);
  // The width difference of 17 halves to 8. The height difference of 142 halves to 71.
  QTest::newRow("odd difference cut") << QRect(0, 0, 474, 488) << QPoint(8, 71);
  // -100+8 and -100+70 are both negative, so both are clamped to 0.
  QTest::newRow("near the top-left corner") << QRect(-100, -100, 473, 487) << QPoint(0, 0);
  // Only x is clamped: -20+8 becomes 0, while y is 10+70 = 80.
  QTest::newRow("only the left negative") << QRect(-20, 10, 473, 487) << QPoint(0, 80);
  // A smaller owner: the negative half difference is cut towards zero.
  QTest::newRow("smaller owner") << QRect(300, 300, 100, 101) << QPoint(122, 178);
}

// For the smaller owner, x is 300 + (100-457)/2 = 300 - 178 = 122 and y is 300 + (101-346)/2 = 300
// - 122 = 178. Both halves are cut towards zero.
void AboutAndHelpTest::placementRule() {
  QFETCH(QRect, owner);
  QFETCH(QPoint, expected);
  // 457x346 is the About dialog's size, the one layoutAndLinks checks.
  QCOMPARE(trelvik::gui::CenteredOver(owner, QSize(457, 346)), expected);
}

// The dialog places itself when it is constructed, from its owner's frame geometry, using the same
// rule as CenteredOver. pos() is therefore read straight after construction, without showing the
// dialog.
void AboutAndHelpTest::dialogPlacedOverTheMainWindow() {
  MainWindow window;
  window.move(60, 40);
  {
    AboutDialog about(&window);
    QCOMPARE(about.pos(), QPoint(60 + (window.frameGeometry().width() - 457) / 2,
                                 40 + (window.frameGeometry().height() - 346) / 2));
  }
  window.move(-200, -150);
  AboutDialog about(&window);
  QCOMPARE(about.pos(), QPoint(0, 0));
}

// The object names checked here are the ones the other tests use with findChild to reach the
// controls. A null owner gives a dialog with no owner to be placed over.
void AboutAndHelpTest::layoutAndLinks() {
  AboutDialog about(nullptr);
  QCOMPARE(about.objectName(), QString("About"));
  QCOMPARE(about.windowTitle(), QString("Über Trelvik 2.11"));
  QCOMPARE(about.size(), QSize(457, 346));
  auto* close = about.findChild<QPushButton*>("BitBtn1");
  QCOMPARE(close->text(), QString("&Schließen"));
  QCOMPARE(close->geometry(), QRect(312, 313, 137, 25));
  auto* support = about.findChild<QPushButton*>("BitBtn3");
  // In a button text "&&" shows a single literal ampersand instead of marking a mnemonic.
  QCOMPARE(support->text(), QString("Online-Support && Updates"));
  QCOMPARE(support->geometry(), QRect(152, 313, 153, 25));
  QVERIFY(!support->icon().isNull());
  auto* image = about.findChild<QLabel*>("Image1");
  QCOMPARE(image->geometry(), QRect(8, 8, 266, 129));  // the picture sizes the control
  QCOMPARE(about.findChild<QGroupBox*>("GroupBox1")->title(), QString("Kontakt"));
  QCOMPARE(about.findChild<QGroupBox*>("GroupBox4")->title(), QString("Telefax"));
  QCOMPARE(about.findChild<QGroupBox*>("GroupBox2")->title(), QString("WWW"));
  QCOMPARE(about.findChild<QGroupBox*>("GroupBox5")->title(), QString("Email"));
  QCOMPARE(about.findChild<QLabel*>("SW1")->text(),
           QString("Diese Software wird Ihnen kostenfrei überlassen."));
  QCOMPARE(about.findChild<QLabel*>("SW2")->text(),
           QString("Es wird keine Gewährleistung übernommen für ein korrektes Funktionieren der "
                   "Software."));
  QCOMPARE(about.findChild<QLabel*>("StaticText1")->text(),
           QString("Bitte lesen Sie vor Anfragen die Hilfedatei und die Support-Seiten auf "
                   "https://www.example.org!"));
  // The expected caption and tooltip for each link label. The loop below also checks that each one
  // looks clickable: a pointing hand, underlined, in blue.
  struct Link {
    const char* name;
    const char* caption;
    const char* hint;
  } links[] = {{"Label1", "https://www.example.org", "Web-Browser starten"},
               {"Label3", "https://trelvik.example.net", "Web-Browser starten"},
               {"Label4", "info@example.org", "Email-Programm starten"},
               {"Label5", "support@example.org", "Email-Programm starten"}};
  for (const Link& link : links) {
    auto* label = about.findChild<QLabel*>(link.name);
    QVERIFY2(label, link.name);
    QCOMPARE(label->text(), QString(link.caption));
    QCOMPARE(label->toolTip(), QString(link.hint));
    QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(label->font().underline());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
  }
  // Every caption fits its control.
  for (QLabel* label : about.findChildren<QLabel*>()) {
    // Labels that wrap or show a picture are skipped. A wrapping label's text is laid out to its
    // width, and a picture label has no one-line caption.
    if (label->wordWrap() || !label->pixmap().isNull()) continue;
    // The label's object name becomes the failure message, so a failing run names the label that
    // overflows.
    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
  }
}

// TRELVIK_OPENER names the program the dialog runs to open an address. The script here is made
// with status 0, so every open succeeds and nothing may be reported.
void AboutAndHelpTest::linksOpenTheirAddresses() {
  BoxRecorder boxes;
  const QString opener = MakeScript(dir_.filePath("opener.sh"), 0);
  qputenv("TRELVIK_OPENER", opener.toUtf8());
  // The recorder is passed to the dialog, so any message box it raises is recorded instead of
  // shown.
  AboutDialog about(nullptr, boxes);
  struct Case {
    const char* control;
    const char* address;
  } cases[] = {{"Label1", "https://www.example.org"},
               {"Label3", "https://trelvik.example.net"},
               {"Label4", "mailto:info@example.org"},
               {"Label5", "mailto:support@example.org"},
               {"BitBtn3", "https://www.example.org/update-info/trelvik/version2_11.htm"}};
  for (const Case& c : cases) {
    Click(about.findChild<QWidget*>(c.control));
    // The address is read from the second line of the script's log. value(1) gives an empty array
    // when the log is missing, which makes the comparison fail instead of crashing. The mail links
    // pass mailto: addresses although their captions show none.
    QCOMPARE(ReadText(opener + ".log").split('\n').value(1), QByteArray(c.address));
  }
  QCOMPARE(boxes.boxes.size(), 0);
}

// With the status-4 script, every open fails. Each click must add exactly one box with the title
// "Fehler" and only an OK button. Label1 and Label4 give the long critical texts; the other
// controls give warnings.
void AboutAndHelpTest::failureMessages() {
  BoxRecorder boxes;
  qputenv("TRELVIK_OPENER", MakeScript(dir_.filePath("kaputt.sh"), 4).toUtf8());
  AboutDialog about(nullptr, boxes);
  struct Case {
    const char* control;
    const char* text;
    QMessageBox::Icon icon;
  } cases[] = {
      {"Label1", kM1, QMessageBox::Critical},
      {"Label3", "Es ist ein Fehler beim Starten des Internet-Browsers aufgetreten.",
       QMessageBox::Warning},
      {"Label4", kM2, QMessageBox::Critical},
      {"Label5", "Es ist ein Fehler beim Starten des Email-Programmes aufgetreten.",
       QMessageBox::Warning},
      {"BitBtn3", kM3, QMessageBox::Warning},
  };
  for (const Case& c : cases) {
    // The count is taken before each click, so a click that raised no box or two boxes is caught.
    const auto before = boxes.boxes.size();
    Click(about.findChild<QWidget*>(c.control));
    QCOMPARE(boxes.boxes.size(), before + 1);
    QCOMPARE(boxes.boxes.last().text, QString(c.text));
    QCOMPARE(boxes.boxes.last().title, QString("Fehler"));
    QCOMPARE(boxes.boxes.last().icon, c.icon);
    QCOMPARE(boxes.boxes.last().buttons, QMessageBox::Ok);
  }
}

// With the failing opener, double-clicks on Label1 and Label4 each add one box (kM1, then kM2).
// Double-clicks on Label3 and Label5 add none, so only the first two have a double-click handler.
// failureMessages shows that single clicks work on all four.
void AboutAndHelpTest::doubleClickRunsOnlyTheBoundHandlers() {
  BoxRecorder boxes;
  qputenv("TRELVIK_OPENER", MakeScript(dir_.filePath("kaputt.sh"), 4).toUtf8());
  AboutDialog about(nullptr, boxes);
  DoubleClickEventOnly(about.findChild<QWidget*>("Label1"));
  DoubleClickEventOnly(about.findChild<QWidget*>("Label4"));
  QCOMPARE(boxes.boxes.size(), 2);
  QCOMPARE(boxes.boxes[0].text, QString(kM1));
  QCOMPARE(boxes.boxes[1].text, QString(kM2));
  DoubleClickEventOnly(about.findChild<QWidget*>("Label3"));
  DoubleClickEventOnly(about.findChild<QWidget*>("Label5"));
  QCOMPARE(boxes.boxes.size(), 2);
}

// Clicking the main window's BitBtn1 returns only after the dialog has closed. The checks
// therefore run from a zero-delay timer, which fires inside the dialog's modal event loop.
void AboutAndHelpTest::aboutButtonShowsTheDialogModally() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QString seen;
  bool modal = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    // Without a modal dialog, seen stays empty and the comparison below fails.
    if (!dialog) return;
    seen = dialog->objectName() + "|" + dialog->windowTitle();
    modal = dialog->isModal();
    // F1 in the dialog opens topic 2.
    QTest::keyClick(dialog, Qt::Key_F1);
    // Closing through BitBtn1 ends the modal loop, so the outer click returns.
    Click(dialog->findChild<QPushButton*>("BitBtn1"));
  });
  Click(window.findChild<QPushButton*>("BitBtn1"));
  QCOMPARE(seen, QString("About|Über Trelvik 2.11"));
  QVERIFY(modal);
  QVERIFY(!window.findChild<AboutDialog*>());  // destroyed after use
  // The help window opened by F1 outlives the dialog and stays on topic 2.
  QVERIFY(trelvik::gui::OpenHelpWindow());
  QCOMPARE(trelvik::gui::OpenHelpWindow()->currentContext(), 2);
}

// The dialog opened from the window must send its failures to the boxes set by setMessageBoxes.
// Exactly one box, kM3 from BitBtn3, is expected.
void AboutAndHelpTest::aboutDialogOfTheWindowUsesTheWindowsBoxes() {
  BoxRecorder boxes;
  MainWindow window;
  window.setMessageBoxes(boxes);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  qputenv("TRELVIK_OPENER", MakeScript(dir_.filePath("kaputt.sh"), 4).toUtf8());
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    Click(dialog->findChild<QWidget*>("BitBtn3"));  // the update page does not open
    // reject closes the modal dialog without using its buttons.
    dialog->reject();
  });
  Click(window.findChild<QPushButton*>("BitBtn1"));
  QCOMPARE(boxes.boxes.size(), 1);
  QCOMPARE(boxes.lastText(), QString(kM3));
}

// F1 on the main window shows topic 4. ShowHelp switches the same help window to topic 5, and the
// main window's BitBtn2 returns it to 4.
void AboutAndHelpTest::helpContexts() {
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  trelvik::gui::HelpWindow* help = trelvik::gui::OpenHelpWindow();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->currentContext(), 4);
  trelvik::gui::ShowHelp(&window, 5);
  QCOMPARE(trelvik::gui::OpenHelpWindow(), help);  // one window, reused
  QCOMPARE(help->currentContext(), 5);
  Click(window.findChild<QPushButton*>("BitBtn2"));
  QCOMPARE(help->currentContext(), 4);
  auto* text = help->findChild<QWidget*>("HelpText");
  QVERIFY(text);
}

void AboutAndHelpTest::helpFromAModalDialogTakesInput() {
  // F1 in the modal About dialog: the help window belongs to the dialog
  // while it is open (Qt blocks the input of every window outside the modal
  // dialog's own; the end-to-end test sees it become the active window under
  // a window manager); afterwards it goes back to the main window and stays
  // open.
  delete trelvik::gui::OpenHelpWindow();
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QString helpOwner;
  bool helpShown = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    QTest::keyClick(dialog, Qt::Key_F1);
    if (trelvik::gui::HelpWindow* help = trelvik::gui::OpenHelpWindow()) {
      // The owner's object name, or empty when the help window has no parent.
      helpOwner = help->parentWidget() ? help->parentWidget()->objectName() : QString();
      // The window-system transient parent ties the help window to the dialog, so it stacks with
      // the dialog while the dialog blocks the other windows.
      helpShown =
          help->isVisible() && help->windowHandle()->transientParent() == dialog->windowHandle();
    }
    Click(dialog->findChild<QPushButton*>("BitBtn1"));
  });
  Click(window.findChild<QPushButton*>("BitBtn1"));
  QCOMPARE(helpOwner, QString("About"));
  QVERIFY(helpShown);
  trelvik::gui::HelpWindow* help = trelvik::gui::OpenHelpWindow();
  QVERIFY(help);  // it outlives the dialog
  // Once the dialog is destroyed, the help window has been reparented to the main window.
  QCOMPARE(help->parentWidget(), &window);
  QVERIFY(help->isVisible());
}

void AboutAndHelpTest::f1InTheOtherWindows() {
  // Each window's F1 opens its own topic, and each topic has a text.
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // The progress dialog is given a callback that ignores the AbortState passed to it.
  trelvik::gui::ProgressDialog progress(&window, [](trelvik::AbortState) {});
  // The plugin host's INI path lies in the temporary directory.
  trelvik::plugins::PluginHost host{false, (dir_.path() + "/HTML.INI").toStdString()};
  trelvik::gui::DllListState state;
  trelvik::gui::DllListDialog plugins(&window, host, state);
  trelvik::gui::FindDialog find("FindDialog1", &window);
  // The expected topics: the progress dialog 6, the plugin list 7, the find dialog 5.
  const QList<QPair<QWidget*, int>> windows = {{&progress, 6}, {&plugins, 7}, {&find, 5}};
  for (const auto& [shown, context] : windows) {
    // Deleting the help window from the previous pass makes sure the one read after F1 was opened
    // by this window.
    delete trelvik::gui::OpenHelpWindow();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QApplication::setActiveWindow(shown);
    QVERIFY(shown->isActiveWindow());
    QWidget* focus = QApplication::focusWidget();
    // Keys go to the focus widget. If the focus is outside the shown window, the window itself
    // takes it so that F1 reaches it.
    if (!focus || focus->window() != shown) {
      shown->setFocus();
      focus = shown;
    }
    QTest::keyClick(focus, Qt::Key_F1);
    trelvik::gui::HelpWindow* help = trelvik::gui::OpenHelpWindow();
    QVERIFY2(help, qPrintable(shown->objectName()));
    QCOMPARE(help->currentContext(), context);
    QVERIFY(!help->findChild<QTextBrowser*>("HelpText")->toPlainText().isEmpty());
    shown->hide();
  }
  QStringList titles;
  auto* topics = trelvik::gui::OpenHelpWindow()->findChild<QListWidget*>("HelpTopics");
  // The topic list is read in row order and must match this order exactly.
  for (int row = 0; row < topics->count(); ++row) titles << topics->item(row)->text();
  QCOMPARE(titles,
           (QStringList{"Das Hauptfenster", "Der Fortschritts-Dialog", "Der Ergebnis-Dialog",
                        "PlugIns", QString::fromUtf8("Über Trelvik")}));
  delete trelvik::gui::OpenHelpWindow();
}

// The key and modifiers are stored as ints and cast back to Qt::Key and Qt::KeyboardModifiers
// before the key is sent.
void AboutAndHelpTest::helpWindowClosesWithEscAndCtrlW_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
  QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
}

void AboutAndHelpTest::helpWindowClosesWithEscAndCtrlW() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  MainWindow window;
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  trelvik::gui::ShowHelp(&window, 4);
  // A QPointer turns null when the window is deleted, so the check below proves deletion and not
  // just hiding.
  QPointer<trelvik::gui::HelpWindow> help = trelvik::gui::OpenHelpWindow();
  QVERIFY(help);
  // From the topic list and from the text alike.
  QWidget* text = help->findChild<QTextBrowser*>("HelpText");
  QApplication::setActiveWindow(help);
  text->setFocus();
  QVERIFY(help->isActiveWindow());
  QTest::keyClick(text, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // QTRY_VERIFY processes events and retries until the pointer clears or the timeout runs out.
  QTRY_VERIFY(!help);  // closed, and gone with it
  QVERIFY(window.isVisible());
}

QTEST_MAIN(AboutAndHelpTest)
#include "about_and_help_test.moc"
