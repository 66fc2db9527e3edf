// The progress dialog: placement over its owner, the shortened path, and the
// skip/abort commands of its buttons, menu and Esc.
#include "gui/progress_dialog.h"

#include <QtTest/qtestspontaneevent.h>

#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "gui/path_shortening.h"

using trelvik::AbortState;
using namespace trelvik::gui;

class ProgressDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialog must be sized from its client area, carry its own small caption, and open centred
  // over the owner's frame.
  void opensCentredOverTheMainWindow() {
    QWidget owner;
    owner.setGeometry(200, 100, 640, 480);
    ProgressDialog dialog(&owner, {});
    // The client area as designed, under a small caption of the window's own.
    QCOMPARE(dialog.clientArea()->size(), QSize(274, 129));
    QCOMPARE(dialog.clientArea()->pos(), QPoint(1, 1 + dialog.captionHeight()));
    // Width 276 is the 274-pixel client area plus one pixel on each side; height 131 is the same,
    // with the caption added on top.
    QCOMPARE(dialog.size(), QSize(276, 131 + dialog.captionHeight()));
    QVERIFY(dialog.captionHeight() < 24);
    const QRect frame = owner.frameGeometry();
    // Centring uses the owner's frame geometry and integer division, so an odd difference rounds
    // down: a 640-wide frame and a 276-wide dialog give frame.left() + 182.
    const QPoint expected(frame.left() + (frame.width() - dialog.width()) / 2,
                          frame.top() + (frame.height() - dialog.height()) / 2);
    QCOMPARE(dialog.pos(), expected);
    // No decoration of the window manager, hence no buttons in any.
    QVERIFY(dialog.windowFlags() & Qt::Tool);
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dialog.windowTitle(), QString("Bearbeite Datei..."));
    QCOMPARE(dialog.findChild<QLabel*>("Label4")->parentWidget(), dialog.clientArea());
    // Label4 is the path label; its 269-pixel width is the limit that pathIsShortenedToTheLabel
    // checks the shortened text against.
    QCOMPARE(dialog.findChild<QLabel*>("Label4")->geometry(), QRect(2, 73, 269, 15));
  }

  void commandsSetAbortState() {
    QWidget owner;
    QList<AbortState> states;
    // The callback records every state the dialog reports, in order, so the final list shows
    // exactly which command mapped to which state.
    ProgressDialog dialog(&owner, [&](AbortState state) { states << state; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Five commands in a row: the two buttons, both menu items in menu order, then Esc, which
    // reaches the menu item's shortcut.
    QTest::mouseClick(dialog.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
    for (QAction* item : dialog.popupMenu()->actions()) item->trigger();
    // The Esc shortcut fires only while the dialog is the active window, so it is activated before
    // the key is sent.
    dialog.activateWindow();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    constexpr AbortState kSkip = AbortState::SkipFile, kAbort = AbortState::AbortRun;
    QCOMPARE(states, (QList<AbortState>{kSkip, kAbort, kSkip, kAbort, kAbort}));
    QVERIFY(dialog.isVisible());  // nothing closes it but the run

    const QList<QAction*> items = dialog.popupMenu()->actions();
    QCOMPARE(items[0]->text(), QString("&Aktuelle Datei überspringen"));
    QCOMPARE(items[1]->text(), QString("&Verarbeitung abbrechen"));
    // Esc is the shortcut of the abort item, which is why the last recorded state is AbortRun and
    // not SkipFile.
    QCOMPARE(items[1]->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(dialog.findChild<QToolButton*>("SpeedButton1")->toolTip(),
             QString("Diese Datei überspringen"));
    QCOMPARE(dialog.findChild<QToolButton*>("SpeedButton2")->toolTip(),
             QString("Vorgang für alle Dateien abbrechen"));
  }

  void closeRequestIsRefused() {
    // A close request of the window system (Alt+F4) is refused; the
    // program's own closing of its windows when it quits is not.
    QWidget owner;
    ProgressDialog dialog(&owner, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // setSpontaneous marks the event as coming from the window system, which is how the dialog
    // tells it apart from a close the program itself makes.
    QCloseEvent fromTheWindowSystem;
    QSpontaneKeyEvent::setSpontaneous(&fromTheWindowSystem);
    // Sending through the application's notify, rather than calling the handler directly, lets the
    // event pass the same filters a real one would.
    qApp->notify(&dialog, &fromTheWindowSystem);  // as the window system delivers it
    QVERIFY(!fromTheWindowSystem.isAccepted());
    QVERIFY(dialog.isVisible());
    // A close() from the program is accepted and returns true, leaving the dialog hidden at the
    // end of the test.
    QVERIFY(dialog.close());
  }

  void pathIsShortenedToTheLabel() {
    QWidget owner;
    ProgressDialog dialog(&owner, {});
    auto* label = dialog.findChild<QLabel*>("Label4");
    const QString longPath =
        "/home/anna/Webseiten/Sportverein-Musterstadt/archiv/2019/berichte/sommerfest/"
        "fotos/index.htm";
    // The path is far wider than the label, so the middle directories give way to "..." while the
    // last directory and the file name stay.
    dialog.setFilePath(longPath);
    const QString shown = label->text();
    QVERIFY2(shown.startsWith("..."), qPrintable(shown));
    QVERIFY(shown.endsWith("/fotos/index.htm"));
    // The shortened text must fit the label's pixel width as measured with the label's own font.
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());

    // A short path is shown unchanged; the "&" must stay literal, which plain text format
    // guarantees, so it cannot become a mnemonic or markup.
    dialog.setFilePath("/tmp/a&b.htm");
    QCOMPARE(label->text(), QString("/tmp/a&b.htm"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
  }

  void shorteningKeepsThePrefixAndCutsTheName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // The widths below come from the same font metrics the test slot uses, so each expected result
    // fits its width exactly.
    const QFontMetrics m(QApplication::font());
    const QString labelled = "Aktuelle Datei: /srv/www/site/seite.htm";
    QTest::newRow("fits") << "/a/b.htm" << 1000 << "/a/b.htm";
    // Everything up to the first separator, here "Aktuelle Datei: /", is kept as a prefix; the
    // directories between it and the name become "...".
    QTest::newRow("labelled") << labelled << m.horizontalAdvance("Aktuelle Datei: /.../seite.htm")
                              << "Aktuelle Datei: /.../seite.htm";
    // Backslashes count as separators too, and the drive "C:" is kept like the prefix above; only
    // the first directory is dropped here.
    QTest::newRow("windows drive")
        << "C:\\Daten\\Web\\index.htm" << m.horizontalAdvance("C:\\...\\Web\\index.htm")
        << "C:\\...\\Web\\index.htm";
    // When even the bare name does not fit, the ellipsis also eats the front of the name, leaving
    // only its last characters.
    QTest::newRow("name too long")
        << "/a/langername.htm" << m.horizontalAdvance(".../name.htm") << ".../name.htm";
  }
  void shorteningKeepsThePrefixAndCutsTheName() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(ShortenPath(text, QFontMetrics(QApplication::font()), width), expected);
  }
};

QTEST_MAIN(ProgressDialogTest)
#include "progress_dialog_test.moc"
