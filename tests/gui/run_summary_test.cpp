// What a run did, in the words of the main window's line and of the
// desktop notification; and the notification itself, handed to a
// notification service on a session bus of the test's own.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

#include "gui/desktop_notification.h"
#include "gui/run_summary_text.h"

using namespace trelvik;
using namespace trelvik::gui;

// Registers RunSummary with Qt's meta-type system, which QTest::addColumn<RunSummary> and QFETCH
// need to carry it through the data table.
Q_DECLARE_METATYPE(trelvik::RunSummary)

namespace {

// Sets the end and six counters in parameter order; refused and abandoned stay as a
// default-constructed RunSummary has them, and a test sets them by hand where it needs them.
RunSummary Summary(RunEnd end, std::size_t written, std::size_t unchanged, std::size_t notWritten,
                   std::size_t left, std::size_t missing, std::size_t failed) {
  RunSummary summary;
  summary.end = end;
  summary.written = written;
  summary.unchanged = unchanged;
  summary.notWritten = notWritten;
  summary.left = left;
  summary.missing = missing;
  summary.failed = failed;
  return summary;
}

}  // namespace

// The freedesktop notification service as far as the program uses it.
class NotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  // Each entry joins appName, icon, title, body and timeout with '|' in that order, so one string
  // comparison checks all five values the program sent.
  QStringList received;  // title|body

 public slots:
  // Exported through ExportAllSlots, this slot answers the bus's Notify call; its parameter types
  // and order form the D-Bus signature, so they must match what the caller sends or the call finds
  // no method.
  uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& title,
              const QString& body, const QStringList& actions, const QVariantMap& hints,
              int timeout) {
    Q_UNUSED(replacesId);
    Q_UNUSED(actions);
    Q_UNUSED(hints);
    received << appName + "|" + icon + "|" + title + "|" + body + "|" + QString::number(timeout);
    // A constant id; nothing in the test reads it.
    return 1;
  }
};

class RunSummaryTest : public QObject {
  Q_OBJECT

  QProcess bus_;
  // Stays empty when the daemon could not be started or printed no address, and the notification
  // test then skips.
  QString busAddress_;

 private slots:
  void initTestCase() {
    // A session bus of the test's own, started before the program's
    // connection to it is first made.
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    // Without dbus-daemon the process never starts, and the test case goes on with no private bus.
    if (!bus_.waitForStarted(5000)) return;
    // --print-address=1 makes the daemon write its address to standard output as one line;
    // trimmed() drops the newline.
    if (bus_.waitForReadyRead(5000)) busAddress_ = QString::fromUtf8(bus_.readLine()).trimmed();
    // Later calls to QDBusConnection::sessionBus() in this process read this variable and so reach
    // the private daemon instead of the desktop's.
    if (!busAddress_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.toUtf8());
  }
  void cleanupTestCase() {
    // Only a running daemon is stopped; waitForFinished gives it up to five seconds.
    if (bus_.state() != QProcess::NotRunning) {
      bus_.terminate();
      bus_.waitForFinished(5000);
    }
  }

