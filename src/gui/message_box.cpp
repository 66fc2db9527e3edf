#include "gui/message_box.h"

namespace trelvik::gui {
namespace {

MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

}  // namespace

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  if (Answerer()) return Answerer()(request);
  QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
  int result = box.exec();
  return static_cast<QMessageBox::StandardButton>(result);
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

bool HasMessageBoxAnswerer() { return static_cast<bool>(Answerer()); }

}  // namespace trelvik::gui
