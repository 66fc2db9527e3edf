#include "gui/message_box.h"

#include <QRegularExpression>

namespace trelvik::gui {
namespace {

MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  if (Answerer()) return Answerer()(request);
  QMessageBox box(request.icon, request.title, WrapBetweenWordsOnly(request.text), request.buttons,
                  parent);
  int result = box.exec();
  return static_cast<QMessageBox::StandardButton>(result);
}

QString WrapBetweenWordsOnly(const QString& text) {
  // U+2060 WORD JOINER: no line break on either side of it, and nothing shown.
  static const QRegularExpression hyphenInWord(QStringLiteral("-(?=[^\\s-])"));
  QString shown = text;
  return shown.replace(hyphenInWord, QStringLiteral("-\u2060"));
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

bool HasMessageBoxAnswerer() { return static_cast<bool>(Answerer()); }

}  // namespace trelvik::gui
