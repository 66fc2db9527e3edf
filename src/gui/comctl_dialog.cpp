/*
 * Builds the common-controls question with the program's own captions, asks it through the given
 * MessageBoxes and turns the button pressed into a ComCtlAnswer.
 */
#include "gui/comctl_dialog.h"

#include "app/shell_messages.h"
#include "gui/message_box.h"
#include "gui/texts.h"

namespace trelvik::gui {

ComCtlAnswer AskComCtlWarning(QWidget* parent, MessageBoxes& boxes) {
  MessageBoxRequest request;
  request.title = texts::Q(app::kComCtlWarningTitle);
  request.text = texts::Q(app::kComCtlWarningMessage);
  request.icon = QMessageBox::Question;
  request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore;
  // The captions are the program's own, whatever language Qt speaks.
  request.captions = {{QMessageBox::Yes, texts::Q(texts::kYes)},
                      {QMessageBox::No, texts::Q(texts::kNo)},
                      {QMessageBox::Ignore, texts::Q(texts::kIgnore)}};
  // Esc counts as No, the same answer that the default case gives when the box is closed without a
  // button.
  request.escapeButton = QMessageBox::No;
  request.wrapBetweenWordsOnly = false;
  switch (boxes.ask(parent, request)) {
    case QMessageBox::Yes:
      return ComCtlAnswer::Yes;
    case QMessageBox::Ignore:
      return ComCtlAnswer::Ignore;
    default:
      return ComCtlAnswer::No;  // "&Nein", or the box closed
  }
}

}  // namespace trelvik::gui
