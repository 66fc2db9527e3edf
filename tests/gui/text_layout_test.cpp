// Texts stand clear of frames and wrap between words only: the About
// dialog's group boxes, notes and buttons at the default font and one size
// larger, and the message boxes' texts at any width. With TRELVIK_SCREENSHOT_DIR
// set, the About dialog is also saved there as a picture for each font.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QtTest>

#include "app/shell_messages.h"
#include "gui/about_dialog.h"
#include "gui/message_box.h"

using namespace trelvik;
using namespace trelvik::gui;

namespace {

QRect ContentsArea(QGroupBox* box) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                      box);
}

// The height the label's text takes (wrapped at the label's width when the
// label wraps) and where its first line starts.
int TextHeight(QLabel* label) {
  return label->wordWrap() ? label->heightForWidth(label->width()) : label->fontMetrics().height();
}
int TextTop(QLabel* label) {
  const int free = label->height() - TextHeight(label);
  return label->y() + ((label->alignment() & Qt::AlignVCenter) ? free / 2 : 0);
}

// Inside a push button's frame, and what its caption and icon take there
// (the style puts 4 pixels between them).
QRect ButtonContents(QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}
int CaptionWidth(QPushButton* button) {
  const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
  return button->icon().isNull() ? text : text + button->iconSize().width() + 4;
}

// The lines a text is broken into at `width` pixels.
QStringList Lines(const QString& text, const QFont& font, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace

class TextLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void aboutTextsStandClearOfFrames_data() {
    QTest::addColumn<qreal>("larger");
    QTest::newRow("default font") << 0.0;
    QTest::newRow("one size larger") << 1.0;
  }
  void aboutTextsStandClearOfFrames() {
    QFETCH(qreal, larger);
    QWidget owner;
    AboutDialog dialog(&owner);
    QFont font = dialog.font();
    font.setPointSizeF(font.pointSizeF() + larger);
    dialog.setFont(font);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString pictures = qEnvironmentVariable("TRELVIK_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) {
      dialog.grab().save(pictures + QString("/about-%1pt.png").arg(font.pointSizeF()));
    }

    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
      const QRect contents = ContentsArea(box);
      for (QLabel* label : box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QString what = box->title() + " / " + label->objectName() + ": " + label->text();
        // Below the caption and the frame's top line, above its bottom line.
        QVERIFY2(TextTop(label) >= contents.top(), qPrintable(what));
        QVERIFY2(TextTop(label) + TextHeight(label) <= contents.bottom() + 2, qPrintable(what));
        // All of it shown: one line that fits, or wrapped lines that fit.
        if (label->wordWrap()) {
          QVERIFY2(TextHeight(label) <= label->height(), qPrintable(what));
        } else {
          QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                   qPrintable(what));
        }
      }
    }
    // The buttons' captions, with their icon, inside the frame.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      const int needs = CaptionWidth(button);
      const int room = ButtonContents(button).width();
      QVERIFY2(needs <= room, qPrintable(button->text() + QString(": %1 pixels in %2, font %3")
                                                              .arg(needs)
                                                              .arg(room)
                                                              .arg(button->font().toString())));
    }
    // The two notes in the bevel: wrapped between words, one below the other.
    auto* sw1 = dialog.findChild<QLabel*>("SW1");
    auto* sw2 = dialog.findChild<QLabel*>("SW2");
    QVERIFY(sw1->wordWrap() && sw2->wordWrap());
    QVERIFY(sw1->heightForWidth(sw1->width()) <= sw1->height());
    QVERIFY(sw2->heightForWidth(sw2->width()) <= sw2->height());
    QVERIFY(sw1->geometry().bottom() < sw2->geometry().top());
    QVERIFY(sw2->geometry().bottom() <= 144 + 97);
  }

  void messageBoxTextsWrapBetweenWordsOnly() {
    // The missing-file message names "Kontextmenü->Aktualisieren"; at some
    // width the plain text breaks after its hyphen, the shown text never.
    const QString text = QString::fromUtf8(app::kFileMissingMessage.data(),
                                           qsizetype(app::kFileMissingMessage.size())) +
                         "/home/anna/Web-Seiten/index.htm";
    const QFont font = QApplication::font();
    auto brokenInsideAWord = [](const QStringList& lines) {
      for (const QString& line : lines) {
        const QString end = QString(line).remove(QChar(0x2060)).trimmed();
        if (end.endsWith('-') && end.size() > 1) return true;
      }
      return false;
    };
    bool plainBreaks = false;
    for (int width = 60; width <= 420; width += 4) {
      plainBreaks = plainBreaks || brokenInsideAWord(Lines(text, font, width));
      const QStringList shown = Lines(WrapBetweenWordsOnly(text), font, width);
      QVERIFY2(!brokenInsideAWord(shown), qPrintable(shown.join(" | ")));
    }
    QVERIFY(plainBreaks);
    // Nothing else changes: list dashes keep their blank, the text reads the same.
    QCOMPARE(WrapBetweenWordsOnly(text).remove(QChar(0x2060)), text);
    QVERIFY(WrapBetweenWordsOnly("- die Datei").startsWith("- die"));
  }
};

QTEST_MAIN(TextLayoutTest)
#include "text_layout_test.moc"
