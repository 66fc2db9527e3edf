/*
 * Shows each request as a modal QMessageBox through one shared object, with the program's own
 * captions, escape button and optional in-word hyphen joining applied first.
 */
#include "gui/message_box.h"

#include <QAbstractButton>
#include <QRegularExpression>

namespace trelvik::gui {
namespace {

class OnScreen : public MessageBoxes {
 public:
  QMessageBox::StandardButton ask(QWidget* parent, const MessageBoxRequest& request) override {
    const QString text =
        request.wrapBetweenWordsOnly ? WrapBetweenWordsOnly(request.text) : request.text;
    QMessageBox box(request.icon, request.title, text, request.buttons, parent);
    for (const auto& [button, caption] : request.captions) {
      // A caption for a button that the request's buttons do not include finds no button and is
      // skipped.
      if (QAbstractButton* shown = box.button(button)) shown->setText(caption);
    }
    if (request.escapeButton != QMessageBox::NoButton) box.setEscapeButton(request.escapeButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  }
};

}  // namespace

MessageBoxes& ScreenMessageBoxes() {
  // Built on the first call; every caller then gets the same object.
  static OnScreen boxes;
  return boxes;
}

QString WrapBetweenWordsOnly(const QString& text) {
  // U+2060 WORD JOINER: no line break on either side of it, and nothing shown.
  static const QRegularExpression hyphenInWord(QStringLiteral("-(?=[^\\s-])"));
  QString shown = text;
  return shown.replace(hyphenInWord, QStringLiteral("-\u2060"));
}

}  // namespace trelvik::gui
