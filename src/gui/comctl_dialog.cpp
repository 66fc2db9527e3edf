#include "gui/comctl_dialog.h"

#include <QAbstractButton>

#include "app/shell_messages.h"
#include "gui/message_box.h"
#include "gui/texts.h"

namespace trelvik::gui {

ComCtlAnswer AskComCtlWarning(QWidget* parent) {
  MessageBoxRequest request;
  request.title = texts::Q(app::kComCtlWarningTitle);
  request.text = texts::Q(app::kComCtlWarningMessage);
  request.icon = QMessageBox::Question;
  request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore;
  QMessageBox::StandardButton answer = QMessageBox::No;
  if (HasMessageBoxAnswerer()) {
    answer = ShowMessageBox(parent, request);
  } else {
    // The captions are the program's own, whatever language Qt speaks.
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    box.button(QMessageBox::Yes)->setText(texts::Q(texts::kYes));
    box.button(QMessageBox::No)->setText(texts::Q(texts::kNo));
    box.button(QMessageBox::Ignore)->setText(texts::Q(texts::kIgnore));
    box.setEscapeButton(QMessageBox::No);
    answer = static_cast<QMessageBox::StandardButton>(box.exec());
  }
  switch (answer) {
    case QMessageBox::Yes:
      return ComCtlAnswer::Yes;
    case QMessageBox::Ignore:
      return ComCtlAnswer::Ignore;
    default:
      return ComCtlAnswer::No;  // "&Nein", or the box closed
  }
}

}  // namespace trelvik::gui
