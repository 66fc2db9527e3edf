// The selection check of the operation buttons. The batch run itself is
// wired in here by the batch dialogs; until then a click with files
// selected does nothing more.
#include "gui/operation_runner.h"

#include "gui/file_list_box.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/texts.h"

namespace trelvik::gui {

void RunOperation(MainWindow& window, trelvik::Operation operation) {
  (void)operation;
  if (window.fileList()->selectedCount() == 0) {
    ShowMessageBox(&window, {texts::Q(texts::kErrorTitle), texts::Q(texts::kNothingSelected),
                             QMessageBox::Information, QMessageBox::Ok});
    return;
  }
}

}  // namespace trelvik::gui