  void lines_data() {
    QTest::addColumn<RunSummary>("summary");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("line");
    // Traced: 3 written less 1 unchanged gives 2 changed, 1 unchanged plus 1 not written gives 2
    // unchanged, 1 left is skipped, 1 missing counts as failed, and 2+2+1+1 is the 6 in the
    // parentheses.
    QTest::newRow("completed") << Summary(RunEnd::Completed, 3, 1, 1, 1, 1, 0) << 6
                               << "Letzter Lauf (6 Dateien): 2 geändert, 2 unverändert, 1 "
                                  "übersprungen, 1 fehlgeschlagen.";
    QTest::newRow("one file") << Summary(RunEnd::Completed, 1, 1, 0, 0, 0, 0) << 1
                              << "Letzter Lauf (1 Datei): 0 geändert, 1 unverändert, 0 "
                                 "übersprungen, 0 fehlgeschlagen.";
    // An early end reports begun against selected files: 2+0+1+0 is 3 of 50, and 50−3 leaves 47
    // not begun.
    QTest::newRow("aborted") << Summary(RunEnd::Aborted, 2, 0, 0, 1, 0, 0) << 50
                             << "Letzter Lauf abgebrochen nach 3 von 50 Dateien: 2 geändert, 0 "
                                "unverändert, 1 übersprungen, 0 fehlgeschlagen. Nicht begonnen: "
                                "47 Dateien.";
    // With no file left unbegun (2 of 2), the line ends without the not-begun sentence.
    QTest::newRow("aborted at the last file") << Summary(RunEnd::Aborted, 1, 0, 0, 1, 0, 0) << 2
                                              << "Letzter Lauf abgebrochen nach 2 von 2 Dateien: "
                                                 "1 geändert, 0 unverändert, 1 übersprungen, 0 "
                                                 "fehlgeschlagen.";
    // A single unbegun file takes the singular "Datei".
    QTest::newRow("failed") << Summary(RunEnd::Failed, 0, 0, 0, 0, 0, 1) << 2
                            << "Letzter Lauf nach einem Fehler beendet, nach 1 von 2 Dateien: 0 "
                               "geändert, 0 unverändert, 0 übersprungen, 1 fehlgeschlagen. Nicht "
                               "begonnen: 1 Datei.";
  }
  void lines() {
    QFETCH(RunSummary, summary);
    QFETCH(int, selected);
    QFETCH(QString, line);
    QCOMPARE(RunSummaryLine(summary, static_cast<std::size_t>(selected)), line);
    // The title depends only on whether the run ended as Completed; Aborted and Failed share one
    // title.
    const bool early = summary.end != RunEnd::Completed;
    QCOMPARE(RunSummaryTitle(summary),
             QString(early ? "Trelvik: Lauf vorzeitig beendet" : "Trelvik: Lauf beendet"));
  }

  void countsCoverEveryOutcome() {
    RunSummary summary = Summary(RunEnd::Completed, 4, 1, 2, 3, 1, 1);
    summary.refused = 2;
    summary.abandoned = 1;
    const RunCounts counts = CountsOf(summary);
    // 4 written less 1 unchanged gives 3 changed; 1 unchanged plus 2 not written gives 3
    // unchanged; the 3 left are the 3 skipped.
    QCOMPARE(counts.changed, std::size_t{3});
    QCOMPARE(counts.unchanged, std::size_t{3});
    QCOMPARE(counts.skipped, std::size_t{3});
    QCOMPARE(counts.failed, std::size_t{5});  // missing, refused, abandoned, failed
    // begun() is the sum of the four counts: 3+3+3+5 = 14.
    QCOMPARE(counts.begun(), std::size_t{14});
  }

  void notificationReachesTheServiceOrNothingHappens() {
    // busAddress_ is empty when initTestCase could not start a daemon.
    if (busAddress_.isEmpty()) QSKIP("dbus-daemon is not installed");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // No service on the bus: nothing is sent, and nothing waits.
    QVERIFY(!NotifyDesktop("Titel", "Text"));

    // A second connection to the same daemon, under its own name, plays the notification service,
    // so client and service are different peers on the bus.
    QDBusConnection serviceSide = QDBusConnection::connectToBus(busAddress_, "service");
    QVERIFY(serviceSide.isConnected());
    NotificationService service;
    QVERIFY(serviceSide.registerObject("/org/freedesktop/Notifications", &service,
                                       QDBusConnection::ExportAllSlots));
    // The well-known name is claimed only after the first NotifyDesktop call, so that call found
    // no owner.
    QVERIFY(serviceSide.registerService("org.freedesktop.Notifications"));
    QVERIFY(NotifyDesktop("Trelvik: Lauf beendet", QString::fromUtf8("2 geändert")));
    // The service side handles the call only when the event loop runs, so QTRY_COMPARE keeps
    // processing events until the entry arrives or time runs out; the entry shows the application
    // name, the icon and the 10000 ms timeout that NotifyDesktop fills in itself.
    QTRY_COMPARE(
        service.received,
        QStringList{QString::fromUtf8("Trelvik|trelvik|Trelvik: Lauf beendet|2 geändert|10000")});
    serviceSide.unregisterService("org.freedesktop.Notifications");
    // Closes the service connection by the name it was opened under.
    QDBusConnection::disconnectFromBus("service");
  }
};

QTEST_MAIN(RunSummaryTest)
#include "run_summary_test.moc"
