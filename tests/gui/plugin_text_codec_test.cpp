// Texts from plug-ins: UTF-8 when valid, otherwise Windows-1252.
#include "gui/plugin_text_codec.h"

#include <QtTest>

class PluginTextCodecTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs raw plug-in bytes with the text DecodePluginText must return: valid UTF-8 is
  // read as UTF-8, and any other input is read entirely as Windows-1252.
  void decodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("Lizenz: GPL") << QString("Lizenz: GPL");
    // Empty input must give an empty QString and not a null-vs-empty mismatch; QCOMPARE treats
    // both as equal only if the content matches.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC") << QString("Grüß €");
    QTest::newRow("cp1252 umlauts") << QByteArray("Gr\xFC\xDF") << QString("Grüß");
    QTest::newRow("cp1252 high range")
        << QByteArray("\x80\x84\x96\x9F") << QString::fromUtf8("€„–Ÿ");
    // Bytes that code page 1252 leaves unassigned keep the code point of the same value rather
    // than being dropped or replaced.
    QTest::newRow("cp1252 undefined codes stay")
        << QByteArray("\x81\x9D") << QString::fromUtf16(u"\u0081\u009D");
    // A single invalid byte switches the whole input to cp1252, so the valid leading pair also
    // becomes two separate characters.
    QTest::newRow("broken UTF-8 falls back whole")
        << QByteArray("\xC3\xA4 und \xE4") << QString::fromUtf8("Ã¤ und ä");
  }
  void decodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(trelvik::gui::DecodePluginText(bytes.toStdString()), text);
  }
};

QTEST_MAIN(PluginTextCodecTest)
#include "plugin_text_codec_test.moc"
