// The gauge clamps its value and repaints only when the shown value changes.
#include "gui/gauge.h"

#include <QEvent>
#include <QtTest>

using trelvik::gui::Gauge;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class GaugeTest : public QObject {
  Q_OBJECT

 private slots:
  void clampsToRange_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::newRow("inside") << 42 << 42;
    QTest::newRow("above") << 110 << 100;
    QTest::newRow("below") << -5 << 0;
    QTest::newRow("full") << 100 << 100;
  }
  void clampsToRange() {
    QFETCH(int, value);
    QFETCH(int, shown);
    Gauge gauge;
    gauge.setProgress(value);
    QCOMPARE(gauge.progress(), shown);
    QCOMPARE(gauge.objectName(), QString("CGauge1"));
  }

  void repaintsOnlyOnChange() {
    Gauge gauge;
    gauge.resize(193, 25);
    gauge.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    PaintCounter counter;
    gauge.installEventFilter(&counter);

    gauge.setProgress(30);
    QCoreApplication::processEvents();
    const int afterChange = counter.paints;
    QVERIFY(afterChange >= 1);

    // The same value, and values that clamp to the value shown: no repaint.
    gauge.setProgress(30);
    QCoreApplication::processEvents();
    gauge.setProgress(100);
    QCoreApplication::processEvents();
    const int atFull = counter.paints;
    gauge.setProgress(110);
    gauge.setProgress(250);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, atFull);
    QCOMPARE(afterChange, 1);
    QCOMPARE(gauge.repaintRequests(), 2);
  }

  void drawsNavyBarAndPercentage() {
    Gauge gauge;
    gauge.resize(193, 25);
    gauge.setProgress(50);
    const QImage image = gauge.grab().toImage();
    // Left of the middle: the navy bar; the far right: the background.
    QCOMPARE(image.pixelColor(10, 5), QColor(0, 0, 128));
    QVERIFY(image.pixelColor(185, 5) != QColor(0, 0, 128));
    gauge.setProgress(0);
    QVERIFY(gauge.grab().toImage().pixelColor(10, 5) != QColor(0, 0, 128));
  }
};

QTEST_MAIN(GaugeTest)
#include "gauge_test.moc"
